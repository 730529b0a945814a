#pragma once

#include <QListView>
#include <functional>

class QScrollArea;

// A list laid out whole on a scrolling page rather than scrolling itself, for a list that sits
// among a page's other sections: no scroll bars, as high as `rowsHeight` says its rows are at a
// width, a wheel turned over it scrolling the page, and the row the keys make current (the
// arrows, Page Up and Page Down by the page's height, Home, End) brought into the page's sight. Set
// up as any list, with setUpList (both bars off) and setUpVaryingRowList. Its owner calls
// rowsResized when its rows change height.
class PageList final : public QListView {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(PageList)
 public:
  explicit PageList(std::function<int(int width)> rowsHeight, QWidget* parent = nullptr);

  // Its page lays it out again at the rows' new height.
  void rowsResized();

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  // The part of `onViewport` (a rectangle of the list's viewport) the page shows; all of it when
  // the list stands on no page.
  QRect inSight(const QRect& onViewport) const;

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  // The scrolling page the list is laid out on, if any.
  QScrollArea* page() const;

  std::function<int(int)> m_rowsHeight;
};
