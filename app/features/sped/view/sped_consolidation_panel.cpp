/*
 * Shows the result of the last consolidation as a progress ring with title and time stamp, next to
 * tiles with counts and the state of the service. The panel's render turns one input into figures
 * and colours and hands them down to the ring and tiles, which hold no data beyond what they
 * display. It keeps a copy of that input, because the colours handed down are fixed values: when
 * the theme is reread, the panel renders the copy again. The ring's track is the exception, as the
 * ring rereads that colour by itself.
 */
#include "app/features/sped/view/sped_consolidation_panel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "app/features/sped/model/sped_workspace_texts.h"
#include "app/helpers/date_text.h"
#include "app/theme/tone_colors.h"
#include "app/widgets/donut_chart.h"
#include "app/widgets/elided_text.h"
#include "app/widgets/plain_tool_tip.h"
#include "app/widgets/responsive_layouts.h"
#include "app/widgets/status_chip.h"
#include "app/widgets/surface_card.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;
using delmora::Theme;
using delmora::withOpacity;
namespace icon = delmora::icon;

namespace {

constexpr int kDonutSide = 82;
constexpr int kTileWidth = 136;
constexpr int kPanelSideBySideFrom = 900;

}  // namespace

SpedDonut::SpedDonut(QWidget* parent) : QWidget(parent) {
  setObjectName(u"spedDonut"_s);
  setFixedSize(kDonutSide, kDonutSide);
  // The ring starts with an invalid track colour, which applyTrack replaces at the end of the
  // constructor, once the chart exists.
  m_chart = new DonutChart(DonutChartOptions::progressRing(QColor()), this);
  m_chart->setGeometry(0, 0, kDonutSide, kDonutSide);
  // Created after the chart with the same parent and geometry, so the text lies on top of the
  // ring.
  m_centre = new ThemedLabel(
      QString(),
      [](const QWidget* w) {
        return TextLook{Theme::of(w).text.titleMedium.font(900), paletteAt(w).textPrimary};
      },
      this);
  m_centre->setAlignment(Qt::AlignCenter);
  m_centre->setGeometry(0, 0, kDonutSide, kDonutSide);
  applyTrack();
}

// Only the drawn share is limited: a progress of 1.2 fills the ring once, while the centre shows
// the text exactly as given.
void SpedDonut::render(double progress, const QColor& color, const QString& centre) {
  m_chart->setSegments({{std::clamp(progress, 0.0, 1.0), color}});
  m_centre->setText(centre);
  setAccessibleName(centre);
}

QString SpedDonut::centreText() const {
  return m_centre->text();
}

// The options carry a plain colour and not a look function, so they have to be set again whenever
// the theme changes.
void SpedDonut::applyTrack() {
  m_chart->setOptions(DonutChartOptions::progressRing(paletteAt(this).border));
}

bool SpedDonut::event(QEvent* event) {
  if (delmora::ThemeScope::rereadsTheme(*event)) applyTrack();
  return QWidget::event(event);
}

// The box, icon and value looks read m_color through this each time they are asked, so a new
// colour only has to be stored and the looks refreshed.
SpedMetricTile::SpedMetricTile(QString icon, QString label, QWidget* parent)
    : TintedBox(
          [this](const QWidget*) {
            return BoxLook{withOpacity(m_color, 0.08), withOpacity(m_color, 0.28), 8};
          },
          parent) {
  setFixedWidth(kTileWidth);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 8, 10, 8);
  row->setSpacing(8);
  m_icon = new ThemedIcon(std::move(icon), 18, [this](const QWidget*) { return m_color; });
  row->addWidget(m_icon, 0, Qt::AlignTop);
  m_lines = new QVBoxLayout;
  m_lines->setSpacing(0);
  m_value = new ThemedLabel(QString(), [this](const QWidget* w) {
    return TextLook{Theme::of(w).text.titleMedium.font(900), m_color};
  });
  m_value->setObjectName(u"spedTileValue"_s);
  m_lines->addWidget(m_value);
  m_label = new ElidedText([](const QWidget* w) {
    return TextLook{fontAt(Theme::of(w).text.bodySmall, 11, 400), paletteAt(w).textSecondary};
  });
  m_label->setText(label);
  m_lines->addWidget(m_label);
  row->addLayout(m_lines, 1);
  setAccessibleName(label);
}

