#pragma once

#include <functional>

#include "app/widgets/lists/fixed_height_header.h"
#include "app/widgets/themed_widgets.h"

// A list's column header drawn in the app's look: a shaded band with each column's title (the
// model's horizontal DisplayRole and TextAlignmentRole) on one line cut with an ellipsis, and in
// one column a tick box that ticks or clears every row shown. The owner says whether it is
// ticked, partly ticked (some rows) or empty, and usable; a click on an empty box asks to tick
// every row through `toggled(true)`, on a ticked or partly ticked one to clear them.
class TickAllHeader final : public FixedHeightHeader {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(TickAllHeader)
 public:
  struct Look {
    TextLook title;
    QColor fill, line;
  };
  using LookOf = std::function<Look(const QWidget* context)>;

  TickAllHeader(LookOf look, int tickColumn, QWidget* parent = nullptr);

  void setTickState(bool ticked, bool enabled);
  void setTickState(Qt::CheckState state, bool enabled);
  bool ticked() const { return m_state == Qt::Checked; }
  Qt::CheckState tickState() const { return m_state; }
  bool tickEnabled() const { return m_enabled; }
  int tickColumn() const { return m_tickColumn; }
  // The tick box's rectangle in the header's own coordinates.
  QRect tickRect() const;
  // What a click on the box does, when it is usable; a screen reader's toggle reaches it here.
  void requestToggle();
  // Where the box stands in its column: after this inset, or centred.
  void setTickPlacement(bool centred, int inset);
  // Space between a title and its column's edges.
  void setTitlePadding(QMargins padding) { m_padding = padding; }

 signals:
  void toggled(bool ticked);

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QRect tickRectIn(const QRect& section) const;

  LookOf m_look;
  int m_tickColumn;
  Qt::CheckState m_state = Qt::Unchecked;
  bool m_enabled = true, m_centred = false, m_pressed = false;
  int m_inset = 0;
  QMargins m_padding;
};
