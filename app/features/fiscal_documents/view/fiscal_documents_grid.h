#pragma once

#include <QTableView>
#include <optional>

#include "app/features/fiscal_documents/model/fiscal_document_rows.h"
#include "app/features/fiscal_documents/model/fiscal_documents_model.h"
#include "app/features/fiscal_documents/view/fiscal_documents_grid_delegate.h"

class BusyCellsSpinner;
class TickAllHeader;

// The page's documents in eleven columns of fixed widths (1360 together) on the app's list
// layer: as wide as the room it gets, the rows' band filling the extra width right of the last
// column, scrolled sideways with a bar always shown when narrower. It is as tall as its rows;
// the screen scrolls it vertically. Cells selected with the mouse (Ctrl and Shift add) copy
// with Ctrl+C or the context menu; Space ticks the current row, Enter opens its details; a
// screen reader finds each painted button of a cell. The progress of a row's running details
// or manifestation turns, repainting only those cells.
class FiscalDocumentsGrid final : public QTableView {
  Q_OBJECT
 public:
  explicit FiscalDocumentsGrid(FiscalGridActions actions, QWidget* parent = nullptr);

  void render(const QList<FiscalDocumentItem>& documents, quint64 version,
              const QSet<QString>& selected, SelectAllState selectAll,
              const QSet<QString>& manifesting, const std::optional<QString>& loadingDetails);

  FiscalDocumentRows& rows() { return m_rows; }
  TickAllHeader& header() const { return *m_header; }
  FiscalDocumentsGridDelegate& delegate() const { return *m_cells; }
  // Where a part of a cell stands on the viewport, for tests and pictures.
  QList<CellPart> partsAt(int row, DocumentColumn column) const;
  // The selected cells' texts, rows by line and columns by tab.
  QString selectedText() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  void fitHeight();
  void followPointer(QPoint at);
  // The cells whose request runs: a row's details or its manifestation.
  QList<QModelIndex> busyCells() const;

  FiscalGridActions m_actions;
  FiscalDocumentRows m_rows;
  TickAllHeader* m_header;
  FiscalDocumentsGridDelegate* m_cells;
  BusyCellsSpinner* m_spinner;
};