// The colour must be stored before the three calls below it, since each of them leads back to a
// look that reads m_color. An unchanged colour skips them and only the text is set.
void SpedMetricTile::render(const QString& value, const QColor& color) {
  m_value->setText(value);
  if (color != m_color) {
    m_color = color;
    m_value->refreshLook();
    update();
    m_icon->update();
  }
  setAccessibleDescription(value);
}

QString SpedMetricTile::value() const {
  return m_value->text();
}

void SpedMetricTile::setIcon(const QString& icon) {
  m_icon->setName(icon);
}

void SpedMetricTile::setLabel(const QString& label) {
  m_label->setText(label);
}

// Each call appends one more line below the label. The tile owns it through its layout, and the
// caller keeps the reference only to set the text.
ElidedText& SpedMetricTile::addDetailLine() {
  auto* line = new ElidedText([](const QWidget* w) {
    return TextLook{fontAt(Theme::of(w).text.bodySmall, 10, 400), paletteAt(w).textSecondary};
  });
  m_lines->addWidget(line);
  return *line;
}

SpedHeartbeatTile::SpedHeartbeatTile(QWidget* parent)
    : SpedMetricTile(icon::cloudOffOutlined.toString(), u"Endpoint SPED"_s, parent) {
  setObjectName(u"spedHeartbeatTile"_s);
  // The base constructor has already built the column of lines, which this call needs.
  m_detail = &addDetailLine();
  m_detail->setObjectName(u"spedHeartbeatDetail"_s);
}

// Hides the base class's render instead of overriding it, hence the qualified call below. A
// missing heartbeat is passed on as it is to the text helpers, which derive the state, detail and
// tooltip from it.
void SpedHeartbeatTile::render(const std::optional<SpedHeartbeat>& heartbeat,
                               const QString& baseUrl) {
  const bool online = spedHeartbeatOnline(heartbeat);
  setIcon((online ? icon::cloudDoneOutlined : icon::cloudOffOutlined).toString());
  SpedMetricTile::render(online ? u"Online"_s : u"Offline"_s,
                         toneColor(online ? Tone::FixedBlue : Tone::Danger, this));
  m_detail->setText(spedHeartbeatDetail(heartbeat));
  m_toolTip = spedHeartbeatToolTip(heartbeat, baseUrl);
  // The leading :: is needed because the member plainToolTip hides the free function of the same
  // name. m_toolTip keeps the text as it was before that conversion.
  setToolTip(::plainToolTip(m_toolTip));
}

QString SpedHeartbeatTile::detail() const {
  return m_detail->text();
}

SpedConsolidationPanel::SpedConsolidationPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(u"spedConsolidationPanel"_s);
  auto* body = new QWidget;
  // The layout belongs to body and not to the panel, so the width that decides between row and
  // column is that of body, inside the card's margins.
  m_sides = new SwitchLayout(kPanelSideBySideFrom, 16, body);
  m_sides->setContentsMargins(0, 0, 0, 0);

  auto* summary = new QWidget;
  auto* summaryRow = new QHBoxLayout(summary);
  summaryRow->setContentsMargins(0, 0, 0, 0);
  summaryRow->setSpacing(16);
  m_donut = new SpedDonut;
  summaryRow->addWidget(m_donut, 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(4);
  m_title = new ThemedLabel(QString(), [](const QWidget* w) {
    return TextLook{Theme::of(w).text.titleMedium.font(900), paletteAt(w).textPrimary};
  });
  m_title->setObjectName(u"spedPanelTitle"_s);
  m_title->setWordWrap(true);
  texts->addWidget(m_title);
  m_subtitle = new ThemedLabel(QString(), [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodySmall.font(), paletteAt(w).textSecondary};
  });
  m_subtitle->setWordWrap(true);
  texts->addWidget(m_subtitle);
  m_consolidatedAt = new StatusChip(QString(), Tone::Secondary);
  m_consolidatedAt->setObjectName(u"spedConsolidatedAt"_s);
  texts->addWidget(m_consolidatedAt, 0, Qt::AlignLeft);
  summaryRow->addLayout(texts, 1);
  m_sides->addWidget(summary, 5);

  auto* tiles = new QWidget;
  auto* wrap = new WrapLayout(8, 8, tiles);
  // render fills these by index and metricTiles promises this order, so a tile inserted here
  // shifts the figures of those after it. The heartbeat tile stays out of the list because it
  // takes other input.
  m_tiles = {new SpedMetricTile(icon::storefrontOutlined.toString(), u"Filiais ativas"_s),
             new SpedMetricTile(icon::checkCircle.toString(), u"Blocos validos"_s),
             new SpedMetricTile(icon::warningRounded.toString(), u"Com criticas"_s),
             new SpedMetricTile(icon::reportProblemOutlined.toString(), u"Criticas"_s)};
  for (SpedMetricTile* tile : m_tiles) wrap->addWidget(tile);
  m_heartbeat = new SpedHeartbeatTile;
  wrap->addWidget(m_heartbeat);
  m_sides->addWidget(tiles, 7);

  SurfaceCard::fill(this).addWidget(body);
}

