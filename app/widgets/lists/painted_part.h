#pragma once

#include <QLayoutItem>
#include <QRect>
#include <QSize>

// A part of a painted card standing in a box layout where a widget stood. The layout sizes and
// places it as it sized and placed the widget, from the widget's size hint, least size hint,
// size policy and alignment, so a delegate that puts its parts in the layouts the widgets were in
// paints each part where the widget was, extra room shared out as the layout shared it.
class PaintedPart final : public QLayoutItem {
 public:
  // A part of one size (a fixed widget: an icon, a dot), placed in the room it gets as
  // `alignment` says; without one it stands at the left, centred up and down.
  static PaintedPart* fixed(QSize size, Qt::Alignment alignment = {});
  // A part that takes the room it gets, `least` at least (a text, preferred both ways).
  static PaintedPart* growing(QSize hint, QSize least = {0, 0});

  QSize sizeHint() const override;
  QSize minimumSize() const override;
  QSize maximumSize() const override;
  Qt::Orientations expandingDirections() const override { return {}; }
  bool isEmpty() const override { return false; }
  void setGeometry(const QRect& rect) override;
  QRect geometry() const override { return m_rect; }

 private:
  PaintedPart(QSize hint, QSize least, bool fixed, Qt::Alignment alignment);

  QSize m_hint, m_least;
  bool m_fixed;
  QRect m_rect;
};
