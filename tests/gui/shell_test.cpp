#include <QAccessible>
#include <QMenu>

#include "app/features/common/health_rows.h"
#include "app/shell/branch_mini_tile_delegate.h"
#include "app/widgets/clamped_text.h"
#include "gallery/src/icons/icons.h"

#include "tests/gui/shell_fixture.h"
#include "tests/gui/shown_tool_tip.h"

// The shells chosen by the window's size, the side panel, the top bar and its pill, the
// version taps and the theme menu.

using namespace Qt::StringLiterals;

TEST_F(ShellTest, TheShellFollowsTheWindowSize) {
  MonitorHome& h = open({1600, 900});
  const std::tuple<QSize, ShellKind, bool> cases[] = {
      {{1600, 900}, ShellKind::Desktop, false}, {{1280, 900}, ShellKind::Desktop, true},
      {{1000, 800}, ShellKind::Desktop, true},  {{979, 800}, ShellKind::Compact, true},
      {{1281, 721}, ShellKind::Desktop, false},
  };
  for (const auto& [size, kind, dense] : cases) {
    resize(size);
    EXPECT_EQ(h.shellKind(), kind) << size.width();
    EXPECT_EQ(h.dense(), dense) << size.width();
    EXPECT_EQ(h.sidePanel().isVisible(), kind == ShellKind::Desktop);
    EXPECT_EQ(h.compactNavigation().isVisible(), kind == ShellKind::Compact);
    EXPECT_EQ(h.sidePanel().width(), dense ? 216 : 236);
  }
}

// The signature line has a strip of its own below the body, where no screen's control can be.
TEST_F(ShellTest, TheSignatureStandsBelowTheBody) {
  MonitorHome& h = openValidatedOn(MonitorView::Products, true);
  auto* signature = h.findChild<QWidget*>(u"DeveloperSignature"_s);
  ASSERT_NE(signature, nullptr);
  for (const QSize size : {QSize(1600, 900), QSize(1024, 700), QSize(800, 600)}) {
    resize(size);
    const QRect body(h.bodyHost().mapTo(&h, QPoint()), h.bodyHost().size());
    const QRect line(signature->mapTo(&h, QPoint()), signature->size());
    EXPECT_TRUE(signature->isVisible()) << size.width();
    EXPECT_FALSE(line.intersects(body)) << size.width();
    EXPECT_TRUE(h.rect().contains(line)) << size.width();
  }
}

TEST_F(ShellTest, OnlyTheShownScreensSideButtonIsSelectedAndReadSoNoneOnSettings) {
  MonitorHome& h = open({1600, 900});
  ASSERT_EQ(state->navigation().currentView(), MonitorView::Settings);
  const auto readSelected = [](NavButton* button) {
    return QAccessible::queryAccessibleInterface(button)->state().selected;
  };
  for (NavButton* button : h.sidePanel().navButtons()) {
    EXPECT_FALSE(button->selected());
    EXPECT_FALSE(readSelected(button));
  }
  EXPECT_EQ(h.compactNavigation().selectedIndex(), std::nullopt);  // none in the compact bar either
  EXPECT_EQ(h.topBar().title(), u"Configuracao da integracao"_s);

  QTest::mouseClick(h.sidePanel().navButtons()[7], Qt::LeftButton);
  EXPECT_EQ(state->navigation().currentView(), MonitorView::Branches);
  EXPECT_TRUE(h.sidePanel().navButtons()[7]->selected());
  // A reader hears which screen is shown as a sighted operator sees the lit button.
  for (int i = 0; i < h.sidePanel().navButtons().size(); ++i)
    EXPECT_EQ(readSelected(h.sidePanel().navButtons()[i]), i == 7) << i;
  EXPECT_EQ(h.topBar().title(), u"Filiais"_s);
}

TEST_F(ShellTest, TheBranchListOrItsEmptyText) {
  MonitorHome& h = open({1600, 900});
  EXPECT_EQ(h.sidePanel().countText(), u"0 de 0 filiais em dia"_s);
  EXPECT_TRUE(h.sidePanel().showsEmptyBranchText());
  EXPECT_EQ(h.sidePanel().branches().rowCount(), 0);
}

