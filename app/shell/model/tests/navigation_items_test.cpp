/*
 * Checks the window-size limits, the navigation list and the texts built from views and branches
 * against fixed examples.
 */
#include "app/shell/model/navigation_items.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(Navigation, DenseThresholdsAndShellChoice) {
  // The limits are tried on both sides: 1280 wide or 720 high is still dense while 1281 x 721 is
  // not, and 980 keeps the desktop shell where 979 gives the compact one.
  const std::tuple<QSize, bool, ShellKind> cases[] = {
      {{1280, 900}, true, ShellKind::Desktop},  {{1600, 720}, true, ShellKind::Desktop},
      {{1281, 721}, false, ShellKind::Desktop}, {{1000, 800}, true, ShellKind::Desktop},
      {{980, 600}, true, ShellKind::Desktop},   {{979, 800}, true, ShellKind::Compact},
      {{960, 720}, true, ShellKind::Compact},   {{1920, 1080}, false, ShellKind::Desktop},
  };
  for (const auto& [size, dense, shell] : cases) {
    EXPECT_EQ(isDenseViewport(size), dense) << size.width() << "x" << size.height();
    EXPECT_EQ(shellFor(size), shell) << size.width() << "x" << size.height();
  }
}

TEST(Navigation, ItemsTextsAndCompactSelection) {
  const auto& items = navigationItems();
  // A wrong size ends the test here, since items[8] is read below.
  ASSERT_EQ(items.size(), 9u);
  EXPECT_EQ(items[0].label, u"Produtos");
  EXPECT_EQ(items[8].view, MonitorView::Events);
  for (const NavigationItem& item : items) EXPECT_NE(item.view, MonitorView::Settings);
  EXPECT_EQ(navigationIndex(MonitorView::Settings), std::nullopt);
  EXPECT_EQ(navigationIndex(MonitorView::Products), 0);
  // The position in the list, not the enum's value.
  EXPECT_EQ(navigationIndex(MonitorView::Dashboard), 6);
  EXPECT_EQ(monitorViewText(MonitorView::SpedContribuicoes), u"MonitorView.spedContribuicoes"_s);
  EXPECT_EQ(viewTitle(MonitorView::Settings), u"Configuracao da integracao"_s);
  EXPECT_EQ(viewSubtitle(MonitorView::Branches),
            u"Veja onde a sincronizacao esta em dia e onde precisa de atenção."_s);
  EXPECT_EQ(healthyBranchesText({}), u"0 de 0 filiais em dia"_s);
  // Both start with the default health, which has to be Healthy for the count of 2 below.
  BranchConfig healthy, stopped;
  stopped.health = HealthState::Stopped;
  EXPECT_EQ(healthyBranchesText({healthy, stopped, healthy}), u"2 de 3 filiais em dia"_s);
}
