#pragma once

#include <QModelIndex>
#include <QObject>
#include <functional>

class QAbstractItemView;

// The keys a list answers besides the arrows that move its current row: Space flips the
// current row's control in `toggleColumn` (a tick box, -1 for none), Enter or Return opens the
// current row, Ctrl+C copies the selected rows.
class ListKeys final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(ListKeys)
 public:
  ListKeys(QAbstractItemView& view, int toggleColumn, std::function<void(const QModelIndex&)> open);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAbstractItemView& m_view;
  int m_toggleColumn;
  std::function<void(const QModelIndex&)> m_open;
};

// The selected rows of `view` in their order, one a line, each column the view shows and titles
// (DisplayRole of the header) separated by a tab; a line break inside a cell becomes a space.
QString selectedRowsText(const QAbstractItemView& view);