TEST_F(ShellTest, ThreeBranchesAreTiledInOrder) {
  app.monitor.loadScenario(u"validated_three_branches"_s);
  storeLogin();
  MonitorHome& h = open({1600, 900});
  EXPECT_EQ(h.sidePanel().countText(), u"1 de 3 filiais em dia"_s);
  EXPECT_FALSE(h.sidePanel().showsEmptyBranchText());
  ASSERT_EQ(h.sidePanel().branches().rowCount(), 3);
  const BranchMiniTileShown first = h.sidePanel().tileShown(0);
  EXPECT_EQ(first.detailLine, u"4 docs - 12 min atras"_s);
  // Each tile names its company as the branch cards do, one line each.
  EXPECT_EQ(first.name.text, u"Delmora Centro"_s);
  EXPECT_EQ(first.detail.text, u"Delmora Comercio de Alimentos Ltda - 12.345.678/0001-95"_s);
  EXPECT_EQ(first.detail.shownLines().size(), 1);
}

TEST_F(ShellTest, ThePillShowsTheCountdownOrTheActivity) {
  // The backend's routine is not read: an idle sync would put its own texts on the pill.
  app.monitor.route("GET", "/api/monitor/activity/brivex", FakeHttpService::text(503, "x"));
  MonitorHome& h = open({1600, 900});
  BrivexCountdownPill& pill = h.topBar().pill();
  EXPECT_FALSE(pill.showsActivity());
  EXPECT_EQ(pill.secondLine(), u"Brivex"_s);
  EXPECT_EQ(shownToolTip(pill), u"Proxima verificacao na Brivex"_s);
  EXPECT_EQ(pill.width(), 134);

  state->activity().start(u"Enviando produtos"_s, QString());
  EXPECT_TRUE(pill.spinning());
  EXPECT_EQ(pill.mainLine(), u"Enviando produtos"_s);
  EXPECT_EQ(pill.secondLine(), u"Em andamento"_s);
  app.clock.advanceSeconds(61);
  state->activity().finish(u"Envio concluido"_s, u"3 produto(s)."_s);
  EXPECT_FALSE(pill.spinning());
  EXPECT_EQ(pill.mainLine(), u"Envio concluido - ha 1min 01s"_s);
  EXPECT_EQ(shownToolTip(pill), u"3 produto(s)."_s);
  EXPECT_GE(pill.width(), 300);
  EXPECT_LE(pill.width(), 520);
}

// The mark before the lines says what the pill shows: the countdown, a finished activity or the
// wait for the queue lock.
TEST_F(ShellTest, ThePillsMarkSaysWhatItShows) {
  MonitorHome& h = open({1600, 900});
  BrivexCountdownPill& pill = h.topBar().pill();
  const struct {
    ActivityValues values;
    QStringView icon;
  } cases[] = {
      {{}, u"timer_outlined"},
      {{{}, u"Envio concluido"_s, u"3 produto(s)."_s, {}, false, false}, u"task_alt_outlined"},
      {{{}, u"Brivex aguardando liberar"_s, u"Libera em 40s."_s, {}, false, true},
       u"hourglass_top"},
  };
  for (const auto& c : cases) {
    pill.setValues(c.values);
    EXPECT_EQ(pill.leadIcon(), c.icon) << c.values.title.toStdString();
  }
}

// A message too long for the pill's line takes a second one beside the title block, where the
// bar has the room; under it, the line is cut and the tool tip holds the whole message.
TEST_F(ShellTest, ALongActivityMessageTakesASecondLineWhereTheBarHasRoom) {
  app.monitor.route("GET", "/api/monitor/activity/brivex", FakeHttpService::text(503, "x"));
  MonitorHome& h = open({1600, 900});
  const int barHeight = h.topBar().height();
  const QString message =
      u"Processando produto 5 de 10: Arroz tipo 1 parboilizado pacote de cinco quilos "
      u"(cod. 7891000100103)."_s;
  state->activity().start(u"Buscando respostas"_s, message);
  BrivexCountdownPill& pill = h.topBar().pill();
  const struct {
    QSize window;
    int lines;
  } cases[] = {{{1600, 900}, 2}, {{1100, 800}, 1}, {{1600, 900}, 2}};
  for (const auto& c : cases) {
    resize(c.window);
    EXPECT_EQ(pill.messageLines(), c.lines) << c.window.width();
    EXPECT_EQ(shownToolTip(pill), message);
    if (c.lines == 2) {
      EXPECT_GT(pill.height(), 38);
      EXPECT_EQ(h.topBar().height(), barHeight);  // the body does not move
      EXPECT_TRUE(h.topBar().rect().contains(pill.geometry()));
    } else {
      EXPECT_EQ(pill.height(), 30);  // dense, two rows
    }
  }
  state->activity().finish(u"Respostas buscadas"_s, u"Nada novo."_s);
  EXPECT_EQ(pill.messageLines(), 1);
  EXPECT_EQ(pill.height(), 38);
}

