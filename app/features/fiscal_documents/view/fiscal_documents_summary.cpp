/*
 * Shows the state of the fiscal engine in a card: a coloured title with a message, a pulse, a
 * small donut of document counts and, when there is a date, the last consultation. The constructor
 * builds the widgets and ends with an empty render; later renders store the overview and update
 * them in place. The stored overview is shared state: the look functions of the title and the
 * metric read it when they are evaluated, and the legend popup is built from it when opened.
 */
#include "app/features/fiscal_documents/view/fiscal_documents_summary.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "app/helpers/date_text.h"
#include "app/theme/tone_colors.h"
#include "app/widgets/clamped_text.h"
#include "app/widgets/donut_chart.h"
#include "app/widgets/pulse_trace.h"
#include "app/widgets/responsive_layouts.h"
#include "app/widgets/surface_card.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;
using delmora::withOpacity;

namespace {

enum class EngineState { Connected, Unavailable, Offline };

// A missing overview is a state of its own, not offline: offline needs an overview that says so.
// The title, the pulse and the tones follow from this one result.
EngineState engineState(const std::optional<FiscalDocumentsOverview>& overview) {
  if (!overview) return EngineState::Unavailable;
  return overview->engineOnline ? EngineState::Connected : EngineState::Offline;
}

Tone stateTone(EngineState state) {
  switch (state) {
    case EngineState::Connected:
      return Tone::Success;
    case EngineState::Unavailable:
      return Tone::Warning;
    case EngineState::Offline:
      return Tone::Danger;
  }
  // Reached by no named state; it gives a value outside the enum a tone, so the function returns
  // on every path.
  return Tone::Warning;
}

struct LegendEntry {
  QString label;
  qint64 count;
  QColor color;
  // True for the counts that are slices of the donut, which get a dot in the slice's colour; the
  // others get an info icon.
  bool segment;
};

// Without an overview the four entries stay, with zero counts, so the legend keeps its shape. The
// colours of the two segment entries repeat those in FiscalDocumentsDonut::setCounts and have to
// change together with them.
QList<LegendEntry> legendEntries(const std::optional<FiscalDocumentsOverview>& o) {
  return {
      {u"Sem A1"_s, o ? o->branchesMissingCertificate : 0, QColor(0xB4, 0x53, 0x09), false},
      {u"Documentos"_s, o ? o->documentsTotal : 0, QColor(0x08, 0x7C, 0x8D), false},
      {u"Pendentes"_s, o ? o->documentsPendingManifestation : 0, QColor(0xDC, 0x26, 0x26), true},
      {u"Manifestadas"_s, o ? o->documentsManifested : 0, QColor(0x4F, 0x46, 0xE5), true}};
}

// Captures which palette member to use, not its colour, so that each evaluation reads the theme of
// the widget it is given.
TextLookOf bold(int px, QColor AppDelmoraColors::*color) {
  return [px, color](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodyMedium.fontAt(px, 800), paletteAt(w).*color};
  };
}

TextLookOf small(QColor AppDelmoraColors::*color) {
  return [color](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodySmall.font(), paletteAt(w).*color};
  };
}

BoxLookOf infoTint() {
  return [](const QWidget* w) {
    const QColor info = paletteAt(w).info;
    return BoxLook{withOpacity(info, 0.08), withOpacity(info, 0.35), 10};
  };
}

}  // namespace

// The chart and the total share one grid cell, which puts the number in the middle of the ring.
// Above 60 px across the number is 16 px high, else 11: the card's donut of 40 gets 11, the
// legend's of 92 gets 16.
FiscalDocumentsDonut::FiscalDocumentsDonut(int diameter, QWidget* parent) : QWidget(parent) {
  setFixedSize(diameter, diameter);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  // The invalid colour is a placeholder until setCounts supplies the ring's colour from the
  // palette.
  m_chart = new DonutChart(DonutChartOptions::closedRing(QColor()));
  m_total = new ThemedLabel(u"0"_s, bold(diameter > 60 ? 16 : 11, &AppDelmoraColors::textPrimary));
  m_total->setAlignment(Qt::AlignCenter);
  grid->addWidget(m_chart, 0, 0);
  grid->addWidget(m_total, 0, 0, Qt::AlignCenter);
}

