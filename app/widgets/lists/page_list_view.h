#pragma once

#include <QListView>

// A list laid out whole on a page that scrolls as a whole: as high as its rows at its width, as a
// wrapped text is, without scroll bars of its own, so that the page's scroll shows a part of it
// and the view paints only the rows in that part. Its items flow left to right and wrap, each as
// big as its delegate's size hint at the list's width (a grid of cards gives each item the gaps
// after its card). The rows are laid out again at once when they change, when the width does and
// when the theme does; the page follows the row the keys or a click make current.
class PageListView final : public QListView {
  Q_OBJECT
 public:
  explicit PageListView(QWidget* parent = nullptr);

  void setModel(QAbstractItemModel* model) override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  // The rows or what they are measured with changed: the height is asked again and the items
  // placed again.
  void rowsChanged();

  QMetaObject::Connection m_connections[6];
  mutable int m_measuredWidth = -1, m_measuredHeight = 0;
};
