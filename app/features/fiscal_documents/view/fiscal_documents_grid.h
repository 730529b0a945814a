#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>
#include <optional>

#include "app/features/fiscal_documents/model/fiscal_documents_model.h"
#include "app/features/fiscal_documents/model/fiscal_documents_table.h"
#include "app/features/fiscal_documents/view/document_cell_parts.h"

// What the grid's controls call.
struct FiscalGridActions {
  std::function<void(const QString& key, bool ticked)> toggle;
  std::function<void(bool ticked)> selectAll;
  std::function<void(const FiscalDocumentItem&)> viewDetails;
  std::function<void(const FiscalDocumentItem&, const QString& kind)> download;
  std::function<void(const FiscalDocumentItem&, const QString& code)> manifest;
  std::function<void(const QString& text)> copy;
};

// The header line: bold labels on the input fill, the select-all box in the first section.
class FiscalGridHeader final : public QHeaderView {
  Q_OBJECT
 public:
  explicit FiscalGridHeader(QWidget* parent = nullptr);
  void setSelectAllState(SelectAllState state);
  SelectAllState selectAllState() const { return m_state; }

 signals:
  void selectAllPressed(bool ticked);

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  SelectAllState m_state = SelectAllState::None;
};

// Paints every cell from its document and hands presses on its parts to the grid's actions.
class FiscalGridDelegate final : public QStyledItemDelegate {
  Q_OBJECT
 public:
  FiscalGridDelegate(const FiscalDocumentsTable& table, FiscalGridActions actions,
                     QObject* parent = nullptr);
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;
  QList<CellPart> parts(const QModelIndex& index, QRect cell) const;
  void setHover(QPoint viewportPos) { m_hover = viewportPos; }

 private:
  void press(const CellPart& part, const FiscalDocumentItem& document, bool selected);

  const FiscalDocumentsTable& m_table;
  FiscalGridActions m_actions;
  QPoint m_hover{-1, -1};
};

// The page's documents in eleven columns of fixed widths (1360 together) in a bordered box: as
// wide as the room it gets, extra width right of the last column, scrolled sideways with a bar
// always shown when narrower. It is as tall as its rows; the screen scrolls it vertically. The
// texts of selected cells copy with Ctrl+C or the context menu.
class FiscalDocumentsGrid final : public QTableView {
  Q_OBJECT
 public:
  explicit FiscalDocumentsGrid(FiscalGridActions actions, QWidget* parent = nullptr);

  void render(const QList<FiscalDocumentItem>& documents, quint64 version,
              const QSet<QString>& selected, SelectAllState selectAll,
              const std::optional<QString>& manifesting,
              const std::optional<QString>& loadingDetails);

  FiscalDocumentsTable& table() { return m_table; }
  FiscalGridHeader& header() const { return *m_header; }
  FiscalGridDelegate& delegate() const { return *m_delegate; }
  // Where a part of a cell stands on the viewport, for tests and pictures.
  QList<CellPart> partsAt(int row, DocumentColumn column) const;
  // The selected cells' texts, rows by line and columns by tab.
  QString selectedText() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  void fitHeight();
  void copySelection();

  FiscalGridActions m_actions;
  FiscalDocumentsTable m_table;
  FiscalGridHeader* m_header;
  FiscalGridDelegate* m_delegate;
};
