/*
 * Draws the tax dashboard's cards: a donut with a count per status, and bars that set a topic's
 * initial counts against its current ones. Data enters through the setTopic and setTopics methods,
 * which pass it down to labels, donut and bars that were created once in the constructors. The
 * status order is shared by the donut's segments, its metric lines and the bars, so it has to
 * change in all of them together. Bars turn counts into weighted segments first and scale these to
 * their width when painting.
 */
#include "app/features/products/view/tax_dashboard_cards.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/helpers/date_text.h"
#include "app/widgets/donut_chart.h"
#include "app/widgets/elided_text.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;

namespace {

constexpr int kLegendDot = 7;
constexpr int kDonut = 58;
constexpr int kCardLeast = 92;
constexpr int kTaxBarHeight = 7;

TextLook boldBody(const QWidget* w) {
  return TextLook{Theme::of(w).text.bodySmall.font(700), paletteAt(w).textPrimary};
}

TextLook smallBody(const QWidget* w) {
  return TextLook{Theme::of(w).text.bodySmall.font(), paletteAt(w).textSecondary};
}

// The statuses of `counts` in the dashboard's order, with their colours.
QList<std::pair<qint64, QColor>> statusCounts(const ProductTaxStatusCountsData& counts) {
  // TaxDonutCard repeats this order by hand in its constructor and in setTopic(); keep the three
  // alike, or colours and counts part ways.
  return {{counts.correct, tax_status::kCorrect},
          {counts.pending, tax_status::kPending},
          {counts.received, tax_status::kReceived},
          {counts.attention, tax_status::kAttention}};
}

BoxLookOf surfaceCard() {
  return paletteBox(&AppDelmoraColors::surface, 8);
}

}  // namespace

TinyMetricLine::TinyMetricLine(QColor color, QString label, QWidget* parent)
    : QWidget(parent), m_color(std::move(color)) {
  auto* row = new QHBoxLayout(this);
  // The left margin of 12 keeps room for the dot, which is painted by paintEvent() and is unknown
  // to the layout.
  row->setContentsMargins(kLegendDot + 5, 0, 0, 0);
  row->setSpacing(4);
  m_label = new ElidedText(smallBody);
  m_label->setText(label);
  m_count = new ThemedLabel(u"0"_s, boldBody);
  m_count->setObjectName(u"metricCount"_s);
  // The label takes the spare width and is cut when short of it, so the count stays readable.
  row->addWidget(m_label, 1);
  row->addWidget(m_count);
}

void TinyMetricLine::setCount(qint64 count) {
  m_count->setText(QString::number(count));
}

QString TinyMetricLine::label() const {
  return m_label->text();
}

QString TinyMetricLine::countText() const {
  return m_count->text();
}

void TinyMetricLine::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(m_color);
  // Centred on the row's height: in a row 19 high the dot starts at 6.
  painter.drawEllipse(QRectF(0, (height() - kLegendDot) / 2.0, kLegendDot, kLegendDot));
}

TaxDonutCard::TaxDonutCard(QWidget* parent) : TintedBox(surfaceCard(), parent) {
  setMinimumHeight(kCardLeast);
  // Tight: on the narrow layout a card is 178 wide and its metric lines need the room.
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 8, 8, 8);
  row->setSpacing(8);

  // The total is 0 until setTopic() brings the real one.
  m_donut = new DonutChart(DonutChartOptions::partsOfTotal(0));
  m_donut->setObjectName(u"taxDonut"_s);
  m_donut->setFixedSize(kDonut, kDonut);
  // The layout belongs to the donut itself, which places the two labels over the chart; equal
  // stretches above and below keep them in the middle.
  auto* centre = new QVBoxLayout(m_donut);
  centre->setContentsMargins(0, 0, 0, 0);
  centre->setSpacing(0);
  m_percent = new ThemedLabel(u"0%"_s, [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodyMedium.font(900), paletteAt(w).textPrimary};
  });
  auto* returned = new ThemedLabel(u"ret."_s, [](const QWidget* w) {
    return TextLook{fontAt(Theme::of(w).text.labelSmall, 10, 500), paletteAt(w).textSecondary};
  });
  centre->addStretch(1);
  for (QLabel* label : {static_cast<QLabel*>(m_percent), static_cast<QLabel*>(returned)}) {
    label->setAlignment(Qt::AlignCenter);
    centre->addWidget(label);
  }
  centre->addStretch(1);
  row->addWidget(m_donut, 0, Qt::AlignVCenter);

  auto* column = new QVBoxLayout;
  column->setSpacing(2);
  m_label = new ElidedText([](const QWidget* w) {
    return TextLook{Theme::of(w).text.titleSmall.font(700), paletteAt(w).textPrimary};
  });
  column->addWidget(m_label);
  // setTopic() fills these lines by index, so the order here decides which count each label gets.
  const std::pair<QColor, QString> statuses[] = {{tax_status::kCorrect, u"Aplicados"_s},
                                                 {tax_status::kPending, u"Sem retorno"_s},
                                                 {tax_status::kReceived, u"Recebidos"_s},
                                                 {tax_status::kAttention, u"Atencao"_s}};
  for (const auto& [color, label] : statuses) {
    m_lines.append(new TinyMetricLine(color, label));
    column->addWidget(m_lines.last());
  }
  row->addLayout(column, 1);
}

