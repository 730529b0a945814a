#pragma once

#include <QColor>
#include <QFont>
#include <QKeyEvent>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QTextLayout>
#include <QWidget>

#include "gallery/src/theme/painting.h"
#include "gallery/src/theme/theme.h"

namespace shell_paint {

// Drawn under the compact theme of a dense window.
inline bool isDense(const QWidget* widget) {
  return delmora::Theme::of(widget).density == delmora::VisualDensity::Compact;
}

// One line of text, vertically centred in `box`, cut with an ellipsis when it does not fit.
inline void elidedText(QPainter& painter, const QRectF& box, const QString& text, const QFont& font,
                       const QColor& color, Qt::Alignment align = Qt::AlignLeft) {
  painter.setFont(font);
  painter.setPen(color);
  const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, box.width());
  painter.drawText(box, int(align | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
}

// Up to `maxLines` lines of text, broken between words, from the top of `box`; the last line
// that fits ends with an ellipsis when text is left over. Each line is `lineHeight` high.
inline void wrappedText(QPainter& painter, const QRectF& box, const QString& text,
                        const QFont& font, const QColor& color, int maxLines, qreal lineHeight) {
  painter.setFont(font);
  painter.setPen(color);
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  for (int drawn = 0; drawn < maxLines; ++drawn) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(box.width());
    const QRectF at(box.left(), box.top() + drawn * lineHeight, box.width(), lineHeight);
    const bool last = drawn == maxLines - 1;
    const QString shown = last ? QFontMetricsF(font).elidedText(text.mid(line.textStart()),
                                                                Qt::ElideRight, box.width())
                               : text.mid(line.textStart(), line.textLength()).trimmed();
    painter.drawText(at, int(Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
  }
  layout.endLayout();
}

// The keys that press a focused control of the shell, as they press a button.
inline bool isActivationKey(const QKeyEvent* event) {
  return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
         event->key() == Qt::Key_Space;
}

// The ring around the control that has the keyboard focus, in the brand colour, 2 wide just
// inside `box`; `halo` lays a light line outside it where the ring lies on a dark image.
inline void focusRing(QPainter& painter, const QRectF& box, qreal radius, const QColor& brand,
                      const QColor& halo = Qt::transparent) {
  if (halo.alpha() > 0) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(halo, 1));
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.restore();
  }
  delmora::paintFocusRing(painter, box.adjusted(1, 1, -1, -1), std::max(0.0, radius - 1), brand);
}

}  // namespace shell_paint
