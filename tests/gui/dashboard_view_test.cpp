/*
 * Tests put branch lists, diagnostics replies and lock replies into the state a DashboardView was
 * built over, then read texts, dots, tiles and cards back from its panels. Changes made to an open
 * view go inside renderedAfter, whose result is asserted before the panels are read. Tests that
 * need a long page fill the data first, open the view second and then wait for the scroll range to
 * grow. The geometry test resizes the window instead, and the last two tests send keys to
 * whichever widget holds the focus.
 */
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <functional>
#include <set>

#include "app/features/dashboard/view/branch_diagnostic_panel.h"
#include "app/features/dashboard/view/branch_health_panel.h"
#include "app/features/dashboard/view/dashboard_banners.h"
#include "app/features/dashboard/view/dashboard_cards.h"
#include "app/features/dashboard/view/dashboard_view.h"
#include "app/widgets/clamped_text.h"
#include "app/widgets/responsive_layouts.h"
#include "app/widgets/section_title.h"
#include "app/widgets/status_chip.h"
#include "gallery/src/icons/icon_names.h"
#include "tests/gui/monitor_views_fixture.h"

// The dashboard over the live branches, diagnostics and lock: what each section shows, its
// thresholds and widths, and renders in place that keep the page where the operator left it.

using namespace Qt::StringLiterals;

namespace {

// No zone is given, so this is local time. The replies below carry Z or -03:00, and 16:55Z is
// twelve minutes before 14:07 only where local time is UTC-3.
const QDateTime kDashboardNow(QDate(2025, 3, 5), QTime(14, 7));

// Health is set apart from the two counts, so a case can pair a healthy branch with any backlog
// and show which of them moves a dot or the banner. Name and token alias follow the id; the legal
// name and the CNPJ are the same for each branch built here.
BranchConfig branch(const QString& id, HealthState health, qint64 documents = 0, qint64 items = 0) {
  BranchConfig b;
  b.id = id;
  b.name = u"Filial "_s + id;
  b.legalName = u"Delmora Comercio de Alimentos Ltda"_s;
  b.cnpj = u"12345678000195"_s;
  b.tokenAlias = u"chave-"_s + id;
  b.enabled = true;
  b.health = health;
  b.pendingDocuments = documents;
  b.pendingDivergences = items;
  b.lastSync = kDashboardNow.addSecs(-12 * 60);
  return b;
}

// `count` diagnostics "1".."count": healthy, attention and stopped in turn.
nlohmann::ordered_json diagnostics(int count) {
  auto list = nlohmann::ordered_json::array();
  // The third status is deliberately unknown to the view, and the tile for it is expected to read
  // as Stopped. The index (i - 1) % 3 gives 1 healthy, 2 attention, 3 mystery, 4 healthy again, so
  // 15 entries hold five of each and 2 entries hold one healthy and one attention.
  const char* statuses[] = {"healthy", "attention", "mystery"};
  for (int i = 1; i <= count; ++i)
    list.push_back({{"branchId", std::to_string(i)},
                    {"branchName", "Filial " + std::to_string(i)},
                    {"status", statuses[(i - 1) % 3]},
                    {"summary", "Tudo certo na filial " + std::to_string(i)}});
  return list;
}

// A missing label gives a null string, so an expectation of non-empty text fails instead of
// dereferencing null. An expected empty text could not tell a missing label from an empty one,
// because Qt compares null and empty strings as equal.
QString labelText(const QWidget& widget, const char16_t* name) {
  const auto* label = widget.findChild<QLabel*>(QString::fromUtf16(name));
  return label ? label->text() : QString();
}

// The column count a grid laid its visible items out in: how many stand in its first row.
int columnsIn(const QLayout& grid) {
  // The top of the first visible item sets the row, and -1 means none has been met yet. Items with
  // tops 0, 0, 80, 80 count as 2 columns; a grid with nothing visible gives 0.
  int firstRowTop = -1, columns = 0;
  for (int i = 0; i < grid.count(); ++i) {
    const QWidget* item = grid.itemAt(i)->widget();
    // Spacers and nested layouts have no widget, and a hidden item takes no place in the row, so
    // neither may set the first row or be counted.
    if (!item || item->isHidden()) continue;
    if (firstRowTop < 0) firstRowTop = item->geometry().top();
    if (item->geometry().top() == firstRowTop) ++columns;
  }
  return columns;
}

// A grid of the page read where it stands: its width, the items in its first row, the first
// one's width.
struct GridReading {
  // These are functions and not numbers because one reading is taken again after each resize;
  // stored values would go stale at once.
  std::function<int()> width, columns, firstWidth;
};

// The lambdas hold the grid by reference, so the view that owns it must outlive the reading. The
// first width needs a widget at index 0, hidden or not.
GridReading readingOf(const QLayout& grid) {
  return {[&grid] { return grid.geometry().width(); }, [&grid] { return columnsIn(grid); },
          [&grid] { return grid.itemAt(0)->widget()->width(); }};
}

// A list of cards, each card where `rectOf` says it stands.
template <class Panel>
GridReading readingOf(const Panel& panel, QRect (Panel::*rectOf)(int) const) {
  // The panel is held by reference while the member pointer is copied, as it is a parameter that
  // ends with this call.
  return {[&panel] { return panel.list().width(); },
          [&panel, rectOf] {
            // Cards are rows of a model and not widgets, so the columns are counted by comparing
            // each card's top with that of card 0. An empty model gives 0 columns.
            int columns = 0;
            for (int row = 0; row < panel.list().model()->rowCount(); ++row)
              if ((panel.*rectOf)(row).top() == (panel.*rectOf)(0).top()) ++columns;
            return columns;
          },
          [&panel, rectOf] { return (panel.*rectOf)(0).width(); }};
}

}  // namespace

