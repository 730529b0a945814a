#include <QApplication>
#include <QListView>

#include "app/features/common/health_rows.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "tests/gui/shell_fixture.h"

// The shell by keyboard: Tab walks its controls in reading order, each shows a focus ring, and
// Enter presses the focused one.

using namespace Qt::StringLiterals;

namespace {

// The focused control as the list below focusNames it: its object name, and for the compact
// navigation bar the item the focus is on.
QString focusedName() {
  QWidget* focused = QApplication::focusWidget();
  if (!focused) return u"(none)"_s;
  if (auto* bar = qobject_cast<CompactNavigationBar*>(focused))
    return focused->objectName() + u' ' + QString::number(bar->focusedIndex().value_or(-1));
  return focused->objectName();
}

// Printable in a failure.
std::vector<std::string> focusNames(const QStringList& list) {
  std::vector<std::string> result;
  for (const QString& name : list) result.push_back(name.toStdString());
  return result;
}

QStringList repeated(const QString& name, int times) {
  QStringList focusNames;
  for (int i = 0; i < times; ++i) focusNames << name;
  return focusNames;
}

// A focused control draws a ring: the picture with the focus has more pixels of the ring's
// palette colour than the picture without it.
int pixelsOf(QWidget& widget, const QColor& color) {
  const QImage image = widget.grab().toImage();
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y).rgb() == color.rgb();
  return count;
}

}  // namespace

class ShellKeyboardTest : public ShellTest {
 protected:
  // The three branches, the settings once closed, the products screen in a window of `size`,
  // active so the focus can move.
  MonitorHome& openActive(QSize size) {
    app.monitor.loadScenario(u"validated_three_branches"_s);
    app.preferences.values.insert(u"settings_dismissed"_s, true);
    storeLogin();
    MonitorHome& h = open(size);
    state->navigation().selectView(MonitorView::Products);
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    return h;
  }

  // Tab from `first` on, `count` times: the focused controls in turn.
  QStringList tabFrom(QWidget* first, int count) {
    first->setFocus(Qt::TabFocusReason);
    QStringList focusNames{focusedName()};
    for (int i = 1; i < count; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      focusNames << focusedName();
    }
    return focusNames;
  }
};

TEST_F(ShellKeyboardTest, TabWalksTheDesktopShellInReadingOrder) {
  MonitorHome& h = openActive({1440, 860});
  ASSERT_EQ(h.shellKind(), ShellKind::Desktop);
  ASSERT_EQ(h.sidePanel().branches().rowCount(), 3);
  // The branches are one stop, however many there are.
  const QStringList expected = QStringList{u"VersionPill"_s} + repeated(u"NavButton"_s, 9) +
                               QStringList{u"SideBranchList"_s, u"ThemeModeButton"_s,
                                           u"VersionPill"_s, u"OpenSettingsButton"_s};
  EXPECT_EQ(focusNames(tabFrom(&h.sidePanel().versionPill(), int(expected.size()))),
            focusNames(expected));
  // The side panel's items in the list's own order.
  h.sidePanel().versionPill().setFocus(Qt::TabFocusReason);
  for (NavButton* button : h.sidePanel().navButtons()) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), button);
  }
  // From the gear the focus goes on into the screen, and Shift+Tab comes back.
  h.topBar().settingsButton().setFocus(Qt::TabFocusReason);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_TRUE(h.bodyHost().isAncestorOf(QApplication::focusWidget()))
      << focusedName().toStdString();
  h.topBar().themeButton().setFocus(Qt::TabFocusReason);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), &h.sidePanel().branchList());
}

// However many branches there are, their list is one stop: Tab enters it at the first, the
// arrows walk it to the last with the list scrolling along, Tab leaves it for the top bar and
// Shift+Tab comes back to the tile the keys left. The tiles hold no control to press.
TEST_F(ShellKeyboardTest, TheBranchListIsOneStopWhoseArrowsWalkToTheLastBranch) {
  app.monitor.loadScenario(u"branches_300"_s);
  app.preferences.values.insert(u"settings_dismissed"_s, true);
  storeLogin();
  MonitorHome& h = open({1440, 860});
  state->navigation().selectView(MonitorView::Products);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QListView& list = h.sidePanel().branchList();
  ASSERT_TRUE(QTest::qWaitFor([&] { return list.model()->rowCount() == 300; }, 10000));

  h.sidePanel().navButtons().back()->setFocus(Qt::TabFocusReason);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), &list) << focusedName().toStdString();
  EXPECT_EQ(list.currentIndex().row(), 0);
  for (int press = 0; press < 299; ++press) QTest::keyClick(&list, Qt::Key_Down);
  EXPECT_EQ(list.currentIndex().row(), 299);
  EXPECT_TRUE(list.viewport()->rect().contains(list.visualRect(list.currentIndex())));
  QTest::keyClick(&list, Qt::Key_Tab);
  EXPECT_EQ(focusedName(), u"ThemeModeButton"_s);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), &list) << focusedName().toStdString();
  EXPECT_EQ(list.currentIndex().row(), 299);
}

