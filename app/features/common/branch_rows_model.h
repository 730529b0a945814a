#pragma once

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <functional>

#include "app/models/branch_config.h"

// Branches as the rows of a list, each with the texts it shows at the time it was given. A
// screen reader reads a row as its name and health ("Delmora Centro, Em dia": the colour its
// dot or icon shows, said in words), then the rest of its texts. Given as many branches again,
// only the rows whose texts or health changed are told as changed, so a render after a refresh
// keeps the list's current row, its scroll and what a reader holds of the rows that stay.
class BranchRowsModel final : public QAbstractListModel {
  Q_OBJECT
 public:
  // What a row shows of a branch at `now`, in reading order, its name first.
  using Texts = std::function<QStringList(const BranchConfig& branch, const QDateTime& now)>;

  explicit BranchRowsModel(Texts texts, QObject* parent = nullptr);

  // The tool tip of a row, from its texts; none by default.
  void setToolTip(std::function<QString(const QStringList& texts)> toolTip) {
    m_toolTip = std::move(toolTip);
  }
  void setBranches(const QList<BranchConfig>& branches, const QDateTime& now);

  const BranchConfig& branch(int row) const { return m_rows.at(row).branch; }
  const QStringList& texts(int row) const { return m_rows.at(row).texts; }
  const QDateTime& now() const { return m_now; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  struct Row {
    BranchConfig branch;
    QStringList texts;
  };

  Texts m_texts;
  std::function<QString(const QStringList&)> m_toolTip;
  QList<Row> m_rows;
  QDateTime m_now;
};