// Holds the one view a test works on. Either open() or openLong() has to run before the body uses
// `view`, and data set before that call is already there when the view is built.
class DashboardViewTest : public MonitorViewsTest {
 protected:
  DashboardView* open(QSize size = {1400, 900}) {
    view = show(new DashboardView(app.context, branches, activity), size);
    return view;
  }
  // 300 branches and 15 diagnostics on a page much longer than the window, the window active
  // so the focus can move.
  void openLong() {
    // The remainders vary the backlog from card to card: branch 45 gets 45 % 40 = 5 documents and
    // 45 % 9 = 0 items.
    QList<BranchConfig> many;
    for (int i = 1; i <= 300; ++i)
      many << branch(QString::number(i), HealthState::Attention, i % 40, i % 9);
    branches.replace(many);
    setDiagnostics(diagnostics(15));
    open({1300, 700});
    window.activateWindow();
    // A fatal assertion only leaves this helper, not the test that called it, so callers wrap
    // openLong() in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QScrollBar& scroll = *view->scrollArea().verticalScrollBar();
    // The page reaches its full height only as events are processed, so the wait polls the scroll
    // range for up to five seconds; going on earlier would let keys and scroll positions meet a
    // page still growing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scroll.maximum() > 10000; }, 5000));
  }
  DashboardView* view = nullptr;
};

TEST_F(DashboardViewTest, BeforeAnyLoadItShowsZerosEmptyStatesAndTheFirstLockMessage) {
  open();
  EXPECT_FALSE(view->ownerSummary().inAttention());
  EXPECT_EQ(view->ownerSummary().title(), u"A integracao fiscal esta em dia."_s);
  EXPECT_EQ(view->ownerSummary().line(),
            u"0 documentos na fila, 0 itens para olhar e 0 filial com atenção."_s);
  EXPECT_EQ(view->ownerSummary().icon().name(), delmora::icon::check.toString());

  const BrivexLockPanel& lock = view->lockPanel();
  EXPECT_EQ(lock.title(), u"Comunicacao Brivex livre"_s);
  EXPECT_EQ(lock.line(), u"Status do lock ainda nao carregado."_s);
  // Before the first reply the main line says that no status was loaded, so the free-for-routines
  // text stands in the third line. Once a free lock without a message is loaded, that text moves
  // up to the main line and the third one is hidden.
  EXPECT_TRUE(lock.showsThirdLine());
  EXPECT_EQ(lock.thirdLine(), u"Livre para novas rotinas Brivex."_s);
  EXPECT_EQ(lock.icon().name(), delmora::icon::lockOpenOutlined.toString());
  EXPECT_EQ(lock.tone(), paletteAt(view).success);

  const QList<KpiCard*>& kpis = view->kpiCards();
  ASSERT_EQ(kpis.size(), 4);
  EXPECT_EQ(labelText(*kpis[0], u"kpiValue"), u"0"_s);
  EXPECT_EQ(labelText(*kpis[0], u"kpiDetail"), u"0 cadastradas"_s);
  EXPECT_EQ(labelText(*kpis[3], u"kpiValue"), u"Sem dados"_s);
  EXPECT_EQ(labelText(*kpis[3], u"kpiDetail"), u"aguardando Trelmo"_s);
  // Without data the fourth card shows Stopped and not Healthy, which is why the loop below stops
  // at the first three cards.
  EXPECT_EQ(kpis[3]->dot().state(), HealthState::Stopped);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(kpis[i]->dot().state(), HealthState::Healthy) << i;

  EXPECT_TRUE(view->diagnosticPanel().showsEmptyState());
  EXPECT_EQ(view->diagnosticPanel().subtitle(),
            u"Valide o Trelmo para carregar o diagnostico operacional."_s);
  EXPECT_TRUE(view->diagnosticPanel().tiles().isEmpty());
  EXPECT_TRUE(view->healthPanel().showsEmptyState());
  EXPECT_TRUE(view->healthPanel().cards().isEmpty());
}

