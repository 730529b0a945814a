/*
 * Builds each part of the SPED workspace on its own, hands it plain values through render and
 * reads back what it shows: texts, colours, ring geometry, tool tips, accessibility state. No
 * service is involved, so apart from showing the window and sending layout events there is nothing
 * to wait for. Small helpers build the input values, and layOutWorkspace fixes a width before any
 * geometry is read. Many tests render the same widget several times, which also checks that a
 * later render replaces what the earlier one left.
 */
#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include "app/features/sped/model/sped_critique_texts.h"
#include "app/features/sped/view/sped_apuracao_guide.h"
#include "app/features/sped/view/sped_block_icon.h"
#include "app/features/sped/view/sped_block_index.h"
#include "app/features/sped/view/sped_consolidation_panel.h"
#include "app/features/sped/view/sped_critiques_panel.h"
#include "app/features/sped/view/sped_module_header.h"
#include "app/theme/tone_colors.h"
#include "app/widgets/donut_chart.h"
#include "app/widgets/status_chip.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/icons/icons.h"
#include "gallery/src/selection/delmora_selection.h"
#include "tests/gui/column_window.h"
#include "tests/gui/shown_tool_tip.h"

// The SPED workspace's parts drawn offscreen from the values they are given: the critiques and
// the apuracao guide, the consolidation panel with its donut and tiles, the header and the index
// tiles, each at its breakpoints.

using namespace Qt::StringLiterals;

