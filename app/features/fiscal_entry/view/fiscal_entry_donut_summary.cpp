/*
 * Builds a chart, two centre labels, a text line and a legend once in the constructor, and
 * afterwards only changes what they show. New data comes in through render(), which stores it and
 * calls showInput() to remake the legend, the ring and the texts from the stored input. A theme
 * change takes a shorter path through recolour(), which reads the same stored input, so the input
 * has to be stored before either of them runs.
 */
#include "app/features/fiscal_entry/view/fiscal_entry_donut_summary.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "app/theme/tone_colors.h"
#include "app/widgets/donut_chart.h"
#include "app/widgets/responsive_layouts.h"
#include "app/widgets/surface_card.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/theme/theme.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;
using delmora::Theme;

namespace {

// Compared with the width inside the card's padding, since the switching layout sits on m_content
// and not on the card itself.
constexpr int kRowFrom = 760;
constexpr int kChartSide = 150;
constexpr int kDot = 10;

// Keeps pointers to members instead of finished fonts and colours, so each call of the returned
// function looks them up in the theme in force around the given widget.
TextLookOf look(const delmora::TextStyle delmora::TextTheme::*style, int weight,
                QColor AppDelmoraColors::*color) {
  return [style, weight, color](const QWidget* w) {
    return TextLook{(Theme::of(w).text.*style).font(weight), paletteAt(w).*color};
  };
}

}  // namespace

FiscalEntryDonutLegendItem::FiscalEntryDonutLegendItem(QString label, qint64 count, ColorAt color,
                                                       QWidget* parent)
    : QWidget(parent), m_color(std::move(color)) {
  auto* row = new QHBoxLayout(this);
  // The dot is painted, not laid out, so the left margin of 10 + 6 = 16 px keeps the label clear
  // of it.
  row->setContentsMargins(kDot + 6, 0, 0, 0);
  m_label =
      new ThemedLabel(label + u": "_s + QString::number(count),
                      look(&delmora::TextTheme::bodySmall, 800, &AppDelmoraColors::textSecondary));
  m_label->setTextFormat(Qt::PlainText);
  row->addWidget(m_label);
  setAccessibleName(m_label->text());
}

QString FiscalEntryDonutLegendItem::text() const {
  return m_label->text();
}

void FiscalEntryDonutLegendItem::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  // Asks the colour function again at each paint, so after a theme change a repaint is enough and
  // nothing cached has to be refreshed.
  painter.setBrush(color());
  // Centres the dot vertically: at a height of 24 it starts at (24 - 10) / 2 = 7. Dividing by 2.0
  // keeps the half pixel of odd heights, so 25 gives 7.5.
  painter.drawEllipse(QRectF(0, (height() - kDot) / 2.0, kDot, kDot));
}

FiscalEntryDonutSummary::FiscalEntryDonutSummary(QWidget* parent) : QWidget(parent) {
  setObjectName(u"fiscalEntryDonutSummary"_s);
  QVBoxLayout& card = SurfaceCard::fill(this);
  m_content = new QWidget;
  m_row = new SwitchLayout(kRowFrom, 22, m_content);
  m_row->setContentsMargins(0, 0, 0, 0);
  card.addWidget(m_content);

  // The chart with its centre texts, centred in its own row when the texts go under it.
  auto* chartRow = new QWidget;
  auto* centred = new QHBoxLayout(chartRow);
  centred->setContentsMargins(0, 0, 0, 0);
  auto* chartBox = new QWidget;
  chartBox->setFixedSize(kChartSide, kChartSide);
  auto* grid = new QGridLayout(chartBox);
  grid->setContentsMargins(0, 0, 0, 0);
  m_chart = new DonutChart(DonutChartOptions::gappedRing(QColor()));
  m_chart->setObjectName(u"fiscalEntryDonut"_s);
  m_chart->setAccessibleName(u"Situacao das notas"_s);
  grid->addWidget(m_chart, 0, 0);
  auto* centre = new QVBoxLayout;
  centre->setSpacing(0);
  m_centre = new ThemedLabel(
      u"0"_s, look(&delmora::TextTheme::headlineSmall, 900, &AppDelmoraColors::textPrimary));
  m_centre->setAlignment(Qt::AlignCenter);
  auto* caption = new ThemedLabel(u"em tratamento"_s, look(&delmora::TextTheme::bodySmall, 700,
                                                           &AppDelmoraColors::textSecondary));
  caption->setAlignment(Qt::AlignCenter);
  centre->addWidget(m_centre);
  centre->addWidget(caption);
  // Shares cell (0, 0) with the chart, so the texts lie over the ring. They join the box after the
  // chart and are therefore stacked above it.
  grid->addLayout(centre, 0, 0, Qt::AlignCenter);
  centred->addStretch(1);
  centred->addWidget(chartBox);
  centred->addStretch(1);
  m_row->addWidget(chartRow, 0);

  auto* texts = new QWidget;
  auto* column = new QVBoxLayout(texts);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(
      new ThemedLabel(u"Situacao das notas"_s,
                      look(&delmora::TextTheme::titleMedium, 900, &AppDelmoraColors::textPrimary)));
  m_line = new ThemedLabel(
      QString(), look(&delmora::TextTheme::bodySmall, 400, &AppDelmoraColors::textSecondary));
  m_line->setTextFormat(Qt::PlainText);
  m_line->setWordWrap(true);
  column->addWidget(m_line);
  m_legendHolder = new QWidget;
  m_legend = new WrapLayout(16, 8, m_legendHolder);
  m_legend->setContentsMargins(0, 4, 0, 0);
  column->addWidget(m_legendHolder);
  column->addStretch(1);
  m_row->addWidget(texts, 1);
  // Shows the empty state at once. A first render() with a default input equals m_input and
  // returns early, so without this call the legend and the line would stay blank.
  showInput();
}

