/*
 * Serves the invoice queue to a Qt view, building each tile when it is first asked for and keeping
 * it until the documents are replaced. Busy and running states are stored by document id, outside
 * the tiles, so they outlast a replacement and changing them rebuilds no tile.
 */
#include "app/features/fiscal_entry/model/fiscal_entry_queue_rows.h"

using namespace Qt::StringLiterals;

void FiscalEntryQueueRows::setDocuments(QList<FiscalEntryDocument> documents) {
  beginResetModel();
  m_documents = std::move(documents);
  // One empty slot per document: tile() indexes both lists with the same row, so their lengths
  // must match.
  m_tiles = QList<std::optional<FiscalEntryTile>>(m_documents.size());
  endResetModel();
}

void FiscalEntryQueueRows::setBusyDocumentId(std::optional<qint64> id) {
  if (m_busyId == id) return;
  m_busyId = id;
  // Signals the whole range, as both the old and the new busy row may change.
  if (!m_documents.isEmpty()) emit dataChanged(index(0), index(rowCount() - 1));
}

void FiscalEntryQueueRows::setRunning(qint64 documentId, TileAction action, bool running) {
  const std::pair<qint64, int> key{documentId, int(action)};
  if (running)
    m_running.insert(key);
  else
    m_running.remove(key);
  // The id may be absent from the list; then the state is kept without a signal.
  for (int row = 0; row < m_documents.size(); ++row)
    if (m_documents[row].id == documentId) emit dataChanged(index(row), index(row));
}

const FiscalEntryTile& FiscalEntryQueueRows::tile(int row) const {
  std::optional<FiscalEntryTile>& cached = m_tiles[row];
  if (!cached) cached = fiscalEntryTile(m_documents[row]);
  return *cached;
}

bool FiscalEntryQueueRows::running(int row, TileAction action) const {
  return m_running.contains({m_documents[row].id, int(action)});
}

int FiscalEntryQueueRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_documents.size());
}

QVariant FiscalEntryQueueRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= m_documents.size()) return {};
  if (role == Qt::AccessibleDescriptionRole) return fiscalEntryTileDescription(tile(index.row()));
  if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
  const FiscalEntryTile& t = tile(index.row());
  return QString(t.statusLabel + u" - "_s + t.lines.first().value);
}
