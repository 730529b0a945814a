/*
 * Holds rows the caller has already worded and gives each a version from one counter that only
 * goes up. A different number of rows resets the model and renumbers them all; otherwise a row
 * that differs is replaced in place and takes the next number.
 */
#include "app/features/common/health_rows.h"

using namespace Qt::StringLiterals;

void HealthRows::setRows(QList<HealthRow> rows) {
  if (rows.size() != m_rows.size()) {
    beginResetModel();
    m_rows = std::move(rows);
    m_versions.resize(m_rows.size());
    // The counter goes on from its last value: starting again at 1 could give new content a
    // version a delegate already knows.
    for (quint64& version : m_versions) version = ++m_lastVersion;
    endResetModel();
    return;
  }
  int first = -1, last = -1;
  for (int i = 0; i < int(rows.size()); ++i) {
    if (rows[i] == m_rows[i]) continue;
    m_rows[i] = std::move(rows[i]);
    m_versions[i] = ++m_lastVersion;
    if (first < 0) first = i;
    last = i;
  }
  // Unchanged rows between first and last are announced too, but they keep their version, so a
  // delegate can tell that they stayed the same.
  if (first >= 0) emit dataChanged(index(first), index(last));
}

int HealthRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant HealthRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= m_rows.size()) return {};
  const HealthRow& row = m_rows[index.row()];
  switch (role) {
    case Qt::DisplayRole:
      return row.texts.value(0);
    case Qt::AccessibleTextRole: {
      QStringList name{row.texts.value(0), stateLabel(row.health)};
      name.removeAll(QString());
      return name.join(u", "_s);
    }
    case Qt::AccessibleDescriptionRole: {
      QStringList rest = row.texts.mid(1);
      rest.removeAll(QString());
      return rest.join(u'\n');
    }
    case Qt::ToolTipRole:
      return m_toolTip ? m_toolTip(row.texts) : QString();
    default:
      return {};
  }
}
