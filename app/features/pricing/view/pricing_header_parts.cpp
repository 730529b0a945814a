/*
 * Builds the countdown pill and the strip of status counters from small themed widgets. Fonts and
 * colours are passed as functions of a widget rather than as values, so they can be read again
 * from the theme in force there. The strip makes its three counters and passes each its number,
 * while the pill turns a remaining time into text. No timer or count is kept here; the caller has
 * to push every change.
 */
#include "app/features/pricing/view/pricing_header_parts.h"

#include <QBoxLayout>
#include <QPainter>

#include "app/features/pricing/model/pricing_texts.h"
#include "app/widgets/elided_text.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/painting.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;

namespace {

// Shared by the pill and the strip, so both get the same surface and border and differ only in
// corner radius.
BoxLook raisedBox(const QWidget* w, qreal radius) {
  const AppDelmoraColors p = paletteAt(w);
  return BoxLook{p.surfaceRaised, p.border, radius};
}

// Returns a function that outlives this call, hence the capture by value. A size of 0 or less
// keeps the theme's own; a positive one replaces it in pixels.
TextLookOf headerEmphasised(int pixelSizeFrom = 0) {
  return [pixelSizeFrom](const QWidget* w) {
    const Theme& theme = Theme::of(w);
    QFont font = theme.text.bodyMedium.font(800);
    if (pixelSizeFrom > 0) font.setPixelSize(pixelSizeFrom);
    return TextLook{font, paletteAt(w).textPrimary};
  };
}

}  // namespace

PricingCountdownPill::PricingCountdownPill(QWidget* parent)
    : TintedBox([](const QWidget* w) { return raisedBox(w, 19); }, parent) {
  setObjectName(u"pricingCountdownPill"_s);
  setFixedHeight(38);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(14, 0, 16, 0);
  row->setSpacing(8);
  // Icon and label are made without a parent; adding them to the layout hands them to the pill,
  // which then deletes them.
  row->addWidget(new ThemedIcon(delmora::icon::timerOutlined.toString(), 18,
                                [](const QWidget* w) { return Theme::of(w).colors.primary; }));
  m_label = new ThemedLabel(QString(), [](const QWidget* w) {
    return TextLook{Theme::of(w).text.labelLarge.font(700), paletteAt(w).textPrimary};
  });
  row->addWidget(m_label);
  // Shows five minutes until the first real value arrives, so the pill is never without text.
  setRemaining(std::chrono::seconds(300));
}

// Formats what it is given and counts nothing down itself, so it must be called again for each
// step of the clock.
void PricingCountdownPill::setRemaining(std::chrono::milliseconds remaining) {
  m_label->setText(u"Nova busca em "_s + pricingCountdownClock(remaining));
}

QString PricingCountdownPill::text() const {
  return m_label->text();
}

PricingStatusMetric::PricingStatusMetric(QString label, ColorOf dotColor, QWidget* parent)
    : QWidget(parent), m_dotColor(std::move(dotColor)) {
  auto* row = new QHBoxLayout(this);
  // Room on the left for the dot, which is painted.
  row->setContentsMargins(30, 0, 14, 0);
  row->setSpacing(10);
  // The label takes the stretch and may be cut, while the count keeps the width it needs and stays
  // readable in a narrow strip.
  m_label = new ElidedText([](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodySmall.font(700), paletteAt(w).textSecondary};
  });
  m_label->setText(label);
  m_count = new ThemedLabel(u"0"_s, headerEmphasised());
  row->addWidget(m_label, 1);
  row->addWidget(m_count);
}

void PricingStatusMetric::setCount(int count) {
  m_count->setText(QString::number(count));
}

QString PricingStatusMetric::label() const {
  return m_label->text();
}

QString PricingStatusMetric::countText() const {
  return m_count->text();
}

void PricingStatusMetric::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  // Asks for the colour at every paint, so the dot follows the theme without storing a colour.
  painter.setBrush(dotColor());
  // Spans x from 13.5 to 22.5, leaving 7.5 pixels before the label, which starts at the left
  // margin of 30. Moving the dot means changing that margin too.
  painter.drawEllipse(QPointF(18, height() / 2.0), 4.5, 4.5);
}

PricingStatusStrip::PricingStatusStrip(QWidget* parent)
    : TintedBox([](const QWidget* w) { return raisedBox(w, 12); }, parent) {
  setObjectName(u"pricingStatusStrip"_s);
  setFixedHeight(42);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  m_awaiting = new PricingStatusMetric(u"Aguardando revisao"_s,
                                       [](const QWidget* w) { return paletteAt(w).warning; });
  m_applied = new PricingStatusMetric(u"Aplicado automatico"_s,
                                      [](const QWidget* w) { return paletteAt(w).success; });
  m_approved = new PricingStatusMetric(u"Aprovado manualmente"_s,
                                       [](const QWidget* w) { return paletteAt(w).info; });
  const QList<PricingStatusMetric*> metrics{m_awaiting, m_applied, m_approved};
  for (qsizetype i = 0; i < metrics.size(); ++i) {
    // A divider goes before every counter but the first, so three counters get two and none sits
    // at the outer edges.
    if (i > 0) {
      auto* divider = new TintedBox([](const QWidget* w) {
        const QColor line = paletteAt(w).border;
        return BoxLook{line, line, 0};
      });
      // Centred in the 42 high bar, the line leaves 10 pixels free above and below.
      divider->setFixedSize(1, 22);
      row->addWidget(divider, 0, Qt::AlignVCenter);
    }
    // Equal stretch shares out the width: 902 pixels less two dividers leaves 300 for each
    // counter, whatever the length of its label.
    row->addWidget(metrics[i], 1);
  }
}

void PricingStatusStrip::setCounts(const PricingCounts& counts) {
  m_awaiting->setCount(counts.awaitingReview);
  m_applied->setCount(counts.appliedAutomatic);
  m_approved->setCount(counts.approvedManual);
}
