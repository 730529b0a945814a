#pragma once

#include <QModelIndex>
#include <QObject>
#include <functional>

class QAbstractItemView;

// The keys a list answers besides the arrows that move its current row: Space flips the
// current row's control in `toggleColumn` (a tick box, -1 for none), Enter or Return opens the
// current row, Ctrl+C copies the selection (to the clipboard, or through `setCopy`'s callback,
// which also hears an empty selection).
class ListKeys final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(ListKeys)
 public:
  ListKeys(QAbstractItemView& view, int toggleColumn, std::function<void(const QModelIndex&)> open);
  void setCopy(std::function<void(const QString& text)> copy) { m_copy = std::move(copy); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAbstractItemView& m_view;
  int m_toggleColumn;
  std::function<void(const QModelIndex&)> m_open;
  std::function<void(const QString&)> m_copy;
};

// The selected rows of `view` in their order, one a line, the selected cells of each column the
// view shows and titles (DisplayRole of the header) separated by a tab (every such column when
// whole rows are selected); a line break inside a cell becomes a space.
QString selectedRowsText(const QAbstractItemView& view);
