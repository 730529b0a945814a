#pragma once

#include <QModelIndex>
#include <QObject>
#include <QPersistentModelIndex>
#include <functional>

class QAbstractItemView;

// The keys a list answers besides the arrows that move its current row. Tab and Shift+Tab step
// through the enabled controls painted in the current cell (a list of one column steps with the
// side arrows too, unless its items flow side by side), then to the enabled cell beside it in
// the row (a table's), and past the row's last or first cell out of the view; Shift+Tab reaches
// a cell itself, its controls forward from there. Enter, Return or Space press the control
// reached. With none reached, Space presses the control the current cell is named for (its
// AccessibleTextRole is the control's name: a screen reader tells the cell as that control), else
// flips the current row's control in `toggleColumn` (a tick box, -1 for none); Enter or Return
// opens the current row. Whatever the keys move or reach is scrolled into view, sideways too,
// even when the current cell stays where it was. Ctrl+C copies the selection (to the clipboard,
// or through `setCopy`'s callback, which also hears an empty selection). A cell the current one
// moves away from and back to is reached as itself again, the control reached in it forgotten.
class ListKeys final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(ListKeys)
 public:
  ListKeys(QAbstractItemView& view, int toggleColumn, std::function<void(const QModelIndex&)> open);
  void setCopy(std::function<void(const QString& text)> copy) { m_copy = std::move(copy); }

  // Which control of the cell of `index` the keys reached, -1 when none: the cell itself, or a
  // cell that is not the current one.
  static int focusedControl(const QAbstractItemView& view, const QModelIndex& index);
  // The view has the focus and the keyboard brought it there or moved in it since: what the
  // keys reached is to be shown. After a click the rows show the focus as the pointer left it.
  static bool showsFocus(const QAbstractItemView& view);
  // A reader's request to move the focus to the cell of `index`, or to its control `control`
  // (-1 for the cell itself): the cell made current and the keys put on `view`, on that control
  // where the view has its keys from this class, as the keys would have brought them there.
  static void focus(QAbstractItemView& view, const QModelIndex& index, int control);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static const ListKeys* of(const QAbstractItemView& view);
  // The next or previous enabled control of the current cell after the one reached, -1 for none.
  int nextControl(bool forward) const;
  // The side arrows of a list of one column: to the next control, or back to the cell itself.
  bool step(bool forward);
  // Tab or Shift+Tab: false when the focus is to leave the view.
  bool tab(bool forward);
  // The enabled cell shown beside the current one in its row, none at the row's end.
  QModelIndex besideInRow(bool forward) const;
  void reach(const QModelIndex& cell, int control);
  bool pressReached();
  // Space on a cell named for one of its controls: presses it when it is usable. False when the
  // cell is named for none.
  bool pressNamedControl();

  QAbstractItemView& m_view;
  // The view as the object whose events come, compared without touching the view: its viewport
  // still sends events while the view is being taken apart.
  const QObject* m_viewObject;
  int m_toggleColumn;
  std::function<void(const QModelIndex&)> m_open;
  std::function<void(const QString&)> m_copy;
  QPersistentModelIndex m_cell;
  int m_control = -1;
  bool m_byKeys = false;
};

// The columns `view` shows, in the order they stand: a table's hidden ones left out.
QList<int> shownColumns(const QAbstractItemView& view);

// The selected rows of `view` in their order, one a line, the selected cells of each column the
// view shows and titles (DisplayRole of the header) separated by a tab (every such column when
// whole rows are selected); a line break inside a cell becomes a space.
QString selectedRowsText(const QAbstractItemView& view);
