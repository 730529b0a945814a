#include <gtest/gtest.h>
#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <optional>

#include "app/features/common/screen_model.h"
#include "app/features/common/view/screen_page.h"
#include "app/features/common/view/screen_view.h"

namespace {

// A screen with a model of its own and one under a card, as the screens build them.
class TwoModelScreen final : public ScreenView {
 public:
  TwoModelScreen() : own(new ScreenModel(this)) { cards = new ScreenModel(new QWidget(this)); }
  ScreenModel* own;
  ScreenModel* cards;

 protected:
  void render() override {}
};

}  // namespace

// A screen never marks its models left itself: going, it leaves every model under it before
// the first of them is deleted, so a reply landing in between finds them all gone.
TEST(ScreenView, GoingLeavesEveryModelUnderItBeforeAnyIsDeleted) {
  auto* screen = new TwoModelScreen;
  std::optional<bool> cardsAliveAsTheFirstWent;
  QObject::connect(screen->own, &QObject::destroyed,
                   [&, cards = screen->cards] { cardsAliveAsTheFirstWent = cards->alive(); });
  delete screen;
  ASSERT_TRUE(cardsAliveAsTheFirstWent.has_value());
  EXPECT_FALSE(*cardsAliveAsTheFirstWent);
}

// The page is no stop of its own between a screen's controls, and still moves from any of them:
// Page Down on a button scrolls it.
TEST(ScreenPage, TabGoesFromControlToControlAndThePageKeysReachThePageFromThem) {
  QWidget screen;
  ScreenPage page(&screen);
  auto* first = new QPushButton(QStringLiteral("Primeiro"));
  auto* second = new QPushButton(QStringLiteral("Segundo"));
  page.column->addWidget(first);
  auto* tall = new QWidget;
  tall->setMinimumHeight(2000);
  page.column->addWidget(tall);
  page.column->addWidget(second);
  screen.resize(400, 300);
  screen.show();
  screen.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));

  first->setFocus(Qt::TabFocusReason);
  QTest::keyClick(first, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), second);
  QTest::keyClick(second, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), first);

  QScrollBar& bar = *page.scroll->verticalScrollBar();
  bar.setValue(0);
  QTest::keyClick(first, Qt::Key_PageDown);
  EXPECT_GT(bar.value(), 0);
}
