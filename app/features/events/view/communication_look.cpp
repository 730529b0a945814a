#include "app/features/events/view/communication_look.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "app/features/events/model/communication_texts.h"
#include "app/theme/tone_colors.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/icons/icons.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;
using delmora::withOpacity;

namespace {

QColor detailColor(const QWidget* context, const QString& status) {
  switch (communicationDetailKind(status)) {
    case CommunicationDetailKind::Attention:
      return paletteAt(context).warning;
    case CommunicationDetailKind::Processing:
      return paletteAt(context).info;
    case CommunicationDetailKind::Failure:
      break;
  }
  return Theme::of(context).colors.error;
}

QStringView detailIcon(const QString& status) {
  return communicationDetailKind(status) == CommunicationDetailKind::Failure
             ? delmora::icon::errorOutline
             : delmora::icon::infoOutline;
}

}  // namespace

QColor communicationNodeColor(const QWidget* context, const QString& status) {
  return toneColor(communicationTone(status), context);
}

QStringView communicationIcon(const QString& system) {
  if (system.contains(u"Brivex")) return delmora::icon::cloudSyncOutlined;
  if (system.contains(u"Pelmonte")) return delmora::icon::datasetOutlined;
  if (system.contains(u"Trelmo")) return delmora::icon::storageOutlined;
  return delmora::icon::hubOutlined;
}

TintedCircleIcon::TintedCircleIcon(QStringView icon, ColorOf color, QWidget* parent)
    : QWidget(parent), m_icon(icon.toString()), m_color(std::move(color)) {
  setFixedSize(36, 36);
}

void TintedCircleIcon::paintEvent(QPaintEvent*) {
  const QColor colour = m_color(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(withOpacity(colour, 0.14));
  painter.drawEllipse(QRectF(rect()));
  delmora::Icons::paint(painter, m_icon, QRectF(rect()), 20, colour);
}

CommunicationDetailBox::CommunicationDetailBox(const QString& status, const QString& detail,
                                               QWidget* parent)
    : TintedBox(
          [this](const QWidget* w) {
            const QColor colour = detailColor(w, m_status);
            return BoxLook{withOpacity(colour, 0.10), withOpacity(colour, 0.30), 8};
          },
          parent),
      m_status(status),
      m_detail(detail) {
  setObjectName(u"communicationDetailBox"_s);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(10);
  row->addWidget(new ThemedIcon(detailIcon(status).toString(), 18,
                                [this](const QWidget* w) { return detailColor(w, m_status); }),
                 0, Qt::AlignTop);
  auto* column = new QVBoxLayout;
  column->setSpacing(4);
  m_heading = new ThemedLabel(
      communicationDetailHeading(communicationDetailKind(status)), [this](const QWidget* w) {
        return TextLook{Theme::of(w).text.bodyMedium.font(700), detailColor(w, m_status)};
      });
  column->addWidget(m_heading);
  // Rich text only for its line height of 1.35; selecting and copying still gives the plain text.
  auto* text = new ThemedLabel(
      u"<div style=\"line-height:135%\">"_s + detail.toHtmlEscaped().replace(u'\n', u"<br>"_s) +
          u"</div>"_s,
      [](const QWidget* w) {
        return TextLook{Theme::of(w).text.bodySmall.font(), paletteAt(w).textPrimary};
      });
  text->setObjectName(u"communicationDetailBoxText"_s);
  text->setTextFormat(Qt::RichText);
  text->setWordWrap(true);
  text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  column->addWidget(text);
  row->addLayout(column, 1);
}

QString CommunicationDetailBox::heading() const {
  return m_heading->text();
}

QColor CommunicationDetailBox::color() const {
  return detailColor(this, m_status);
}
