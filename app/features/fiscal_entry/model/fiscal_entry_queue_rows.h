#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <optional>

#include "app/features/fiscal_entry/model/fiscal_entry_tile.h"

// The queue shown: one row per invoice with its tile, worked out when first asked for, the
// invoice being activated, and the tile actions still running (their buttons show busy).
class FiscalEntryQueueRows final : public QAbstractListModel {
  Q_OBJECT
 public:
  using QAbstractListModel::QAbstractListModel;

  void setDocuments(QList<FiscalEntryDocument> documents);
  void setBusyDocumentId(std::optional<qint64> id);
  void setRunning(qint64 documentId, TileAction action, bool running);

  const FiscalEntryDocument& document(int row) const { return m_documents[row]; }
  const FiscalEntryTile& tile(int row) const;
  // The activated invoice: its launch reads "Lancando", disabled.
  bool busy(int row) const { return m_busyId && *m_busyId == m_documents[row].id; }
  bool running(int row, TileAction action) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  // Display and accessible text: the status and the invoice line; the accessible description
  // holds the tile's other texts.
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  QList<FiscalEntryDocument> m_documents;
  mutable QList<std::optional<FiscalEntryTile>> m_tiles;
  std::optional<qint64> m_busyId;
  QSet<std::pair<qint64, int>> m_running;
};
