#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QWidget>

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

}  // namespace shell_paint
