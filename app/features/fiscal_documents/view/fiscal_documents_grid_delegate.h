#pragma once

#include <QPoint>
#include <functional>

#include "app/features/fiscal_documents/model/fiscal_document_rows.h"
#include "app/features/fiscal_documents/view/fiscal_documents_cell_layout.h"
#include "app/widgets/lists/list_delegate.h"

// What the grid's controls call.
struct FiscalGridActions {
  std::function<void(const QString& key, bool ticked)> toggle;
  std::function<void(bool ticked)> selectAll;
  std::function<void(const FiscalDocumentItem&)> viewDetails;
  std::function<void(const FiscalDocumentItem&, const QString& kind)> download;
  std::function<void(const FiscalDocumentItem&, const QString& code)> manifest;
  std::function<void(const QString& text)> copy;
};

// The band under every cell of a row: the ticked row tinted green, the striped rows shaded, the
// cells the operator selected (to copy) and the hovered row lightly tinted; a border line on top.
RowLook documentRowLook(const QModelIndex& index, const RowState& state, const QWidget* context);

// Paints a document's cell from its parts (fiscal_documents_cell_layout) and hands a press on a
// button to the grid's actions; its buttons are what a screen reader finds in the cell.
class FiscalDocumentsGridDelegate final : public ListDelegate {
  Q_OBJECT
 public:
  FiscalDocumentsGridDelegate(const FiscalDocumentRows& rows, FiscalGridActions actions,
                              QAbstractItemView* view);

  QList<CellPart> parts(const QModelIndex& index, QRect cell) const;
  // The pointer on the viewport, for the light behind the button under it; true when it moved
  // onto or off a button.
  bool setHover(QPoint viewportPos, const QRect& cell, const QModelIndex& index);
  QRect hoveredPart() const { return m_hoveredPart; }
  // True when `point` lies on a usable button of the cell.
  bool pointsAtButton(const QModelIndex& index, QRect cell, QPoint point) const;
  // Where the progress arcs of running requests stand (0 to 1); still without one.
  void setSpinPhase(std::function<qreal()> phase) { m_spinPhase = std::move(phase); }

 protected:
  void paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                    const QModelIndex& index) const override;
  void activateControl(QAbstractItemModel& model, const QStyleOptionViewItem& option,
                       const QModelIndex& index, QPoint point) override;
  QString toolTipAt(const QStyleOptionViewItem& option, const QModelIndex& index,
                    QPoint point) const override;
  QList<ListControl> controls(const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

 private:
  void paintTexts(QPainter& painter, const FiscalDocumentItem& document, DocumentColumn column,
                  const QRect& cell, int textRight) const;
  void paintPart(QPainter& painter, const CellPart& part) const;
  void press(const CellPart& part, const FiscalDocumentItem& document);

  const FiscalDocumentRows& m_rows;
  FiscalGridActions m_actions;
  std::function<qreal()> m_spinPhase;
  QRect m_hoveredPart;
};

// Whether a part is a button (pressed, named to a screen reader) rather than a mark.
bool isButtonPart(const CellPart& part);