void FiscalEntryDonutSummary::render(const FiscalEntryDonutSummaryInput& input) {
  if (input == m_input) return;
  m_input = input;
  showInput();
}

void FiscalEntryDonutSummary::showInput() {
  // takeAt() gives up the layout item, and deleting an item does not delete its widget, so both
  // are deleted here. Pointers got earlier from legend() are dead after this loop.
  while (QLayoutItem* item = m_legend->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  qint64 total = 0;
  for (const FiscalEntryDonutCount& segment : std::as_const(m_input.segments)) {
    // recolour() drops the same counts, which keeps legend and ring in step: counts 3, 0 and 2
    // give two entries, two ring parts and a total of 5.
    if (segment.count <= 0) continue;
    total += segment.count;
    m_legend->addWidget(new FiscalEntryDonutLegendItem(
        segment.label, segment.count,
        [tone = segment.tone](const QWidget* at) { return toneColor(tone, at); }));
  }
  if (total == 0)
    m_legend->addWidget(new FiscalEntryDonutLegendItem(
        u"Sem pendencias"_s, 0, [](const QWidget* at) { return toneColor(Tone::Success, at); }));
  recolour();
  m_centre->setText(QString::number(m_input.queueCount));
  // The sentence is chosen by the sum of the shown segments, while the number in it and the one at
  // the centre come from their own input fields.
  m_line->setText(total > 0
                      ? QString::number(m_input.launchedToday) + u" lancada(s) hoje pelo monitor."_s
                      : u"Nenhuma nota pendente ou lancada hoje pelo monitor."_s);
  m_chart->setAccessibleDescription(m_line->text());
}

QString FiscalEntryDonutSummary::centreText() const {
  return m_centre->text();
}

QString FiscalEntryDonutSummary::line() const {
  return m_line->text();
}

QList<FiscalEntryDonutLegendItem*> FiscalEntryDonutSummary::legend() const {
  QList<FiscalEntryDonutLegendItem*> items;
  for (int i = 0; i < m_legend->count(); ++i)
    if (auto* item = qobject_cast<FiscalEntryDonutLegendItem*>(m_legend->itemAt(i)->widget()))
      items.append(item);
  return items;
}

bool FiscalEntryDonutSummary::chartBesideTexts() const {
  return m_row->isRow();
}

// The ring's options carry the theme's border colour, so they are made again along with the
// segment colours. This also replaces the empty colour the constructor gave the chart.
void FiscalEntryDonutSummary::recolour() {
  QList<DonutSegment> ring;
  for (const FiscalEntryDonutCount& segment : std::as_const(m_input.segments))
    if (segment.count > 0) ring.append({double(segment.count), toneColor(segment.tone, this)});
  m_chart->setOptions(DonutChartOptions::gappedRing(paletteAt(this).border));
  m_chart->setSegments(ring);
}

bool FiscalEntryDonutSummary::event(QEvent* event) {
  // The ring's colours are the theme's. A theme change walks every widget of the window, the
  // legend's among them, so it must leave them in place: the dots read their colours as they
  // paint.
  if (delmora::ThemeScope::rereadsTheme(*event)) recolour();
  return QWidget::event(event);
}
