#pragma once

#include <QListView>

class QScrollArea;

// A list laid out whole on a page that scrolls as a whole, for a list that sits among a page's
// other sections: no scroll bars, as high as its rows at its width (each as big as its delegate's
// size hint for that width), so that the page's scroll shows a part of it and the view paints
// only the rows in that part. Its rows stand one under another, or flow left to right and wrap
// (a grid of cards, whose delegate gives each item the gaps after its card). They are laid out
// again at once when the model changes them, when the width does and when the theme or the font
// does. The row the keys (the arrows, Home, End, Page Up and Page Down, these by the page's
// height) or a click make current is brought into the page's sight; a wheel turned over the list
// scrolls the page. Set up as any list, with setUpList (both bars off), or setUpCardGrid.
class PageList final : public QListView {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(PageList)
 public:
  enum class Flow { Column, Wrapping };
  explicit PageList(Flow flow = Flow::Column, QWidget* parent = nullptr);

  void setModel(QAbstractItemModel* model) override;
  // Its rows changed height where its model tells nothing of it (what its delegate measures them
  // with changed): measured and laid out again.
  void rowsResized();

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // The list has nothing of its own to scroll: the page follows the row made current, and a key
  // that moves no row leaves the page where it stands.
  void scrollTo(const QModelIndex&, ScrollHint = EnsureVisible) override {}
  // The part of `onViewport` (a rectangle of the list's viewport) the page shows; all of it when
  // the list stands on no page.
  QRect inSight(const QRect& onViewport) const;

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  // The scrolling page the list is laid out on, if any.
  QScrollArea* page() const;
  // The page scrolled as little as shows `index` whole; its top where it is higher than the page.
  void bringIntoSight(const QModelIndex& index);
  // Page Up or Page Down: the row `pageHeight` up or down from `current`.
  QModelIndex pageAway(const QModelIndex& current, bool down, int pageHeight) const;

  QMetaObject::Connection m_connections[6];
  mutable int m_measuredWidth = -1, m_measuredHeight = 0;
};