namespace {

// Only the texts are set. Roots, loading and canExport keep their defaults, and a test changes
// those it is about.
SpedModuleHeaderInput headerInput() {
  SpedModuleHeaderInput input;
  input.title = u"SPED ICMS/IPI"_s;
  input.subtitle = u"Arquivo fiscal."_s;
  return input;
}

// Written as numbers instead of being read from the theme, so a change to the tones makes these
// tests fail.
const QColor kBlue(0x0B, 0x7F, 0xA4), kAmber(0xC7, 0x78, 0x00), kRed(0xD4, 0x47, 0x3C);

// Filled by position: id, severity, message, then the advice that the panel shows after "Como
// resolver:".
SpedCritique critique(QString severity, QString message = u"Revise o registro."_s) {
  return {u"id"_s, std::move(severity), std::move(message), u"Corrija no ERP."_s};
}

// Without critiques the block counts as valid. Without a count the record number is unknown, which
// the index tile shows as 0.
SpedBlock block(QString code, QList<SpedCritique> critiques = {},
                std::optional<qint64> count = std::nullopt) {
  SpedBlock b;
  b.code = std::move(code);
  b.name = u"Bloco de teste"_s;
  b.critiques = std::move(critiques);
  b.recordCount = count;
  return b;
}

// Lays `widget` out at `width` and settles its layouts, nested ones included.
void layOutWorkspace(QWidget& widget, int width) {
  widget.setFixedWidth(width);
  widget.adjustSize();
  // Handling one layout request can post another for a nested or enclosing layout, so a single
  // pass may leave stale geometry. Only layout requests are sent, to all receivers; other posted
  // events stay queued.
  for (int pass = 0; pass < 4; ++pass)
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

}  // namespace

TEST(SpedLook, CritiqueColoursFollowTheSeverity) {
  // The severity is matched in English and Portuguese whatever its case. Anything else falls back
  // to blue, "critical" and the empty string included, so an unknown word never reads as an error.
  const std::pair<QString, QColor> cases[] = {
      {u"error"_s, kRed}, {u"ERRO"_s, kRed},      {u"Warning"_s, kAmber}, {u"aviso"_s, kAmber},
      {u"info"_s, kBlue}, {u"critical"_s, kBlue}, {QString(), kBlue}};
  for (const auto& [severity, color] : cases)
    EXPECT_EQ(toneColor(critiqueSeverityTone(severity), nullptr), color) << severity.toStdString();
  // E and M share an icon, "0000" gets the opening flag, and a code without an icon of its own,
  // such as Z, gets the tree.
  EXPECT_EQ(blockIcon(u"E"_s), blockIcon(u"M"_s));
  EXPECT_EQ(blockIcon(u"0000"_s), delmora::icon::flagOutlined.toString());
  EXPECT_EQ(blockIcon(u"Z"_s), delmora::icon::accountTreeOutlined.toString());
}

// A name without a bundled resource gives an empty path, and the failure then prints that name.
TEST(SpedIcons, EachIsBundled) {
  for (QStringView name :
       {delmora::icon::flagOutlined, delmora::icon::roomServiceOutlined,
        delmora::icon::requestQuoteOutlined, delmora::icon::localShippingOutlined,
        delmora::icon::calculateOutlined, delmora::icon::precisionManufacturingOutlined,
        delmora::icon::warehouseOutlined, delmora::icon::factoryOutlined,
        delmora::icon::accountBalanceOutlined, delmora::icon::cloudDoneOutlined,
        delmora::icon::cloudOffOutlined, delmora::icon::restoreRounded})
    EXPECT_FALSE(delmora::Icons::resourcePath(name).isEmpty()) << name.toString().toStdString();
}

// One panel goes through three states: no critique shows the valid line, warnings alone give
// "Avisos", and a single error among warnings turns the heading into "Criticas". The box count
// stays at 2 over the last two renders, so old boxes are not kept.
TEST(SpedCritiquesPanelView, HeadingFollowsWhetherAnyCritiqueBlocks) {
  ColumnWindow window;
  auto* panel = window.add(new SpedCritiquesPanel);
  window.show();

  panel->render(block(u"C"_s));
  EXPECT_TRUE(panel->showsValidLine());
  EXPECT_TRUE(panel->boxes().isEmpty());

  panel->render(block(u"C"_s, {critique(u"aviso"_s), critique(u"warning"_s)}));
  EXPECT_FALSE(panel->showsValidLine());
  EXPECT_EQ(panel->heading(), u"Avisos"_s);
  EXPECT_EQ(panel->boxes().size(), 2);

  const QString markup = u"<b>Campo</b> <a href='x'>VL_DOC</a> invalido"_s;
  panel->render(block(u"C"_s, {critique(u"aviso"_s), critique(u"ERRO"_s, markup)}));
  EXPECT_EQ(panel->heading(), u"Criticas"_s);
  ASSERT_EQ(panel->boxes().size(), 2);
  // Boxes follow the order of the critiques, so index 1 is the error. Its message holds a link and
  // bold tags, which must show as typed and not become clickable.
  auto* message = panel->boxes()[1]->findChild<QLabel*>(u"spedCritiqueMessage"_s);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text(), markup);
  EXPECT_EQ(message->textFormat(), Qt::PlainText);
  auto* fix = panel->boxes()[1]->findChild<QLabel*>(u"spedCritiqueFix"_s);
  EXPECT_EQ(fix->text(), u"Como resolver: Corrija no ERP."_s);
  auto* chip = panel->boxes()[1]->findChild<StatusChip*>();
  ASSERT_NE(chip, nullptr);
  // The chip shows a label of its own, not the severity as received: "ERRO" becomes "Erro".
  EXPECT_EQ(chip->label(), u"Erro"_s);
  EXPECT_EQ(chip->color(), kRed);
}

TEST(SpedApuracaoGuideView, ThePictureStandsBesideTheTextsFrom760Inside) {
  ColumnWindow window;
  auto* guide = window.add(new SpedIcmsApuracaoGuide);
  window.widget.resize(1200, 800);
  window.show();
  // The box's padding of 14 on either side.
  layOutWorkspace(*guide, 759 + 28);
  EXPECT_FALSE(guide->picturesBeside());
  EXPECT_EQ(guide->picture().x(), 0);
  // One pixel more inside the padding and the picture moves from the left edge to the right of the
  // texts.
  layOutWorkspace(*guide, 760 + 28);
  EXPECT_TRUE(guide->picturesBeside());
  EXPECT_EQ(guide->picture().width(), 360);
  // QRect::right() is the last column inside the rectangle, left + width - 1. A picture 360 wide
  // that ends at 759 starts at 400 and so touches the right edge of the 760 inside.
  EXPECT_EQ(guide->picture().geometry().right(), 759);
}