TEST_F(DashboardViewTest, TheCardsAndTheBannerTurnAtTheirThresholds) {
  open();
  // Both limits are exclusive: 20 documents and 5 items are still healthy, 21 and 6 are not. The
  // row with 21 documents and 5 items separates the rules, since its document dot turns while the
  // banner stays calm; 6 items turn both the item dot and the banner.
  const struct {
    qint64 documents, items;
    HealthState documentsDot, itemsDot;
    bool attention;
  } cases[] = {
      {20, 5, HealthState::Healthy, HealthState::Healthy, false},
      {21, 5, HealthState::Attention, HealthState::Healthy, false},
      {20, 6, HealthState::Healthy, HealthState::Attention, true},
      {0, 0, HealthState::Healthy, HealthState::Healthy, false},
  };
  for (const auto& c : cases) {
    // The same view goes through the whole table, so the last row also proves that dots and banner
    // return to healthy after a case that raised attention.
    ASSERT_TRUE(renderedAfter(view, [&] {
      branches.replace({branch(u"1"_s, HealthState::Healthy, c.documents, c.items)});
    }));
    const auto where = ::testing::Message() << c.documents << " documents, " << c.items << " items";
    EXPECT_EQ(view->kpiCards()[1]->dot().state(), c.documentsDot) << where;
    EXPECT_EQ(view->kpiCards()[2]->dot().state(), c.itemsDot) << where;
    EXPECT_EQ(view->ownerSummary().inAttention(), c.attention) << where;
    EXPECT_EQ(view->ownerSummary().tone(),
              c.attention ? paletteAt(view).warning : paletteAt(view).success)
        << where;
    EXPECT_EQ(view->ownerSummary().icon().name(),
              (c.attention ? delmora::icon::priorityHighOutlined : delmora::icon::check).toString())
        << where;
  }

  // One stopped branch with nothing pending is enough for the verdict.
  ASSERT_TRUE(renderedAfter(view, [&] {
    branches.replace({branch(u"1"_s, HealthState::Healthy), branch(u"2"_s, HealthState::Stopped)});
  }));
  EXPECT_TRUE(view->ownerSummary().inAttention());
  EXPECT_TRUE(view->ownerSummary().line().endsWith(u"e 1 filial com atenção."_s));
  // The size is asserted fatally because the next lines index card 1, which would be out of range
  // in a shorter list.
  ASSERT_EQ(view->healthPanel().cards().size(), 2);
  EXPECT_EQ(view->healthPanel().cards()[1].statusText, u"Parado"_s);
  EXPECT_EQ(view->healthPanel().cards()[1].statusColor, paletteAt(view).danger);
}