// The total is just the number in the centre and is not checked against the slices: 10, 3 and 2
// show 10 over slices of 3 and 2. The ring's border colour is read again at each call.
void FiscalDocumentsDonut::setCounts(qint64 total, qint64 pending, qint64 manifested) {
  m_chart->setOptions(DonutChartOptions::closedRing(paletteAt(this).border));
  m_chart->setSegments({{double(pending), QColor(0xDC, 0x26, 0x26)},
                        {double(manifested), QColor(0x4F, 0x46, 0xE5)}});
  m_total->setText(QString::number(total));
}

QString FiscalDocumentsDonut::totalText() const {
  return m_total->text();
}

FiscalDocumentsSummary::FiscalDocumentsSummary(int pulsePeriodMs, QWidget* parent)
    : QWidget(parent) {
  setObjectName(u"fiscalDocumentsSummary"_s);
  QVBoxLayout& card = SurfaceCard::fill(this);
  auto* holder = new QWidget;
  auto* wrap = new WrapLayout(16, 12, holder);
  wrap->setRowAlignment(Qt::AlignVCenter);
  card.addWidget(holder);

  auto* main = new QWidget;
  main->setFixedWidth(540);
  auto* row = new QHBoxLayout(main);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  m_pulse = new PulseTrace(pulsePeriodMs);
  m_pulse->setAccessibleName(u"Pulso do motor fiscal"_s);
  row->addWidget(m_pulse);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  // Asks titleColor() at each evaluation, so the colour follows the stored overview without a new
  // look function.
  m_title = new ThemedLabel({}, [this](const QWidget* w) {
    return TextLook{Theme::of(w).text.titleMedium.font(800), titleColor()};
  });
  m_title->setTextFormat(Qt::PlainText);
  m_message = new ClampedText(small(&AppDelmoraColors::textSecondary), 2);
  texts->addWidget(m_title);
  texts->addWidget(m_message);
  // The stretch gives the texts what the pulse and the map leave of the 540 px.
  row->addLayout(texts, 1);

  auto* map = new TintedBox(infoTint());
  map->setFixedHeight(58);
  auto* mapRow = new QHBoxLayout(map);
  mapRow->setContentsMargins(9, 6, 6, 6);
  mapRow->setSpacing(8);
  m_donut = new FiscalDocumentsDonut(40);
  mapRow->addWidget(m_donut);
  auto* mapTexts = new QVBoxLayout;
  mapTexts->setSpacing(0);
  mapTexts->addWidget(new ThemedLabel(u"Mapa"_s, bold(13, &AppDelmoraColors::textPrimary)));
  m_documents = new ThemedLabel(u"0 doc."_s, small(&AppDelmoraColors::textSecondary));
  m_documents->setTextFormat(Qt::PlainText);
  mapTexts->addWidget(m_documents);
  mapRow->addLayout(mapTexts);
  m_legendButton =
      new delmora::DActionButton(delmora::icon::legendToggle, u"Mostrar legenda do mapa"_s);
  m_legendButton->setObjectName(u"fiscalMapLegend"_s);
  m_legendButton->setAction([this] { openLegend(); });
  mapRow->addWidget(m_legendButton);
  row->addWidget(map);
  wrap->addWidget(main);

  // The tint is worked out from m_overview when the look is evaluated, so a render has to store
  // the new overview before it asks for a repaint.
  m_metric = new TintedBox([this](const QWidget* w) {
    const QColor c = toneColor(stateTone(engineState(m_overview)), w);
    return BoxLook{withOpacity(c, 0.10), withOpacity(c, 0.35), 10};
  });
  m_metric->setFixedWidth(164);
  auto* metric = new QVBoxLayout(m_metric);
  metric->setContentsMargins(12, 8, 12, 8);
  metric->setSpacing(2);
  m_metricValue = new ThemedLabel({}, [this](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodyMedium.font(800),
                    toneColor(stateTone(engineState(m_overview)), w)};
  });
  m_metricValue->setTextFormat(Qt::PlainText);
  metric->addWidget(m_metricValue);
  metric->addWidget(new ThemedLabel(u"Ultima consulta"_s, small(&AppDelmoraColors::textSecondary)));
  m_metric->hide();
  wrap->addWidget(m_metric);
  // Has to stay last, as render writes to nearly all the widgets made above. It leaves the card in
  // its unavailable state, with zero counts and no metric, until a first overview comes.
  render(std::nullopt, QString());
}