TEST(SpedConsolidationPanelView, FiguresRingAndTilesForEachKindOfSnapshot) {
  ColumnWindow window;
  auto* panel = window.add(new SpedConsolidationPanel);
  window.widget.resize(1200, 600);
  window.show();
  // The tiles stand in a fixed order: the number passed first to render, valid blocks, blocks with
  // critiques, total critiques.
  const auto figures = [&] {
    QStringList values;
    for (const SpedMetricTile* tile : panel->metricTiles()) values << tile->value();
    return values;
  };
  // Works out the ring from the chart's present segments instead of reading pixels, so it has to
  // be called again after each render. Arc 0 is the track; arc 1, if there is one, is the
  // progress.
  const auto arcs = [&] {
    const DonutChart& chart = panel->donut().chart();
    return donutRing(chart.segments(), chart.options(), QSizeF(82, 82)).arcs;
  };

  // A consolidation of no blocks: "-", only the track, its other counters as they are.
  SpedConsolidation empty;
  empty.validBlocks = 2;
  empty.critiqueBlocks = 1;
  empty.totalCritiques = 3;
  empty.consolidatedAt = QDateTime(QDate(2025, 3, 5), QTime(13, 40));
  panel->render({2, empty, {}, std::nullopt, u"http://127.0.0.1:5045"_s});
  EXPECT_EQ(panel->donut().centreText(), u"-"_s);
  EXPECT_EQ(arcs().size(), 1);
  EXPECT_EQ(figures(), (QStringList{u"2"_s, u"2"_s, u"1"_s, u"3"_s}));
  EXPECT_EQ(panel->title(), u"Ultima consolidacao"_s);
  EXPECT_TRUE(panel->showsConsolidatedAt());
  EXPECT_EQ(panel->consolidatedAtText(), u"Consolidado 05/03/2025 13:40"_s);

  // Counted over four blocks, one blocking: 75 % in the critique colour.
  const QList<SpedBlock> four{block(u"0"_s), block(u"C"_s, {critique(u"error"_s)}),
                              block(u"D"_s, {critique(u"aviso"_s)}), block(u"E"_s)};
  // With no consolidation the panel counts the blocks itself. Only C has an error, so 3 of 4 are
  // valid, 75%. D's warning neither makes it invalid nor adds to the total, which stays at 1
  // although two critiques are given.
  panel->render({2, std::nullopt, four, std::nullopt, u"http://127.0.0.1:5045"_s});
  EXPECT_EQ(panel->donut().centreText(), u"75%"_s);
  EXPECT_EQ(figures(), (QStringList{u"2"_s, u"3"_s, u"1"_s, u"1"_s}));
  EXPECT_EQ(panel->title(), u"Aguardando consolidacao"_s);
  EXPECT_FALSE(panel->showsConsolidatedAt());
  ASSERT_EQ(arcs().size(), 2);
  // One blocking block is enough to turn both the ring and the critiques tile amber.
  EXPECT_EQ(arcs()[1].color, kAmber);
  EXPECT_EQ(panel->metricTiles()[3]->color(), kAmber);

  // More valid blocks than blocks: a full ring, the figure above 100.
  SpedConsolidation over;
  over.totalBlocks = 4;
  over.validBlocks = 6;
  // 6 of 4 is 1.5, so the text reads 150% while the sweep stops at a full turn. The critique
  // counters were left unset, hence blue.
  panel->render({2, over, {}, std::nullopt, u"http://127.0.0.1:5045"_s});
  EXPECT_EQ(panel->donut().centreText(), u"150%"_s);
  ASSERT_EQ(arcs().size(), 2);
  EXPECT_DOUBLE_EQ(arcs()[1].sweepDegrees, 360);
  EXPECT_EQ(arcs()[1].color, kBlue);
  EXPECT_EQ(panel->metricTiles()[3]->color(), kBlue);
}

