/*
 * Turns a communication's status and system into colours and icons, and paints the round tinted
 * icon. Status colours go through a tone first, so the theme at the given widget settles the final
 * shade. The circle's painting is a free function that the icon widget calls from its paint event,
 * so the same look can be had without a widget.
 */
#include "app/features/events/view/communication_look.h"

#include <QPainter>

#include "app/features/events/model/communication_texts.h"
#include "app/theme/tone_colors.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/icons/icons.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::withOpacity;

QColor communicationDetailColor(const QWidget* context, const QString& status) {
  return toneColor(communicationDetailTone(communicationDetailKind(status)), context);
}

QStringView communicationDetailIcon(const QString& status) {
  return communicationDetailKind(status) == CommunicationDetailKind::Failure
             ? delmora::icon::errorOutline
             : delmora::icon::infoOutline;
}

QColor communicationNodeColor(const QWidget* context, const QString& status) {
  return toneColor(communicationTone(status), context);
}

// A case-sensitive search inside the name, so "Trelmo DB" gets the storage icon while "trelmo"
// falls through to the hub.
QStringView communicationIcon(const QString& system) {
  if (system.contains(u"Brivex")) return delmora::icon::cloudSyncOutlined;
  if (system.contains(u"Pelmonte")) return delmora::icon::datasetOutlined;
  if (system.contains(u"Trelmo")) return delmora::icon::storageOutlined;
  return delmora::icon::hubOutlined;
}

// The icon name is copied into a string, because the view may point at text that does not live as
// long as the widget.
TintedCircleIcon::TintedCircleIcon(QStringView icon, ColorOf color, QWidget* parent)
    : QWidget(parent), m_icon(icon.toString()), m_color(std::move(color)) {
  setFixedSize(36, 36);
}

void paintTintedCircleIcon(QPainter& painter, const QRect& rect, QStringView icon,
                           const QColor& color) {
  painter.save();
  painter.setClipRect(rect, Qt::IntersectClip);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  // The fill is the colour at 14 percent and the icon the full colour, so the icon stands out on
  // its own tint.
  painter.setBrush(withOpacity(color, 0.14));
  painter.drawEllipse(QRectF(rect));
  delmora::Icons::paint(painter, icon, QRectF(rect), 20, color);
  painter.restore();
}

void TintedCircleIcon::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The colour is asked for at each paint, so a plain update() is enough to show a changed one.
  paintTintedCircleIcon(painter, rect(), m_icon, m_color(this));
}
