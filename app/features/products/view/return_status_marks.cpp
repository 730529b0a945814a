/*
 * Paints a return status as a small mark and pairs it with words for a legend. The colour is
 * looked up at each paint, so a repaint after a theme change picks up the new one.
 */
#include "app/features/products/view/return_status_marks.h"

#include <QHBoxLayout>
#include <QPainter>

#include "app/features/products/view/return_topic_status.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/theme/painting.h"
#include "gallery/src/theme/theme.h"

using delmora::Theme;
using delmora::withOpacity;

ReturnStatusDot::ReturnStatusDot(QString status, QWidget* parent)
    : QWidget(parent), m_status(std::move(status)) {
  setFixedSize(14, 14);
}

QColor ReturnStatusDot::color() const {
  return returnTopicStatusColor(m_status, this);
}

void ReturnStatusDot::paintEvent(QPaintEvent*) {
  const QColor c = color();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Ring and fill are thinner tints of the colour the centre dot shows in full.
  painter.setPen(QPen(withOpacity(c, 0.65), 1));
  painter.setBrush(withOpacity(c, 0.16));
  // The one-pixel pen straddles the outline, so half a pixel is taken off each side: the ellipse
  // is 13 across and its ring stays inside the 14 by 14 widget.
  painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  painter.setPen(Qt::NoPen);
  painter.setBrush(c);
  painter.drawEllipse(QRectF(rect()).center(), 3, 3);
}

ReturnLegendItem::ReturnLegendItem(const QString& status, const QString& label, QWidget* parent)
    : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(5);
  row->addWidget(new ReturnStatusDot(status), 0, Qt::AlignVCenter);
  row->addWidget(new ThemedLabel(label, [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodySmall.font(), paletteAt(w).textSecondary};
  }));
}