void TaxDonutCard::setTopic(const ProductTaxTopicDashboardData& topic) {
  const ProductTaxStatusCountsData& counts = topic.current;
  m_label->setText(topic.label);
  m_percent->setText(QString::number(counts.returnedPercent()) + u'%');
  QList<DonutSegment> segments;
  for (const auto& [count, color] : statusCounts(counts)) segments.append({double(count), color});
  // The total changes with the topic, so the options are replaced along with the segments.
  m_donut->setOptions(DonutChartOptions::partsOfTotal(double(counts.total)));
  m_donut->setSegments(segments);
  // In the order in which the constructor added the lines, four in both places.
  const qint64 values[] = {counts.correct, counts.pending, counts.received, counts.attention};
  for (int i = 0; i < 4; ++i) m_lines[i]->setCount(values[i]);
}

QString TaxDonutCard::percentText() const {
  return m_percent->text();
}

QString TaxDonutCard::labelText() const {
  return m_label->text();
}

// Weights are thousandths of the total: 50 of 200 gives 250. A count too small to round up still
// gets 1, as with 1 of 5000, where 0.2 rounds to 0, so a status that occurs does not vanish from
// the bar.
QList<StackedBarSegment> stackedBarSegments(const ProductTaxStatusCountsData& counts, bool faded) {
  // Without a total the counts are divided by 1, which avoids a division by zero.
  const double divisor = counts.total > 0 ? double(counts.total) : 1.0;
  QList<StackedBarSegment> segments;
  for (const auto& [count, color] : statusCounts(counts)) {
    const double share = double(count) / divisor;
    if (share <= 0) continue;
    segments.append({std::max<qint64>(1, std::llround(share * 1000)), color, faded ? 0.32 : 1.0});
  }
  // With no share to show, one track segment fills the bar. The list is therefore never empty, and
  // paintEvent() can divide by the sum of its weights.
  if (segments.isEmpty()) segments.append({1, QColor(), 1, true});
  return segments;
}

TaxStackedBar::TaxStackedBar(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kTaxBarHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Gives paintEvent() something to draw before the first setCounts().
  m_segments = stackedBarSegments({}, false);
}

void TaxStackedBar::setCounts(const ProductTaxStatusCountsData& counts, bool faded) {
  QList<StackedBarSegment> segments = stackedBarSegments(counts, faded);
  // Compares segments, not counts: going from 1 of 4 to 50 of 200 looks the same and needs no
  // repaint.
  if (segments == m_segments) return;
  m_segments = std::move(segments);
  update();
}

void TaxStackedBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath pill;
  pill.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
  // The segments are plain rectangles; the clip rounds the two ends of the bar and leaves the
  // joints between segments straight.
  painter.setClipPath(pill);
  painter.setPen(Qt::NoPen);
  qint64 sum = 0;
  for (const StackedBarSegment& segment : m_segments) sum += segment.weight;
  double x = 0;
  for (const StackedBarSegment& segment : m_segments) {
    // Widths are shares of the weights' sum, not of 1000, so the segments fill the bar even when
    // the counts fall short of the total: weights 250 and 250 take half each.
    const double w = double(segment.weight) / double(sum) * width();
    painter.setOpacity(segment.opacity);
    // The track segment carries no colour of its own; it is read from the theme here, so it
    // follows the theme at the next paint.
    painter.setBrush(segment.track ? Theme::of(this).colors.surfaceContainerHighest
                                   : segment.color);
    painter.drawRect(QRectF(x, 0, w, height()));
    x += w;
  }
}