TEST(SpedConsolidationPanelView, TheRingIsTheSharedDonutsProgressPreset) {
  ColumnWindow window;
  auto* donut = window.add(new SpedDonut);
  window.show();
  const QColor border = paletteAt(donut).border;
  struct Case {
    double progress;
    QList<double> sweeps;  // after the track
  };
  // The progress is clamped to 0..1 before it becomes degrees: 0.75 * 360 = 270, 1.4 is cut to
  // 360, and -0.2 gives no arc, just like 0.
  const Case cases[] = {{0, {}}, {0.75, {270}}, {1.4, {360}}, {-0.2, {}}};
  for (const Case& c : cases) {
    donut->render(c.progress, kBlue, QString());
    const DonutRing ring =
        donutRing(donut->chart().segments(), donut->chart().options(), QSizeF(82, 82));
    // Stroke 0.15 of the width, the ring inset by half of it.
    EXPECT_DOUBLE_EQ(ring.stroke, 0.15 * 82) << c.progress;
    // For a width of 82 the stroke is 12.3 and the diameter 69.7: half a stroke, 6.15, is taken
    // off each side so that the outer edge stays within the box.
    EXPECT_DOUBLE_EQ(ring.diameter, 82 - 0.15 * 82) << c.progress;
    // An assertion that stops the test, since the arcs are indexed below. For the two cases
    // without a sweep the inner loop does not run and the track alone is checked.
    ASSERT_EQ(ring.arcs.size(), 1 + c.sweeps.size()) << c.progress;
    EXPECT_EQ(ring.arcs[0].color, border);
    EXPECT_DOUBLE_EQ(ring.arcs[0].opacity, 0.65);
    EXPECT_DOUBLE_EQ(ring.arcs[0].sweepDegrees, 360);
    for (qsizetype i = 0; i < c.sweeps.size(); ++i) {
      const DonutArc& arc = ring.arcs[i + 1];
      EXPECT_DOUBLE_EQ(arc.startDegrees, 0) << c.progress;
      EXPECT_NEAR(arc.sweepDegrees, c.sweeps[i], 1e-9) << c.progress;
      EXPECT_EQ(arc.cap, Qt::RoundCap);
      EXPECT_EQ(arc.color, kBlue);
    }
  }
}

TEST(SpedConsolidationPanelView, TheHeartbeatTileOnlineAndOffline) {
  ColumnWindow window;
  auto* panel = window.add(new SpedConsolidationPanel);
  window.widget.resize(1200, 600);
  window.show();
  // Taken once and read after every render: the panel updates this tile in place, it does not
  // build a new one.
  const SpedHeartbeatTile& tile = panel->heartbeatTile();
  SpedHeartbeat online;
  online.online = true;
  online.service = u"tolvara-sped-engine"_s;
  // duration_cast cuts towards zero, so 12900 microseconds become 12 ms, not 13, and the tile
  // shows "12ms".
  online.latency =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::microseconds(12900));
  panel->render({1, std::nullopt, {}, online, u"http://127.0.0.1:5045"_s});
  EXPECT_EQ(tile.value(), u"Online"_s);
  EXPECT_EQ(tile.detail(), u"12ms"_s);
  EXPECT_EQ(tile.color(), kBlue);
  EXPECT_EQ(shownToolTip(tile),
            u"tolvara-sped-engine respondeu em http://127.0.0.1:5045/health."_s);
  // Until now the heartbeat had no time and the detail was the latency alone. With one, the time
  // of day follows after a slash, padded to two digits and without the date.
  online.generatedAt = QDateTime(QDate(2025, 3, 5), QTime(14, 7, 3));
  panel->render({1, std::nullopt, {}, online, u"http://127.0.0.1:5045"_s});
  EXPECT_EQ(tile.detail(), u"12ms / 14:07:03"_s);

  // Offline, the reason takes the place of latency and time. It is passed with tags in it and must
  // come out unchanged. The tool tip still names the service, though this heartbeat was given only
  // a reason.
  panel->render({1,
                 std::nullopt,
                 {},
                 SpedHeartbeat::offline(u"<i>Tempo esgotado</i>"_s),
                 u"http://127.0.0.1:5045"_s});
  EXPECT_EQ(tile.value(), u"Offline"_s);
  EXPECT_EQ(tile.detail(), u"<i>Tempo esgotado</i>"_s);
  EXPECT_EQ(tile.color(), paletteAt(&tile).danger);
  EXPECT_EQ(shownToolTip(tile),
            u"tolvara-sped-engine nao respondeu corretamente em http://127.0.0.1:5045/health."_s);
}