void SpedConsolidationPanel::render(const SpedConsolidationPanelInput& input) {
  // Stored first, because consolidatedAtText below reads m_input. On a theme change input refers
  // to m_input itself, so m_input must not be cleared before it is read.
  m_input = input;
  const AppDelmoraColors p = paletteAt(this);
  const SpedPanelFigures figures = SpedPanelFigures::of(input.consolidation, input.blocks);
  const QColor valid = toneColor(Tone::FixedBlue, this);
  const QColor critique = toneColor(Tone::FixedAmber, this);
  // One block with critiques is enough to turn the whole ring amber, even at a high percentage.
  const QColor ring = figures.withCritiques != 0 ? critique : valid;
  m_donut->render(figures.progress(), ring, figures.percentText());
  const bool consolidated = input.consolidation.has_value();
  m_title->setText(consolidated ? u"Ultima consolidacao"_s : u"Aguardando consolidacao"_s);
  m_subtitle->setText(consolidated ? u"Resumo retornado pelo motor SPED para o modulo atual."_s
                                   : u"Nenhum snapshot real foi retornado pelo motor ainda."_s);
  const bool stamped = consolidated && input.consolidation->consolidatedAt.has_value();
  // The visibility must be set before the label: consolidatedAtText returns an empty string while
  // the chip is hidden. A consolidation without a time keeps its title but shows no chip.
  m_consolidatedAt->setVisible(stamped);
  if (stamped) {
    m_consolidatedAt->setLabel(consolidatedAtText());
  }
  m_tiles[0]->render(QString::number(input.monitoredBranches), p.info);
  m_tiles[1]->render(QString::number(figures.valid), valid);
  m_tiles[2]->render(QString::number(figures.withCritiques), critique);
  // This tile turns blue at zero critiques, whereas the one before it stays amber even when its
  // count is zero.
  m_tiles[3]->render(QString::number(figures.critiques), figures.critiques != 0 ? critique : valid);
  m_heartbeat->render(input.heartbeat, input.spedBaseUrl);
}

bool SpedConsolidationPanel::event(QEvent* event) {
  // Before the first render there is no input to repeat, and the theme change needs no work here.
  if (delmora::ThemeScope::rereadsTheme(*event) && m_input) render(*m_input);
  return QWidget::event(event);
}

QString SpedConsolidationPanel::title() const {
  return m_title->text();
}

bool SpedConsolidationPanel::showsConsolidatedAt() const {
  // isHidden tells whether the chip itself was hidden, so the answer also holds while the panel is
  // not on screen yet; isVisible would be false then.
  return !m_consolidatedAt->isHidden();
}

QString SpedConsolidationPanel::consolidatedAtText() const {
  if (!showsConsolidatedAt()) return {};
  return u"Consolidado "_s + formatDateTimeShort(*m_input->consolidation->consolidatedAt);
}

bool SpedConsolidationPanel::isSideBySide() const {
  // Asks the layout what it would do at the current width, so the answer does not depend on a
  // layout pass having run.
  return m_sides->isRowAt(sidesWidth());
}

int SpedConsolidationPanel::sidesWidth() const {
  // From the widget it lays out: the layout's own rectangle is empty while a change waits.
  return m_sides->parentWidget()->width();
}
