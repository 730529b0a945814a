#pragma once

#include <QAbstractItemView>
#include <QColor>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QStyledItemDelegate>
#include <functional>

#include "app/widgets/lists/shaped_texts.h"
#include "app/widgets/themed_widgets.h"

class RowHover;

// How a list draws one row behind its cells: its fill, a dividing line along one edge and how
// strongly the cells' content shows (an inactive row fades).
struct RowLook {
  QColor fill;
  QColor line;
  Qt::Edge lineEdge = Qt::BottomEdge;
  qreal contentOpacity = 1;
};

// The state of a row a look is chosen for.
struct RowState {
  bool hovered = false;
  bool selected = false;
  bool current = false;
};

// A control a delegate paints in a cell (a button, a tick box), where it stands on the viewport
// and what a screen reader is told of it.
struct ListControl {
  QRect rect;
  QString name;  // what it does, as its tooltip says
  bool enabled = true;
  bool checkable = false;
  bool checked = false;
  // How far outside `rect` a press still lands on it: a small box is easy to miss.
  int pressMargin = 0;
};

// The look of the row of `index` in the view `context` (for the palette); every cell delegate of
// a list takes the same one, so a row reads as one band.
using RowLookOf =
    std::function<RowLook(const QModelIndex& index, const RowState& state, const QWidget* context)>;

// What every cell of a list shares: the row's band under it (hover, selection, a faded row), a
// click on the cell outside any control opening the row, and a tooltip shown as plain text (the
// model's, or the whole text of a cut cell). Subclasses draw the content and say where their
// controls are: a press lands on a control only where `controls()` declares one, so every control
// the pointer can press is also a button or check box a screen reader can press.
class ListDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  ListDelegate(RowLookOf rowLook, QAbstractItemView* view);

  // A press and release on a cell outside its control; lists connect opening the row here.
  std::function<void(const QModelIndex&)> opened;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const final;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

  QAbstractItemView* view() const { return m_view; }
  // The texts this delegate's cells were drawn with, kept shaped for the next frame.
  ShapedTexts& texts() const { return m_texts; }
  RowState rowState(const QStyleOptionViewItem& option, const QModelIndex& index) const;

  // The controls of the cell of `index` where the view shows it, in reading order.
  QList<ListControl> controlsOf(const QModelIndex& index) const;
  // Does what a click on the `which`th of them does, when it is usable; what a screen reader's
  // press or toggle reaches.
  bool pressControl(const QModelIndex& index, int which);
  // What a screen reader is told of the cell of `index` beyond its name and text: whatever its
  // painted parts say by colour or by tooltips of their own, in words. `modelDescription` by
  // default.
  virtual QString description(const QModelIndex& index) const;
  // The model's AccessibleDescriptionRole of `index`, else its ToolTipRole.
  static QString modelDescription(const QModelIndex& index);

 protected:
  // The cell's content, drawn over the row's band at the row's content opacity.
  virtual void paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const = 0;
  // The controls drawn in a cell at `option.rect` (tick boxes, switches, buttons, a disabled one
  // too: it still takes its press, so the press never opens the row by mistake); none by default.
  virtual QList<ListControl> controls(const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const;
  // The control of `controls()` a press at `point` lands on, or an empty rectangle when the cell
  // has none there.
  QRect controlAt(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint point) const;
  // A release at `point` on the control there: what it does (toggling a tick, pressing a button).
  virtual void activateControl(QAbstractItemModel& model, const QStyleOptionViewItem& option,
                               const QModelIndex& index, QPoint point);
  // The tooltip at `point`, as plain text; the model's ToolTipRole by default.
  virtual QString toolTipAt(const QStyleOptionViewItem& option, const QModelIndex& index,
                            QPoint point) const;

 private:
  RowLookOf m_rowLook;
  QPointer<QAbstractItemView> m_view;
  QPersistentModelIndex m_pressed;
  mutable QPointer<const RowHover> m_hover;
  mutable ShapedTexts m_texts;
};

// Text in a look of its own per cell: the model's DisplayRole on one line cut with an ellipsis
// (whole in the tooltip when cut), aligned as its TextAlignmentRole says.
using CellTextLookOf = std::function<TextLook(const QModelIndex& index, const QWidget* context)>;

class TextDelegate final : public ListDelegate {
  Q_OBJECT
 public:
  TextDelegate(RowLookOf rowLook, CellTextLookOf look, QAbstractItemView* view,
               QMargins padding = {});

 protected:
  void paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                    const QModelIndex& index) const override;
  QString toolTipAt(const QStyleOptionViewItem& option, const QModelIndex& index,
                    QPoint point) const override;

 private:
  QRect textRect(const QStyleOptionViewItem& option) const;
  CellTextLookOf m_look;
  QMargins m_padding;
};