TEST(SpedBreakpoints, EachPartGoesSideBySideAtItsWidth) {
  ColumnWindow window;
  auto* panel = window.add(new SpedConsolidationPanel);
  auto* header = window.add(new SpedModuleHeader({}));
  window.widget.resize(1400, 900);
  window.show();
  panel->render({1, std::nullopt, {block(u"0"_s)}, std::nullopt, u"http://x"_s});
  header->render(headerInput());
  // Each card's padding, measured once: the layouts see the width inside it.
  layOutWorkspace(*panel, 1200);
  layOutWorkspace(*header, 1200);
  // The breakpoints apply to the width inside the card, while only the outer width can be set. The
  // difference is taken once and added to each width tried, and the checks on sidesWidth confirm
  // that the sum comes out exactly.
  const int panelPad = panel->width() - panel->sidesWidth();
  const int headerPad = header->width() - header->sidesWidth();
  for (const auto& [width, beside] : {std::pair{899, false}, {900, true}}) {
    layOutWorkspace(*panel, width + panelPad);
    EXPECT_EQ(panel->sidesWidth(), width);
    EXPECT_EQ(panel->isSideBySide(), beside) << width;
  }
  // The header needs more room than the panel: it is still stacked at 939 and goes side by side at
  // 940.
  for (const auto& [width, beside] : {std::pair{939, false}, {940, true}}) {
    layOutWorkspace(*header, width + headerPad);
    EXPECT_EQ(header->sidesWidth(), width);
    EXPECT_EQ(header->isSideBySide(), beside) << width;
  }
}

TEST(SpedModuleHeaderView, ControlsFollowTheRootsAndWhatCanRun) {
  ColumnWindow window;
  SpedModuleHeaderActions actions;
  // Both actions end at once. They are supplied so that the buttons being disabled further down
  // comes from the input and not from a missing action.
  actions.exportTxt = []() -> QCoro::Task<> { co_return; };
  actions.consolidate = []() -> QCoro::Task<> { co_return; };
  auto* header = window.add(new SpedModuleHeader(std::move(actions)));
  window.widget.resize(1200, 400);
  window.show();
  SpedModuleHeaderInput input = headerInput();
  // With no roots there is nothing to choose from, so the selector hides, whereas the four buttons
  // stay visible whether or not they can run.
  header->render(input);
  EXPECT_FALSE(header->rootSelector().isVisible());
  for (delmora::DButton* button : {&header->guideButton(), &header->refreshButton(),
                                   &header->consolidateButton(), &header->exportButton()})
    EXPECT_TRUE(button->isVisible());
  // Disabled with their actions at hand, both show and read so: no primary fill, disabled, out
  // of the focus chain.
  const QColor primary = delmora::Theme::of(header).colors.primary;
  for (delmora::DButton* button : {&header->consolidateButton(), &header->exportButton()}) {
    EXPECT_FALSE(button->isEnabled()) << button->label().toStdString();
    EXPECT_NE(button->background(), primary) << button->label().toStdString();
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(button)->state().disabled)
        << button->label().toStdString();
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << button->label().toStdString();
  }
  EXPECT_EQ(header->exportButton().toolTip(),
            u"Disponivel quando SPED ICMS/IPI e EFD Contribuicoes estiverem 100%."_s);
  EXPECT_EQ(header->guideButton().toolTip(),
            u"Abre a area oficial do SPED para consulta do guia tecnico."_s);

  // One root is enough to show the selector. Loading locks the selector and the refresh, but not
  // the export, which follows canExport.
  input.roots = {{u"12345678"_s, u"Tolvara Comercio"_s}};
  input.loading = true;
  input.canExport = true;
  header->render(input);
  EXPECT_TRUE(header->rootSelector().isVisible());
  EXPECT_FALSE(header->rootSelector().fieldEnabled());
  EXPECT_FALSE(header->refreshButton().isEnabled());
  EXPECT_TRUE(header->refreshButton().loading());
  EXPECT_TRUE(header->exportButton().isEnabled());
  EXPECT_EQ(header->exportButton().background(), primary);
  EXPECT_FALSE(QAccessible::queryAccessibleInterface(&header->exportButton())->state().disabled);
  // Busy refreshing, the refresh keeps its look.
  EXPECT_FALSE(header->refreshButton().inactive());
  EXPECT_EQ(header->exportButton().toolTip(),
            u"Exporta ICMS/IPI e Contribuicoes em TXT para uma pasta escolhida."_s);
  // Under the title the selector takes the whole width, beside it 300.
  layOutWorkspace(*header, 700);
  // 700 is below the breakpoint of 940, so the header is stacked; 1300 leaves enough inside the
  // padding to stand side by side.
  EXPECT_FALSE(header->isSideBySide());
  EXPECT_EQ(header->rootSelector().width(), header->sidesWidth());
  layOutWorkspace(*header, 1300);
  EXPECT_EQ(header->rootSelector().width(), 300);
}