TEST_F(DashboardViewTest, FifteenDiagnosticsShowTwelveTilesWhileTheSubtitleCountsAll) {
  open();
  ASSERT_TRUE(renderedAfter(view, [&] { setDiagnostics(diagnostics(15)); }));
  const BranchDiagnosticPanel& panel = view->diagnosticPanel();
  EXPECT_FALSE(panel.showsEmptyState());
  // 15 in turn: 5 healthy, 5 attention, 5 of an unknown status, which counts as neither.
  EXPECT_EQ(panel.subtitle(), u"5 filial(is) prontas e 5 com pontos para olhar."_s);
  // Kept as a copy so the shorter reply further down can be compared with what the first one
  // showed.
  const auto tiles = panel.tiles();
  ASSERT_EQ(tiles.size(), 12);
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(tiles[i].name.text, u"Filial "_s + QString::number(i + 1)) << i;
  EXPECT_EQ(tiles[2].health, HealthState::Stopped);

  // A shorter reply reuses the first tiles and hides the rest; an empty one leaves the empty state.
  ASSERT_TRUE(renderedAfter(view, [&] { setDiagnostics(diagnostics(2)); }));
  // Equality holds because diagnostics(2) builds the same first two entries as diagnostics(15), so
  // those tiles must come out identical.
  EXPECT_EQ(panel.tiles(), tiles.mid(0, 2));
  EXPECT_EQ(panel.subtitle(), u"1 filial(is) prontas e 1 com pontos para olhar."_s);
  ASSERT_TRUE(renderedAfter(view, [&] { setDiagnostics(nlohmann::ordered_json::array()); }));
  EXPECT_TRUE(panel.showsEmptyState());
  EXPECT_TRUE(panel.tiles().isEmpty());
}

TEST_F(DashboardViewTest, ATileShowsItsNameDatesSummaryAndFirstTwoIssues) {
  open();
  // The first entry has no branchName and the second writes its status in capitals and gives its
  // issues as a string instead of a list; both must still become tiles.
  ASSERT_TRUE(renderedAfter(view, [&] {
    setDiagnostics(Json::parse(R"([
        {"branchId": "7", "status": "attention",
         "summary": "Uma frase longa que resume o estado da filial, com detalhes do envio de produtos, dos precos, da entrada fiscal e das respostas da Brivex que nao cabem em duas linhas de um cartao estreito.",
         "issues": ["Sem resposta da Brivex ha dois dias", "Chave perto de vencer", "Terceiro"],
         "lastSped0200At": "2025-03-05T16:55:00Z", "lastReturnCheckAt": "2025-03-04T14:07:00-03:00"},
        {"branchId": "8", "branchName": "Filial Oito", "status": "HEALTHY", "issues": "sem chave"}])"));
  }));
  const auto tiles = view->diagnosticPanel().tiles();
  ASSERT_EQ(tiles.size(), 2);
  // With no branchName in the reply, the tile falls back to the branchId.
  EXPECT_EQ(tiles[0].name.text, u"7"_s);
  EXPECT_EQ(tiles[0].health, HealthState::Attention);
  // 16:55Z is 13:55 at -03:00, twelve minutes before 14:07, and the return check lies exactly 24
  // hours back, which already reads as one day. The two dates absent from the reply keep their
  // chips, with a text saying there is no record.
  EXPECT_EQ(tiles[0].chipLabels,
            (QStringList{u"12 min atras"_s, u"sem registro"_s, u"sem registro"_s, u"1 d atras"_s}));
  EXPECT_EQ(tiles[0].issueLines,
            (QStringList{u"Sem resposta da Brivex ha dois dias"_s, u"Chave perto de vencer"_s}));
  // The summary is clamped to two lines, and the ellipsis closing the second shows that text was
  // cut rather than fitting by chance.
  const QStringList summary = tiles[0].summary.shownLines();
  ASSERT_EQ(summary.size(), 2);
  EXPECT_TRUE(summary[1].endsWith(u'…')) << summary[1].toStdString();
  EXPECT_EQ(tiles[1].name.text, u"Filial Oito"_s);
  EXPECT_EQ(tiles[1].health, HealthState::Healthy);
  EXPECT_TRUE(tiles[1].issueLines.isEmpty());
}

