/*
 * Turns branches into list rows whose texts are worked out once, in setBranches, by the function
 * given to the constructor. data then answers the name, accessibility and tool tip roles from
 * those stored texts and the branch's health. A different number of branches resets the model,
 * while the same number is compared place by place.
 */
#include "app/features/common/branch_rows_model.h"

using namespace Qt::StringLiterals;

BranchRowsModel::BranchRowsModel(Texts texts, QObject* parent)
    : QAbstractListModel(parent), m_texts(std::move(texts)) {}

void BranchRowsModel::setBranches(const QList<BranchConfig>& branches, const QDateTime& now) {
  m_now = now;
  QList<Row> rows;
  rows.reserve(branches.size());
  for (const BranchConfig& branch : branches) rows.append({branch, m_texts(branch, now)});
  if (rows.size() != m_rows.size()) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    return;
  }
  // The span of changed rows: with rows 1 and 3 of five changed, first is 1 and last is 3, and the
  // one signal covers row 2 as well.
  int first = -1, last = -1;
  for (int i = 0; i < int(rows.size()); ++i) {
    const bool same =
        rows[i].texts == m_rows[i].texts && rows[i].branch.health == m_rows[i].branch.health;
    // Stored even when the row looks the same, as branch(row) also hands out fields the comparison
    // skips. The comparison has to come first, because the move empties the new row.
    m_rows[i] = std::move(rows[i]);
    if (same) continue;
    if (first < 0) first = i;
    last = i;
  }
  if (first >= 0) emit dataChanged(index(first), index(last));
}

int BranchRowsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant BranchRowsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= m_rows.size()) return {};
  const Row& row = m_rows[index.row()];
  switch (role) {
    case Qt::DisplayRole:
      return row.texts.value(0);
    case Qt::AccessibleTextRole: {
      QStringList name{row.texts.value(0), stateLabel(row.branch.health)};
      name.removeAll(QString());
      return name.join(u'\n');
    }
    case Qt::AccessibleDescriptionRole:
      return row.texts.mid(1).join(u'\n');
    case Qt::ToolTipRole:
      return m_toolTip ? m_toolTip(row.texts) : QString();
    default:
      return {};
  }
}