void FiscalDocumentsSummary::render(const std::optional<FiscalDocumentsOverview>& overview,
                                    const QString& message) {
  // Stored before anything else, since the refreshLook calls and the update below lead to looks
  // that read this member and not the parameter.
  m_overview = overview;
  const EngineState state = engineState(overview);
  m_title->setText(state == EngineState::Connected     ? u"Motor conectado"_s
                   : state == EngineState::Unavailable ? u"Monitor indisponivel"_s
                                                       : u"Motor offline"_s);
  m_title->refreshLook();
  m_message->setText(message);
  m_pulse->setOnline(state == EngineState::Connected);
  const qint64 total = overview ? overview->documentsTotal : 0;
  m_donut->setCounts(total, overview ? overview->documentsPendingManifestation : 0,
                     overview ? overview->documentsManifested : 0);
  m_documents->setText(QString::number(total) + u" doc."_s);
  const bool metric = overview && overview->lastDistributionAt;
  // Without a date the label keeps its former text and the box is hidden, so the value has to be
  // read together with metricShown().
  if (metric) m_metricValue->setText(formatDateTimeShort(*overview->lastDistributionAt));
  m_metricValue->refreshLook();
  m_metric->setVisible(metric);
  m_metric->update();
}

QString FiscalDocumentsSummary::title() const {
  return m_title->text();
}

QColor FiscalDocumentsSummary::titleColor() const {
  return toneColor(stateTone(engineState(m_overview)), this);
}

QString FiscalDocumentsSummary::message() const {
  return m_message->text();
}

QString FiscalDocumentsSummary::documentsText() const {
  return m_documents->text();
}

bool FiscalDocumentsSummary::metricShown() const {
  // isHidden() looks at the box's own flag, so this answers rightly even while the card itself is
  // not on screen, when isVisible() would be false.
  return !m_metric->isHidden();
}

QString FiscalDocumentsSummary::metricText() const {
  return m_metricValue->text();
}

// Builds the popup anew at each opening, so it shows the counts of that moment; a render while it
// is open does not change it.
void FiscalDocumentsSummary::openLegend() {
  // Removes the popup of the opening before, which stays alive after it closes. Its action and the
  // content widget go with it, as the menu is the action's parent and the action owns its default
  // widget.
  delete m_legend;
  m_legend = new QMenu(this);
  m_legend->setObjectName(u"fiscalMapLegendPopup"_s);
  auto* content = new QWidget;
  content->setFixedWidth(250);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(8);
  column->addWidget(new ThemedLabel(u"Legenda"_s, bold(14, &AppDelmoraColors::textPrimary)));
  auto* donut = new FiscalDocumentsDonut(92);
  column->addWidget(donut, 0, Qt::AlignHCenter);
  const QList<LegendEntry> entries = legendEntries(m_overview);
  for (const LegendEntry& entry : entries) {
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    if (entry.segment) {
      auto* dot = new TintedBox([c = entry.color](const QWidget*) { return BoxLook{c, c, 5}; });
      dot->setFixedSize(10, 10);
      line->addWidget(dot);
    } else {
      line->addWidget(new ThemedIcon(delmora::icon::infoOutline.toString(), 14,
                                     [c = entry.color](const QWidget*) { return c; }));
    }
    auto* label = new ThemedLabel(entry.label, small(&AppDelmoraColors::textPrimary));
    line->addWidget(label, 1);
    line->addWidget(
        new ThemedLabel(QString::number(entry.count), bold(12, &AppDelmoraColors::textPrimary)));
    column->addLayout(line);
  }
  auto* action = new QWidgetAction(m_legend);
  action->setDefaultWidget(content);
  // The legend is just for reading: a disabled action cannot be triggered by a click or a key.
  action->setEnabled(false);
  m_legend->addAction(action);
  // Filled once the content sits in the menu, as setCounts reads the ring's colour through the
  // donut widget.
  donut->setCounts(m_overview ? m_overview->documentsTotal : 0,
                   m_overview ? m_overview->documentsPendingManifestation : 0,
                   m_overview ? m_overview->documentsManifested : 0);
  // popup() returns at once, without waiting for the menu to close, so the menu must live on as a
  // member. It opens 4 px below the button, aligned with its left edge: for a button 32 px high,
  // at y 36 from its top.
  m_legend->popup(m_legendButton->mapToGlobal(QPoint(0, m_legendButton->height() + 4)));
}