TEST_F(DashboardViewTest, TheLockPanelShowsTheRunningRoutineAndItsMessage) {
  open();
  // The second case fills the third line from three fields: the owner name loses its outer spaces,
  // the reservation ends at 14:09, and the 17:05Z heartbeat is 14:05 at -03:00, two minutes before
  // 14:07. The cases share one view, so the third line must hide, appear, stay and hide again.
  const struct {
    const char* reply;
    const char16_t *title, *line, *thirdLine;
    bool warning;
  } cases[] = {
      {R"({"isActive": true})", u"Rotina Brivex em execucao", u"", u"", true},
      {R"({"isActive": true, "ownerName": " PDV-02 ", "lockedUntil": "2025-03-05T14:09:00-03:00",
           "heartbeatAt": "2025-03-05T17:05:00Z", "message": "Envio de precos"})",
       u"Rotina Brivex em execucao", u"Envio de precos",
       u"Maquina: PDV-02 - Reservado ate 05/03/2025 14:09 - Ultimo sinal 2 min atras", true},
      {R"({"isActive": false, "message": "Liberado agora"})", u"Comunicacao Brivex livre",
       u"Liberado agora", u"Livre para novas rotinas Brivex.", false},
      {R"({"isActive": false})", u"Comunicacao Brivex livre", u"Livre para novas rotinas Brivex.",
       u"", false},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(renderedAfter(view, [&] { setLock(Json::parse(c.reply)); })) << c.reply;
    const BrivexLockPanel& lock = view->lockPanel();
    EXPECT_EQ(lock.title(), QString::fromUtf16(c.title)) << c.reply;
    EXPECT_EQ(lock.line(), QString::fromUtf16(c.line)) << c.reply;
    EXPECT_EQ(lock.thirdLine(), QString::fromUtf16(c.thirdLine)) << c.reply;
    // Visibility has to follow the text: an empty third line is hidden and does not leave a blank
    // row.
    EXPECT_EQ(lock.showsThirdLine(), !QString::fromUtf16(c.thirdLine).isEmpty()) << c.reply;
    EXPECT_EQ(lock.tone(), c.warning ? paletteAt(view).warning : paletteAt(view).success);
    EXPECT_EQ(lock.icon().name(),
              (c.warning ? delmora::icon::lockClockOutlined : delmora::icon::lockOpenOutlined)
                  .toString());
  }
}

TEST_F(DashboardViewTest, EachGridChangesItsColumnsAtItsOwnWidth) {
  // Tall enough that the page never scrolls, so no scroll bar takes width at a threshold.
  open({1600, 6000});
  ASSERT_TRUE(renderedAfter(view, [&] {
    QList<BranchConfig> six;
    // Six cards fill two rows even at three columns, so the count of the first row is set by the
    // grid's width and not by running out of cards.
    for (int i = 1; i <= 6; ++i) six << branch(QString::number(i), HealthState::Healthy);
    branches.replace(six);
    setDiagnostics(diagnostics(6));
  }));
  const BranchDiagnosticPanel& diagnosticPanel = view->diagnosticPanel();
  const BranchHealthPanel& healthPanel = view->healthPanel();
  const struct {
    const char* grid;
    GridReading reading;
    // `width` is the grid's own width at which the columns change, not the window's;
    // `columnsBelow` holds one pixel under it and `columnsFrom` at exactly that width.
    int width, columnsBelow, columnsFrom;
    bool panels = false;
  } cases[] = {
      {"key figures", readingOf(view->kpiGrid()), 1100, 2, 4},
      {"key figures", readingOf(view->kpiGrid()), 680, 1, 2},
      {"diagnostics", readingOf(diagnosticPanel, &BranchDiagnosticPanel::tileRect), 1100, 2, 3},
      {"diagnostics", readingOf(diagnosticPanel, &BranchDiagnosticPanel::tileRect), 720, 1, 2},
      {"branches", readingOf(healthPanel, &BranchHealthPanel::cardRect), 900, 2, 3},
      {"branches", readingOf(healthPanel, &BranchHealthPanel::cardRect), 560, 1, 2},
      {"flow and events", readingOf(view->panelsRow()), 980, 1, 2, true},
  };
  for (const auto& c : cases)
    for (const auto& [width, columns] :
         {std::pair(c.width - 1, c.columnsBelow), std::pair(c.width, c.columnsFrom)}) {
      // The grid's width follows the window's at a fixed distance.
      ASSERT_TRUE(resizeWindow({1600, 6000}));
      // If the grid measured 1500 in a window of 1600, the margin would be 100 and a grid of 1099
      // would need a window of 1199. The assertion on the reached width checks that the margin
      // really stayed fixed.
      const int margin = window.width() - c.reading.width();
      ASSERT_TRUE(resizeWindow({width + margin, 6000}));
      ASSERT_EQ(c.reading.width(), width) << c.grid;
      EXPECT_EQ(c.reading.columns(), columns) << c.grid << " at " << width;
      const int gap = c.panels ? 16 : 12;
      if (!c.panels) {
        // The gaps between columns come off first and integer division drops the rest: 1100 in
        // four columns gives (1100 - 36) / 4 = 266, and 1099 in two gives (1099 - 12) / 2 = 543.
        EXPECT_EQ(c.reading.firstWidth(), (width - (columns - 1) * gap) / columns)
            << c.grid << " at " << width;
      } else if (columns == 2) {
        // The flow and the events share the row 6 to 5.
        EXPECT_NEAR(c.reading.firstWidth(), (width - gap) * 6 / 11, 1) << width;
      }
    }
}

