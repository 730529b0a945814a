/*
 * Builds a box with a timer icon and a label, and turns each remaining time it is given into the
 * label's text. The label is the one place the time is held, so text() reads it back from there.
 */
#include "app/features/pricing/view/pricing_countdown_pill.h"

#include <QBoxLayout>

#include "app/features/pricing/model/pricing_texts.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;

PricingCountdownPill::PricingCountdownPill(QWidget* parent)
    : TintedBox(paletteBox(&AppDelmoraColors::surfaceRaised, 19), parent) {
  setObjectName(u"pricingCountdownPill"_s);
  setFixedHeight(38);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(14, 0, 16, 0);
  row->setSpacing(8);
  row->addWidget(new ThemedIcon(delmora::icon::timerOutlined.toString(), 18,
                                [](const QWidget* w) { return Theme::of(w).colors.primary; }));
  m_label = new ThemedLabel(QString(), [](const QWidget* w) {
    return TextLook{Theme::of(w).text.labelLarge.font(700), paletteAt(w).textPrimary};
  });
  row->addWidget(m_label);
  // Gives the label a text from the start, "Nova busca em 05:00"; it must come after m_label is
  // made.
  setRemaining(std::chrono::seconds(300));
}

void PricingCountdownPill::setRemaining(std::chrono::milliseconds remaining) {
  m_label->setText(u"Nova busca em "_s + pricingCountdownClock(remaining));
}

QString PricingCountdownPill::text() const {
  return m_label->text();
}