TEST(SpedBlockIndexView, TilesShowStatusColourCountAndSelection) {
  ColumnWindow window;
  QStringList chosen;
  // The callback records each chosen code in order, so the list shows both which tile was used and
  // how often.
  auto* index = window.add(new SpedBlockIndex([&](QString code) { chosen << code; }));
  window.widget.resize(400, 800);
  window.show();
  index->render({block(u"C"_s, {critique(u"error"_s), critique(u"aviso"_s)}),
                 block(u"D"_s, {critique(u"aviso"_s), critique(u"warning"_s)}), block(u"H"_s)},
                u"D"_s);
  const QList<SpedBlockIndexTile*> tiles = index->tiles();
  ASSERT_EQ(tiles.size(), 3);
  // The tile counts by the worst kind it holds. C has an error and a warning, yet reads "1
  // critica(s)" because only errors count there. D has warnings alone, so it counts those but
  // keeps the blue check. H has neither and falls back to its record count.
  EXPECT_EQ(tiles[0]->statusColor(), kAmber);
  EXPECT_EQ(tiles[0]->countLine(), u"1 critica(s)"_s);
  EXPECT_EQ(tiles[0]->iconName(), delmora::icon::warningRounded.toString());
  EXPECT_EQ(tiles[1]->statusColor(), kBlue);
  EXPECT_EQ(tiles[1]->countLine(), u"2 aviso(s)"_s);
  EXPECT_EQ(tiles[1]->iconName(), delmora::icon::checkCircle.toString());
  EXPECT_EQ(tiles[2]->countLine(), u"0 registro(s)"_s);
  EXPECT_EQ(tiles[0]->titleText(), u"C - Bloco de teste"_s);
  EXPECT_FALSE(tiles[0]->selected());
  EXPECT_TRUE(tiles[1]->selected());

  // A click and the space key both choose. Choosing only reports the code: the mark stays on D, as
  // the accessibility checks below show, until the owner renders again with another selection.
  QTest::mouseClick(tiles[2], Qt::LeftButton, {}, QPoint(30, 20));
  tiles[0]->setFocus();
  QTest::keyClick(tiles[0], Qt::Key_Space);
  EXPECT_EQ(chosen, (QStringList{u"H"_s, u"C"_s}));

  // A reader hears which block is shown, and its press chooses a block as a click does.
  QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(tiles[1]);
  EXPECT_TRUE(shown->state().selectable);
  EXPECT_TRUE(shown->state().selected);
  EXPECT_FALSE(QAccessible::queryAccessibleInterface(tiles[2])->state().selected);
  // Assistive tools find exactly these two actions on a tile, press first.
  QAccessibleActionInterface* press =
      QAccessible::queryAccessibleInterface(tiles[2])->actionInterface();
  EXPECT_EQ(press->actionNames(), (QStringList{QAccessibleActionInterface::pressAction(),
                                               QAccessibleActionInterface::setFocusAction()}));
  press->doAction(QAccessibleActionInterface::pressAction());
  // H is reported a second time: the index passes on every press and does not drop repeats.
  EXPECT_EQ(chosen, (QStringList{u"H"_s, u"C"_s, u"H"_s}));
}
