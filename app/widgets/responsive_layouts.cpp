/*
 * Arranges child items by the width they are given: as wrapped rows, as equal columns, or as a row
 * that turns into a column. The base class keeps the item list and answers Qt's size questions,
 * while each subclass supplies arrange(). heightForWidth() runs arrange() only to measure and
 * setGeometry() runs it to place, so both heights come from the same arithmetic. The measured
 * height is remembered for one width and holds until invalidate() drops it.
 */
#include "app/widgets/responsive_layouts.h"

#include <QWidget>
#include <algorithm>

// takeAt() returns null once the list is empty, which ends the loop. Deleting an item leaves its
// widget alone, since that belongs to the parent widget.
ResponsiveLayout::~ResponsiveLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void ResponsiveLayout::addItem(QLayoutItem* item) {
  m_items.append(item);
}

void ResponsiveLayout::insertWidget(int index, QWidget* widget) {
  addChildWidget(widget);
  // An index outside the list is clamped: with 3 items, 9 appends and -1 goes to the front.
  m_items.insert(std::clamp<qsizetype>(index, 0, m_items.size()), new QWidgetItem(widget));
  invalidate();
}

QLayoutItem* ResponsiveLayout::itemAt(int index) const {
  return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

// The item leaves the list without being deleted, so the caller owns it from here. Null for an
// index out of range is how Qt's loops over a layout know to stop.
QLayoutItem* ResponsiveLayout::takeAt(int index) {
  return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

// A hidden widget's item normally counts as empty, so it takes up neither space nor a gap in the
// arrangements.
QList<QLayoutItem*> ResponsiveLayout::visibleItems() const {
  QList<QLayoutItem*> visible;
  for (QLayoutItem* item : m_items)
    if (!item->isEmpty()) visible.append(item);
  return visible;
}

int ResponsiveLayout::itemHeight(QLayoutItem* item, int width) {
  // Negative answers are raised to 0 so they can't shrink a row or pull the next one upwards.
  if (item->hasHeightForWidth()) return std::max(item->heightForWidth(width), 0);
  return item->sizeHint().height();
}

int ResponsiveLayout::heightForWidth(int width) const {
  if (width != m_measuredWidth) {
    const QMargins m = contentsMargins();
    // The margins come off the width before measuring and go back onto the height: at width 300
    // with margins of 10 all round, the items are arranged in 280 and 20 is added to the result.
    m_measuredHeight =
        arrange(QRect(0, 0, width - m.left() - m.right(), 0), false) + m.top() + m.bottom();
    m_measuredWidth = width;
  }
  return m_measuredHeight;
}

void ResponsiveLayout::invalidate() {
  m_measuredWidth = -1;
  QLayout::invalidate();
}

QSize ResponsiveLayout::minimumSize() const {
  QSize size;
  // The largest single minimum counts, not the sum, because items can end up below one another.
  for (QLayoutItem* item : visibleItems()) size = size.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

// Asks for the width of the widest item only, then for the height the arrangement needs at that
// width. Hints of 120 and 200 give 200 plus the margins.
QSize ResponsiveLayout::sizeHint() const {
  int width = 0;
  for (QLayoutItem* item : visibleItems()) width = std::max(width, item->sizeHint().width());
  const QMargins m = contentsMargins();
  width += m.left() + m.right();
  return {width, heightForWidth(width)};
}

void ResponsiveLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  arrange(rect.marginsRemoved(contentsMargins()), true);
}

WrapLayout::WrapLayout(int horizontalGap, int verticalGap, QWidget* parent)
    : ResponsiveLayout(parent), m_hGap(horizontalGap), m_vGap(verticalGap) {
  // Without this a layout set directly on a widget would take its margins from the style.
  setContentsMargins(0, 0, 0, 0);
}

// Collects a row before placing it, because an item's vertical offset depends on the row's final
// height, known only once the next item fails to fit.
int WrapLayout::arrange(const QRect& area, bool apply) const {
  int y = area.y();
  QList<std::pair<QLayoutItem*, QRect>> row;
  int x = area.x(), rowHeight = 0;
  // Places a finished row, each item at the row's top, middle or foot, the row at the left or
  // at the right.
  const auto place = [&] {
    // QRect::right() is the last pixel inside the box, hence the + 1 to get the row's full width.
    const int across = row.isEmpty() ? 0 : row.back().second.right() + 1 - area.x();
    const int right = m_rowAlignment & Qt::AlignRight ? area.width() - across : 0;
    if (apply)
      for (const auto& [item, box] : row) {
        // In a row 40 high, an item 24 high has 16 to spare: it moves down 8 when centred and 16
        // at the bottom.
        const int room = rowHeight - box.height();
        const int down = m_rowAlignment & Qt::AlignBottom    ? room
                         : m_rowAlignment & Qt::AlignVCenter ? room / 2
                                                             : 0;
        item->setGeometry(box.translated(right, down));
      }
    row.clear();
  };
  for (QLayoutItem* item : visibleItems()) {
    const QSize hint = item->sizeHint();
    const int width = std::min(hint.width(), area.width());
    // With 300 available and a gap of 10, widths 140, 140 and 100 start at 0, 150 and 300; the
    // third would end at 400, so it wraps. The first item of a row is never wrapped, which keeps
    // empty rows out.
    if (!row.isEmpty() && x + width > area.x() + area.width()) {
      place();
      x = area.x();
      y += rowHeight + m_vGap;
      rowHeight = 0;
    }
    const int height = itemHeight(item, width);
    row.append({item, QRect(x, y, width, height)});
    x += width + m_hGap;
    rowHeight = std::max(rowHeight, height);
  }
  if (row.isEmpty()) return y == area.y() ? 0 : y - m_vGap - area.y();
  place();
  return y + rowHeight - area.y();
}

ColumnsGrid::ColumnsGrid(QList<std::pair<int, int>> thresholds, int horizontalGap, int verticalGap,
                         QWidget* parent)
    : ResponsiveLayout(parent),
      m_thresholds(std::move(thresholds)),
      m_hGap(horizontalGap),
      m_vGap(verticalGap) {
  setContentsMargins(0, 0, 0, 0);
  // Widest first, because columnsFor() stops at the first threshold reached.
  std::sort(m_thresholds.begin(), m_thresholds.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
}

// With thresholds 1100 for 4 and 680 for 2, a width of 900 gives 2 columns and 500 gives 1. The
// result is at least 1, so arrange() can divide by it.
int ColumnsGrid::columnsFor(int width) const {
  for (const auto& [least, columns] : m_thresholds)
    if (width >= least) return std::max(columns, 1);
  return 1;
}

void ColumnsGrid::setGapFor(int columns, int gap) {
  m_gapFor.insert(columns, gap);
  // The gap also separates the rows, so the remembered height no longer holds.
  invalidate();
}

int ColumnsGrid::gapAt(int width) const {
  return m_gapFor.value(columnsFor(width), m_hGap);
}

int ColumnsGrid::arrange(const QRect& area, bool apply) const {
  const QList<QLayoutItem*> items = visibleItems();
  if (items.isEmpty()) return 0;
  const int columns = columnsFor(area.width());
  const int hGap = gapAt(area.width());
  const int vGap = m_gapFor.value(columns, m_vGap);
  // Two columns in 700 with a gap of 20 are 340 wide each. The division rounds down, so a few
  // pixels can stay free at the right.
  const int width = std::max((area.width() - (columns - 1) * hGap) / columns, 0);
  int y = area.y();
  for (int first = 0; first < items.size(); first += columns) {
    const int last = std::min(first + columns, int(items.size()));
    int rowHeight = 0;
    // The whole row is measured before any of it is placed, since every cell gets the height of
    // the tallest.
    for (int i = first; i < last; ++i) rowHeight = std::max(rowHeight, itemHeight(items[i], width));
    if (apply)
      for (int i = first; i < last; ++i)
        items[i]->setGeometry(QRect(area.x() + (i - first) * (width + hGap), y, width, rowHeight));
    y += rowHeight + (last < items.size() ? vGap : 0);
  }
  return y - area.y();
}

SwitchLayout::SwitchLayout(int rowFromWidth, int spacing, QWidget* parent)
    : ResponsiveLayout(parent), m_rowFrom(rowFromWidth), m_spacing(spacing) {
  setContentsMargins(0, 0, 0, 0);
}

void SwitchLayout::addWidget(QWidget* widget, int stretch) {
  addChildWidget(widget);
  auto* item = new QWidgetItem(widget);
  // Stretches are looked up by item pointer, so they stay right when positions in the list shift.
  m_stretches.append({item, stretch});
  addItem(item);
}

int SwitchLayout::stretchOf(QLayoutItem* item) const {
  for (const auto& [known, stretch] : m_stretches)
    if (known == item) return stretch;
  // An item that was not added through addWidget() has no entry and shares the width as if its
  // stretch were 1.
  return 1;
}

int SwitchLayout::arrange(const QRect& area, bool apply) const {
  const QList<QLayoutItem*> items = visibleItems();
  if (items.isEmpty()) return 0;
  // In the column each item gets the full width and stretches play no part.
  if (!isRowAt(area.width())) {
    int y = area.y();
    for (QLayoutItem* item : items) {
      const int height = itemHeight(item, area.width());
      if (apply) item->setGeometry(QRect(area.x(), y, area.width(), height));
      y += height + m_spacing;
    }
    return y - m_spacing - area.y();
  }
  // With 600 available, a spacing of 10 and three items, one fixed at 100 and two with stretches 1
  // and 2, the fixed part is 20 + 100 = 120. The remaining 480 is split into 160 and 320.
  int fixed = m_spacing * (int(items.size()) - 1), stretchSum = 0;
  for (QLayoutItem* item : items) {
    const int stretch = stretchOf(item);
    if (stretch == 0)
      fixed += item->sizeHint().width();
    else
      stretchSum += stretch;
  }
  const int flexible = std::max(area.width() - fixed, 0);
  QList<int> widths;
  int height = 0;
  for (QLayoutItem* item : items) {
    const int stretch = stretchOf(item);
    const int width = stretch == 0 ? item->sizeHint().width()
                                   : (stretchSum ? flexible * stretch / stretchSum : 0);
    widths.append(width);
    // Heights are asked for only once the width is settled, as wrapped text grows taller when
    // narrower.
    height = std::max(height, itemHeight(item, width));
  }
  if (apply) {
    int x = area.x();
    for (int i = 0; i < items.size(); ++i) {
      items[i]->setGeometry(QRect(x, area.y(), widths[i], height));
      x += widths[i] + m_spacing;
    }
  }
  return height;
}
