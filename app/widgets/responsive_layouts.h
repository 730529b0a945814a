#pragma once

#include <QHash>
#include <QLayout>
#include <QList>
#include <utility>

// Layouts that pick their arrangement from the rectangle they are given, so a screen changes
// shape at its widths without moving widgets between layouts on resize.

// Shared item keeping of the three layouts below.
class ResponsiveLayout : public QLayout {
  Q_OBJECT
 public:
  using QLayout::QLayout;
  ~ResponsiveLayout() override;

  void addItem(QLayoutItem* item) override;
  // Places `widget` before the item now at `index` (at the end past the last).
  void insertWidget(int index, QWidget* widget);
  int count() const override { return int(m_items.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;
  void invalidate() override;

 protected:
  // Places the visible items in `area` (contents margins removed) and returns the height used;
  // with `apply` false it only measures.
  virtual int arrange(const QRect& area, bool apply) const = 0;
  QList<QLayoutItem*> visibleItems() const;
  static int itemHeight(QLayoutItem* item, int width);

 private:
  QList<QLayoutItem*> m_items;
  // The last height measured and its width, until an item changes: a layout pass asks for the
  // height at the same width many times, and each measure asks every item again.
  mutable int m_measuredWidth = -1, m_measuredHeight = 0;
};

// Rows of items at their preferred widths, wrapping to a new row when the next would not fit.
class WrapLayout final : public ResponsiveLayout {
  Q_OBJECT
 public:
  WrapLayout(int horizontalGap, int verticalGap, QWidget* parent = nullptr);
  // Where items lower than their row stand in it: Qt::AlignTop (the default), Qt::AlignVCenter
  // or Qt::AlignBottom; with Qt::AlignRight each row ends at the right edge.
  void setRowAlignment(Qt::Alignment alignment) { m_rowAlignment = alignment; }

 protected:
  int arrange(const QRect& area, bool apply) const override;

 private:
  int m_hGap, m_vGap;
  Qt::Alignment m_rowAlignment = Qt::AlignTop;
};

// A grid of equal columns whose count follows the width: the first threshold the width reaches,
// from the widest down, gives the count; below every threshold one column.
class ColumnsGrid final : public ResponsiveLayout {
  Q_OBJECT
 public:
  // `thresholds`: pairs of least width and column count, e.g. {{1100, 4}, {680, 2}}.
  ColumnsGrid(QList<std::pair<int, int>> thresholds, int horizontalGap, int verticalGap,
              QWidget* parent = nullptr);
  int columnsFor(int width) const;
  int columns() const { return columnsFor(contentsRect().width()); }
  // Both gaps when the grid shows `columns` columns, in place of the ones it was made with.
  void setGapFor(int columns, int gap);
  int gapAt(int width) const;

 protected:
  int arrange(const QRect& area, bool apply) const override;

 private:
  QList<std::pair<int, int>> m_thresholds;
  QHash<int, int> m_gapFor;
  int m_hGap, m_vGap;
};

// One row at or above a width, one column below it. In a row each item takes its stretch share
// of the width left after the fixed ones (stretch 0 keeps its preferred width).
class SwitchLayout final : public ResponsiveLayout {
  Q_OBJECT
 public:
  SwitchLayout(int rowFromWidth, int spacing, QWidget* parent = nullptr);
  void addWidget(QWidget* widget, int stretch = 1);
  bool isRowAt(int width) const { return width >= m_rowFrom; }
  bool isRow() const { return isRowAt(contentsRect().width()); }

 protected:
  int arrange(const QRect& area, bool apply) const override;

 private:
  int stretchOf(QLayoutItem* item) const;

  int m_rowFrom, m_spacing;
  QList<std::pair<QLayoutItem*, int>> m_stretches;
};
