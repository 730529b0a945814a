/*
 * Paints a fixed card with the title and subtitle that the constructor looks up once for its view.
 * Nothing changes them afterwards, so another view needs another widget, while colours and fonts
 * are read again at each paint.
 */
#include "app/shell/screen_placeholder.h"

#include <QPainter>

#include "app/shell/model/navigation.h"
#include "app/theme/delmora_theme.h"
#include "gallery/src/theme/painting.h"
#include "gallery/src/theme/theme.h"

ScreenPlaceholder::ScreenPlaceholder(const QString& objectName, MonitorView view, QWidget* parent)
    : QWidget(parent), m_title(viewTitle(view)), m_detail(viewSubtitle(view)) {
  setObjectName(objectName);
}

void ScreenPlaceholder::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const AppDelmoraColors p = DelmoraThemeContext::delmora(this);
  const auto& text = delmora::Theme::of(this).text;
  // The card keeps 24 from every edge but never grows past 720 by 160: a widget of 800 by 600 gets
  // 720 by 160, one of 400 by 600 gets 352 by 160.
  const QRectF card =
      QRectF(rect()).adjusted(24, 24, -24, -24).intersected(QRectF(24, 24, 720, 160));
  delmora::paintSoftShadow(painter, card, 16, delmora::withOpacity(p.shadow, 0.4), 2, 8);
  painter.setPen(QPen(p.border, 1));
  painter.setBrush(p.card);
  painter.drawRoundedRect(card, 16, 16);
  painter.setFont(text.titleLarge.font(800));
  painter.setPen(p.textPrimary);
  painter.drawText(card.adjusted(24, 24, -24, -24), Qt::AlignLeft | Qt::AlignTop, m_title);
  painter.setFont(text.bodyMedium.font());
  painter.setPen(p.textSecondary);
  painter.drawText(card.adjusted(24, 64, -24, -24), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   m_detail);
}
