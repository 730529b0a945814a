#include "app/widgets/lists/painted_part.h"

#include <QWidget>
#include <algorithm>

// What follows is what a layout's item of a widget answers, for a widget of no least or greatest
// size of its own, fixed or preferred both ways.

PaintedPart* PaintedPart::fixed(QSize size, Qt::Alignment alignment) {
  return new PaintedPart(size, size, true, alignment);
}

PaintedPart* PaintedPart::growing(QSize hint, QSize least) {
  return new PaintedPart(hint, least, false, {});
}

PaintedPart::PaintedPart(QSize hint, QSize least, bool fixed, Qt::Alignment alignment)
    : QLayoutItem(alignment), m_hint(hint), m_least(least), m_fixed(fixed) {}

QSize PaintedPart::sizeHint() const {
  return m_hint.expandedTo(m_least);
}

QSize PaintedPart::minimumSize() const {
  // A fixed widget shrinks no smaller than its hint, a preferred one down to its least hint.
  return m_fixed ? sizeHint() : m_least;
}

QSize PaintedPart::maximumSize() const {
  const Qt::Alignment aligned = alignment();
  if ((aligned & Qt::AlignHorizontal_Mask) && (aligned & Qt::AlignVertical_Mask))
    return {QLAYOUTSIZE_MAX, QLAYOUTSIZE_MAX};
  // A fixed widget grows no bigger than its hint but where it is aligned, and is placed there.
  QSize most(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  if (m_fixed) most = sizeHint();
  if (aligned & Qt::AlignHorizontal_Mask) most.setWidth(QLAYOUTSIZE_MAX);
  if (aligned & Qt::AlignVertical_Mask) most.setHeight(QLAYOUTSIZE_MAX);
  return most;
}

void PaintedPart::setGeometry(const QRect& rect) {
  const Qt::Alignment aligned = alignment();
  QSize size = rect.size().boundedTo(maximumSize());
  if (aligned & Qt::AlignHorizontal_Mask) size.setWidth(std::min(size.width(), sizeHint().width()));
  if (aligned & Qt::AlignVertical_Mask)
    size.setHeight(std::min(size.height(), sizeHint().height()));
  int x = rect.x(), y = rect.y();
  if (aligned & Qt::AlignRight)
    x += rect.width() - size.width();
  else if (aligned & Qt::AlignHCenter)
    x += (rect.width() - size.width()) / 2;
  if (aligned & Qt::AlignBottom)
    y += rect.height() - size.height();
  else if (!(aligned & Qt::AlignTop))
    y += (rect.height() - size.height()) / 2;
  m_rect = QRect(x, y, size.width(), size.height());
}
