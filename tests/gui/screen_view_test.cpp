#include <gtest/gtest.h>
#include <QWidget>
#include <optional>

#include "app/features/common/screen_model.h"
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