TEST_F(ShellTest, TheTopBarTakesTwoRowsWhenNarrow) {
  MonitorHome& h = open({1600, 900});
  EXPECT_TRUE(h.topBar().oneRow());
  resize({1100, 800});  // dense: 884 wide for the bar, below 920
  EXPECT_FALSE(h.topBar().oneRow());
  EXPECT_GT(h.topBar().pill().y(), h.topBar().versionPill().y());
}

TEST_F(ShellTest, TapsOnEitherVersionLabelUnlockEditingOnce) {
  MonitorHome& h = open({1600, 900});
  for (int tap = 0; tap < 4; ++tap) QTest::mouseClick(&h.sidePanel().versionPill(), Qt::LeftButton);
  for (int tap = 0; tap < 3; ++tap) QTest::mouseClick(&h.topBar().versionPill(), Qt::LeftButton);
  EXPECT_TRUE(state->navigation().editingUnlocked());
  QTest::mouseClick(&h.topBar().versionPill(), Qt::LeftButton);
  EXPECT_EQ(app.ui.toasts.size(), 1);
  EXPECT_EQ(h.topBar().versionPill().text(), u"v1.0.1+2"_s);
}

TEST_F(ShellTest, TheThemeMenuOffersTheThreeModes) {
  MonitorHome& h = open({1600, 900});
  ThemeModeButton& button = h.topBar().themeButton();
  EXPECT_EQ(button.toolTip(), u"Tema: Claro"_s);
  QStringList labels;
  for (QAction* action : button.menu()->actions()) labels << action->text();
  EXPECT_EQ(labels, (QStringList{u"Escuro"_s, u"Claro"_s, u"Sistema"_s}));
  EXPECT_TRUE(button.menu()->actions()[1]->isChecked());
  button.menu()->actions()[0]->trigger();
  EXPECT_EQ(chosenModes, QList<ThemeMode>{ThemeMode::Dark});
}

namespace {

// Where an icon paints, at 48 px.
QImage iconImage(QStringView icon) {
  return delmora::Icons::pixmap(icon, 48, Qt::black, 1.0)
      .toImage()
      .convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

// The unselected items draw the outlined form: a drawing of its own, not the filled one again.
TEST(NavigationIcons, EachOutlinedFormIsADrawingOfItsOwn) {
  for (const NavigationItem& item : navigationItems()) {
    const QImage outlined = iconImage(item.icon), filled = iconImage(item.selectedIcon);
    int painted = 0, differing = 0;
    for (int y = 0; y < outlined.height(); ++y)
      for (int x = 0; x < outlined.width(); ++x) {
        const bool a = outlined.pixelColor(x, y).alpha() > 127;
        const bool b = filled.pixelColor(x, y).alpha() > 127;
        painted += a || b;
        differing += a != b;
      }
    EXPECT_GT(differing, painted / 10) << item.label.toString().toStdString();
  }
}

namespace {

// Counts the theme-change events `watched` receives.
class ThemeChanges final : public QObject {
 public:
  explicit ThemeChanges(QObject& watched) { watched.installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == delmora::ThemeScope::changeEventType()) ++count;
    return false;
  }
};

}  // namespace

// Taking a theme walks every widget of the shell: a resize within one density takes none, a
// change of density or of the window's theme does, and the window's theme keeps the density.
TEST_F(ShellTest, OnlyAChangeOfDensityOrOfTheWindowsThemeReThemesTheShell) {
  MonitorHome& h = open({1600, 900});
  ThemeChanges changes(h.topBar());
  const struct {
    QSize size;
    bool dense;
    bool reThemed;
  } steps[] = {
      {{1700, 1000}, false, false}, {{1200, 700}, true, true}, {{1100, 710}, true, false},
      {{1600, 900}, false, true},   {{1200, 700}, true, true},
  };
  for (const auto& step : steps) {
    changes.count = 0;
    resize(step.size);
    EXPECT_EQ(h.dense(), step.dense) << step.size.width();
    EXPECT_EQ(changes.count > 0, step.reThemed) << step.size.width();
  }
  changes.count = 0;
  delmora::ThemeScope::on(window.get())
      ->setTheme(AppDelmoraTheme::forBrightness(delmora::Brightness::Dark));
  EXPECT_GT(changes.count, 0);
  EXPECT_EQ(delmora::Theme::of(&h.topBar()).brightness, delmora::Brightness::Dark);
  EXPECT_EQ(delmora::Theme::of(&h.topBar()).density, delmora::VisualDensity::Compact);
}