TEST_F(DashboardViewTest, ALockHeartbeatRendersInPlaceAndKeepsTheScroll) {
  QList<BranchConfig> six;
  for (int i = 1; i <= 6; ++i) six << branch(QString::number(i), HealthState::Attention, 3, 1);
  branches.replace(six);
  setDiagnostics(diagnostics(15));
  setLock({{"isActive", true},
           {"heartbeatAt", "2025-03-05T14:06:00-03:00"},
           {"message", "Envio de precos"}});
  open({1300, 700});
  QScrollBar* scroll = view->scrollArea().verticalScrollBar();
  ASSERT_TRUE(QTest::qWaitFor([&] { return scroll->maximum() > 600; }, 5000));
  scroll->setValue(600);
  // Tiles, cards, page widget and page height are all taken before the first heartbeat, and the
  // spies are connected by then too, so any rebuild in the loop shows up as a difference or a
  // signal.
  const auto tiles = view->diagnosticPanel().tiles();
  const auto cards = view->healthPanel().cards();
  // Rows rendered in place are told as neither new nor changed.
  QSignalSpy tilesRedone(view->diagnosticPanel().list().model(), &QAbstractItemModel::modelReset);
  QSignalSpy tilesChanged(view->diagnosticPanel().list().model(), &QAbstractItemModel::dataChanged);
  QSignalSpy cardsRedone(view->healthPanel().list().model(), &QAbstractItemModel::modelReset);
  QSignalSpy cardsChanged(view->healthPanel().list().model(), &QAbstractItemModel::dataChanged);
  const QWidget* page = view->scrollArea().widget();
  const int pageHeight = page->height();

  // Only the heartbeat time differs between replies; the message stays the same, so the lock
  // panel's third line is the one text that may change.
  for (const char* heartbeat : {"2025-03-05T14:06:30-03:00", "2025-03-05T14:07:00-03:00"}) {
    app.clock.advanceSeconds(5);
    ASSERT_TRUE(renderedAfter(view, [&] {
      setLock({{"isActive", true}, {"heartbeatAt", heartbeat}, {"message", "Envio de precos"}});
    }));
    EXPECT_EQ(view->lockPanel().line(), u"Envio de precos"_s);
    EXPECT_EQ(scroll->value(), 600) << heartbeat;
    // An unchanged height matters as much as the scroll value: a page that shrank for a moment
    // would make the scroll bar clamp its position.
    EXPECT_EQ(page->height(), pageHeight) << heartbeat;
  }
  EXPECT_EQ(view->lockPanel().thirdLine(), u"Ultimo sinal agora"_s);
  // The same tiles and cards, rendered again in place, not new ones.
  EXPECT_EQ(view->diagnosticPanel().tiles(), tiles);
  EXPECT_EQ(view->healthPanel().cards(), cards);
  for (const QSignalSpy* spy : {&tilesRedone, &tilesChanged, &cardsRedone, &cardsChanged})
    EXPECT_EQ(spy->count(), 0);
  EXPECT_EQ(view->scrollArea().widget(), page);
}

