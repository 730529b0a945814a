/*
 * Paints one line of text cut to the widget's width while keeping the whole string for screen
 * readers and the tooltip. Font and colour are asked of the look function at each measurement and
 * paint, so no metrics are cached.
 */
#include "app/widgets/elided_text.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "app/widgets/plain_tool_tip.h"
#include "gallery/src/accessibility/accessible_look.h"

ElidedText::ElidedText(TextLookOf look, QWidget* parent)
    : QWidget(parent), m_look(std::move(look)) {
  // Ignored lets the layout give any width, so a long text cannot widen its column.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // A reader hears the whole text, however much of it the cell shows.
  delmora::setAccessibleLook(this, delmora::AccessibleLook::text([this] { return m_text; }));
}

void ElidedText::setText(const QString& text) {
  if (text == m_text) return;
  m_text = text;
  // A repaint is enough: the height depends on the font alone and the layout ignores the width
  // hint.
  update();
  delmora::announceNameChange(this);
}

QSize ElidedText::sizeHint() const {
  const QFontMetrics metrics(m_look(this).font);
  return {metrics.horizontalAdvance(m_text), metrics.height()};
}

QSize ElidedText::minimumSizeHint() const {
  return {0, QFontMetrics(m_look(this).font).height()};
}

void ElidedText::paintEvent(QPaintEvent*) {
  const TextLook look = m_look(this);
  QPainter painter(this);
  painter.setFont(look.font);
  painter.setPen(look.color);
  const QFontMetrics metrics(look.font);
  painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                   metrics.elidedText(m_text, Qt::ElideRight, width()));
}

bool ElidedText::elided() const {
  // A text exactly as wide as the widget does not count as cut.
  return QFontMetrics(m_look(this).font).horizontalAdvance(m_text) > width();
}

namespace {

// A tooltip of an enclosing cell says more than the cut line: it takes precedence.
bool enclosedByATooltip(const QWidget* widget) {
  // The search stops below the window, whose own tooltip does not count.
  for (const QWidget* w = widget->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
    if (!w->toolTip().isEmpty()) return true;
  return false;
}

}  // namespace

bool ElidedText::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && elided() &&
      !enclosedByATooltip(this)) {
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), plainToolTip(m_text), this);
    return true;
  }
  // Otherwise the base class shows this widget's own tooltip or lets the event pass to the parent.
  return QWidget::event(event);
}
