#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QStringList>
#include <functional>

#include "app/records/health_state.h"

// One row of a list of branches or of their diagnostics: the texts it shows, in reading order,
// its name first, and the health its dot or icon shows in colour.
struct HealthRow {
  QStringList texts;
  HealthState health = HealthState::Healthy;
  friend bool operator==(const HealthRow&, const HealthRow&) = default;
};

// Rows of texts with a health. A screen reader reads a row as its name and its health in words
// ("Delmora Centro, Em dia": what the colour says), then the rest of its texts. Given as many
// rows again, only the rows that changed are told as changed, so a render after a refresh keeps
// the list's current row, its scroll and what a reader holds of the rows that stay.
class HealthRows final : public QAbstractListModel {
  Q_OBJECT
 public:
  using QAbstractListModel::QAbstractListModel;

  // The tool tip of a row, from its texts; none by default.
  void setToolTip(std::function<QString(const QStringList& texts)> toolTip) {
    m_toolTip = std::move(toolTip);
  }
  void setRows(QList<HealthRow> rows);
  const HealthRow& row(int row) const { return m_rows.at(row); }
  // Changes whenever the row's texts or health do, and never comes back: what a delegate knew
  // of a row at one version holds while the version stays.
  quint64 version(int row) const { return m_versions.at(row); }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  std::function<QString(const QStringList&)> m_toolTip;
  QList<HealthRow> m_rows;
  QList<quint64> m_versions;
  quint64 m_lastVersion = 0;
};