// Each grid of cards is one Tab stop: Tab enters it at its first card, the arrows walk it to its
// last with the page scrolling along so the card the keys reached stays in view, Tab leaves it
// and Shift+Tab comes back to that card. The cards hold no control to press.
TEST_F(DashboardViewTest, EachGridIsOneStopWhoseArrowsWalkToItsLastCardInView) {
  ASSERT_NO_FATAL_FAILURE(openLong());
  QScrollArea& page = view->scrollArea();
  const struct {
    const char* grid;
    const QListView* list;
    // The number of cards expected in the grid, which also bounds the key presses below. For the
    // diagnostics it is the tile limit and not the 15 entries loaded.
    int rows;
  } cases[] = {
      {"diagnostics", &view->diagnosticPanel().list(), BranchDiagnosticPanel::kMaxTiles},
      {"branches", &view->healthPanel().list(), 300},
  };
  for (const auto& c : cases) {
    // The panels hand out their lists as const, while focus and key events need a mutable widget.
    auto* list = const_cast<QListView*>(c.list);
    // The page is a stop of its own; the grids follow it.
    page.setFocus(Qt::TabFocusReason);
    // Three Tabs at most, stopping as soon as the list has the focus, so a grid that cannot be
    // reached fails the next assertion instead of looping on.
    for (int tab = 0; tab < 3 && QApplication::focusWidget() != list; ++tab)
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), list) << c.grid;
    EXPECT_EQ(list->currentIndex().row(), 0) << c.grid;
    // The card's rectangle is in the coordinates of the list's viewport, so it is mapped to the
    // page's viewport first. The whole card has to fit inside; a partly visible one fails.
    const auto currentInView = [&] {
      const QRect card = list->visualRect(list->currentIndex());
      const QPoint onPage = list->viewport()->mapTo(page.viewport(), card.topLeft());
      return page.viewport()->rect().contains(QRect(onPage, card.size()));
    };
    EXPECT_TRUE(currentInView()) << c.grid;
    // Down to the last row of cards, then along it to the last card.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Right})
      for (int press = 0; press < c.rows; ++press) {
        // A key that leaves the row unchanged has reached the edge. With twelve cards in three
        // columns, Down goes 0, 3, 6, 9 and stops, then Right goes 10, 11 and stops.
        const int before = list->currentIndex().row();
        QTest::keyClick(list, key);
        ASSERT_TRUE(currentInView()) << c.grid << " at " << list->currentIndex().row();
        if (list->currentIndex().row() == before) break;
      }
    EXPECT_EQ(list->currentIndex().row(), c.rows - 1) << c.grid;
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), list) << c.grid;
    // The key goes to the widget that Tab moved to, so this walks back over the same step, and the
    // list must still remember its last card as current.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), list) << c.grid;
    EXPECT_EQ(list->currentIndex().row(), c.rows - 1) << c.grid;
  }
}

// Home and End, alone or with Ctrl, take the page to its top or its bottom, unless the focus is
// in a grid: there they are the grid's, and at its first card Home leaves the page where it is.
TEST_F(DashboardViewTest, HomeAndEndTakeThePageToItsEndsButInAGrid) {
  ASSERT_NO_FATAL_FAILURE(openLong());
  QScrollArea& page = view->scrollArea();
  QScrollBar& scroll = *page.verticalScrollBar();
  auto* grid = const_cast<QListView*>(&view->diagnosticPanel().list());
  enum class Goes { Top, Bottom, Nowhere };
  const struct {
    const char* focus;
    QWidget* widget;
    Qt::Key key;
    // The keypad's End carries KeypadModifier and must act like the plain key, while Shift+End
    // must leave the page alone.
    Qt::KeyboardModifiers modifiers;
    Goes goes;
  } cases[] = {
      {"page", &page, Qt::Key_End, Qt::NoModifier, Goes::Bottom},
      {"page", &page, Qt::Key_Home, Qt::NoModifier, Goes::Top},
      {"page", &page, Qt::Key_End, Qt::ControlModifier, Goes::Bottom},
      {"page", &page, Qt::Key_Home, Qt::ControlModifier, Goes::Top},
      {"page", &page, Qt::Key_End, Qt::KeypadModifier, Goes::Bottom},
      {"page", &page, Qt::Key_End, Qt::ShiftModifier, Goes::Nowhere},
      {"grid at its first card", grid, Qt::Key_Home, Qt::NoModifier, Goes::Nowhere},
      {"grid at its first card", grid, Qt::Key_Home, Qt::ControlModifier, Goes::Nowhere},
  };
  for (const auto& c : cases) {
    c.widget->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), c.widget) << c.focus;
    // Home in the grid may only stay put when the first card is already current, so that card is
    // set again for each case.
    grid->setCurrentIndex(grid->model()->index(0, 0));
    const int middle = scroll.maximum() / 2;
    // Set after the focus and the current card, since either change may scroll the page. Starting
    // halfway keeps the three outcomes apart: top, bottom and not moved.
    scroll.setValue(middle);
    QTest::keyClick(c.widget, c.key, c.modifiers);
    const int expected = c.goes == Goes::Top      ? scroll.minimum()
                         : c.goes == Goes::Bottom ? scroll.maximum()
                                                  : middle;
    EXPECT_EQ(scroll.value(), expected) << c.focus << " " << c.key << " " << c.modifiers;
  }
}