// From 3 to 5 gives "+2 aplic.", from 5 to 3 "-2 aplic.", where the minus comes from the number
// itself, and no change gives "+0 aplic.". A topic without initial counts reads "novo".
QString taxChangeText(const ProductTaxTopicDashboardData& topic) {
  if (!topic.initial) return u"novo"_s;
  const qint64 d = topic.current.correct - topic.initial->correct;
  return (d >= 0 ? u"+"_s : QString()) + QString::number(d) + u" aplic."_s;
}

TaxEvolutionRow::TaxEvolutionRow(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  m_label = new ElidedText(boldBody);
  // Label and change text have fixed widths, so the bars between them start and end at the same
  // place in all rows.
  m_label->setFixedWidth(76);
  // A cut line yields to its neighbours unless its width is fixed in the layout too.
  m_label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  row->addWidget(m_label);
  auto* bars = new QVBoxLayout;
  bars->setSpacing(3);
  m_initial = new TaxStackedBar;
  m_initial->setObjectName(u"initialBar"_s);
  m_current = new TaxStackedBar;
  m_current->setObjectName(u"currentBar"_s);
  bars->addWidget(m_initial);
  bars->addWidget(m_current);
  row->addLayout(bars, 1);
  // Asks changeColor() whenever the look is worked out, so the colour depends on the stored topic
  // and not on the label's text.
  m_change = new ThemedLabel(QString(), [this](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodySmall.font(900), changeColor()};
  });
  m_change->setFixedWidth(72);
  m_change->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row->addWidget(m_change);
}

void TaxEvolutionRow::setTopic(const ProductTaxTopicDashboardData& topic) {
  // Stored before refreshLook() below, since changeColor() reads it.
  m_topic = topic;
  m_label->setText(topic.label);
  m_initial->setCounts(topic.initial.value_or(topic.current), !topic.initial);
  m_current->setCounts(topic.current, false);
  m_change->setText(taxChangeText(topic));
  m_change->refreshLook();  // its colour follows the change
}

QString TaxEvolutionRow::changeText() const {
  return m_change->text();
}

QColor TaxEvolutionRow::changeColor() const {
  if (!m_topic.initial) return paletteAt(this).textMuted;
  // No change counts as good, in line with the plus sign taxChangeText() puts before a zero.
  return m_topic.current.correct >= m_topic.initial->correct ? tax_status::kCorrect
                                                             : tax_status::kAttention;
}

TaxEvolutionCard::TaxEvolutionCard(QWidget* parent) : TintedBox(surfaceCard(), parent) {
  setMinimumHeight(kCardLeast);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(10, 10, 10, 10);
  column->setSpacing(6);
  auto* header = new QHBoxLayout;
  header->setSpacing(6);
  header->addWidget(new ThemedIcon(delmora::icon::showChartOutlined.toString(), 16,
                                   [](const QWidget* w) { return paletteAt(w).textSecondary; }));
  auto* title = new ElidedText([](const QWidget* w) {
    return TextLook{Theme::of(w).text.titleSmall.font(700), paletteAt(w).textPrimary};
  });
  title->setText(u"Evolucao inicial x atual"_s);
  header->addWidget(title, 1);
  m_captured = new ThemedLabel(QString(), smallBody);
  m_captured->setObjectName(u"capturedAt"_s);
  header->addWidget(m_captured);
  column->addLayout(header);
  for (int i = 0; i < 3; ++i) {
    m_rows.append(new TaxEvolutionRow);
    column->addWidget(m_rows.last());
  }
  column->addStretch(1);
}

void TaxEvolutionCard::setTopics(const QList<ProductTaxTopicDashboardData>& topics) {
  const std::optional<QDateTime> captured = earliestTaxCapture(topics);
  // Without a capture time the text is cleared and the label hidden, so the title gets its room.
  m_captured->setText(captured ? formatDateTimeShort(*captured) : QString());
  m_captured->setVisible(captured.has_value());
  // Stops at the shorter list: topics after the third have no row.
  for (int i = 0; i < m_rows.size() && i < topics.size(); ++i) m_rows[i]->setTopic(topics[i]);
}

QString TaxEvolutionCard::capturedText() const {
  // Asks about visibility within the card, so the answer holds even while the card itself is not
  // on screen.
  return m_captured->isVisibleTo(this) ? m_captured->text() : QString();
}