TEST_F(ShellKeyboardTest, TabWalksTheCompactShellRowByRowThenItsNavigationItems) {
  MonitorHome& h = openActive({800, 560});
  ASSERT_EQ(h.shellKind(), ShellKind::Compact);
  ASSERT_FALSE(h.topBar().oneRow());
  QStringList expected{u"VersionPill"_s, u"OpenSettingsButton"_s, u"ThemeModeButton"_s};
  for (int i = 0; i < 9; ++i) expected << u"CompactNavigationBar "_s + QString::number(i);
  EXPECT_EQ(focusNames(tabFrom(&h.topBar().versionPill(), int(expected.size()))),
            focusNames(expected));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_TRUE(h.bodyHost().isAncestorOf(QApplication::focusWidget()))
      << focusedName().toStdString();
  // Back into the bar from below: at its last item.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(focusedName(), u"CompactNavigationBar 8"_s);
}

// Enter or Space presses the focused control as a click does.
TEST_F(ShellKeyboardTest, EnterAndSpacePressTheFocusedControl) {
  MonitorHome& h = openActive({1440, 860});
  h.sidePanel().navButtons()[7]->setFocus(Qt::TabFocusReason);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(state->navigation().currentView(), MonitorView::Branches);
  h.topBar().settingsButton().setFocus(Qt::TabFocusReason);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_EQ(state->navigation().currentView(), MonitorView::Settings);
  h.topBar().versionPill().setFocus(Qt::TabFocusReason);
  for (int tap = 0; tap < 8; ++tap) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
  EXPECT_TRUE(state->navigation().editingUnlocked());

  resize({800, 560});
  CompactNavigationBar& bar = h.compactNavigation();
  EXPECT_EQ(bar.selectedIndex(), std::nullopt);  // on the settings
  bar.setFocus(Qt::TabFocusReason);
  QTest::keyClick(&bar, Qt::Key_Right);
  QTest::keyClick(&bar, Qt::Key_Right);
  QTest::keyClick(&bar, Qt::Key_Return);
  EXPECT_EQ(state->navigation().currentView(), MonitorView::FiscalEntry);
  EXPECT_EQ(bar.selectedIndex(), 2);
}

TEST_F(ShellKeyboardTest, TheFocusedControlShowsARing) {
  MonitorHome& h = openActive({1440, 860});
  const AppDelmoraColors p = DelmoraThemeContext::delmora(home);
  const struct {
    QWidget* control;
    QColor ring;
  } cases[] = {
      {&h.sidePanel().versionPill(), p.brand},
      {h.sidePanel().navButtons()[1], p.brand},
      {&h.sidePanel().branchList(), p.brand},
      {&h.topBar().themeButton(), p.brand},
      {&h.topBar().versionPill(), p.brand},
      // The gear is filled with the brand colour: its ring is the colour drawn on the brand.
      {&h.topBar().settingsButton(), delmora::Theme::of(home).colors.onPrimary},
  };
  for (const auto& c : cases) {
    h.sidePanel().navButtons()[5]->setFocus(Qt::TabFocusReason);
    const int without = pixelsOf(*c.control, c.ring);
    c.control->setFocus(Qt::TabFocusReason);
    EXPECT_GT(pixelsOf(*c.control, c.ring), without + c.control->width())
        << c.control->objectName().toStdString();
  }
  resize({800, 560});
  CompactNavigationBar& bar = h.compactNavigation();
  h.topBar().settingsButton().setFocus(Qt::TabFocusReason);
  const int without = pixelsOf(bar, p.brand);
  bar.setFocus(Qt::TabFocusReason);
  EXPECT_GT(pixelsOf(bar, p.brand), without + 40);
}
