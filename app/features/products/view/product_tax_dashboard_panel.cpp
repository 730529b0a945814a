/*
 * Shows the tax topics on donut cards and an evolution card, in one row or wrapped by the width at
 * hand, and dims them while data loads. One arrange routine both measures and places, so the
 * height reported for a width is the height used. setDashboard hands the topics to the cards
 * first, then moves the opacity from what is on screen to its target, animated or at once when the
 * theme gives no duration.
 */
#include "app/features/products/view/product_tax_dashboard_panel.h"

#include <QGraphicsOpacityEffect>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>

#include "app/features/products/view/tax_dashboard_cards.h"
#include "app/widgets/responsive_layouts.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;

namespace {
constexpr int kGap = 8;
constexpr int kWrappedDonutWidth = 178;
}  // namespace

// The three donut cards then the evolution card, in one of the panel's two arrangements.
class TaxDashboardLayout final : public ResponsiveLayout {
 public:
  using ResponsiveLayout::ResponsiveLayout;
  bool isRowAt(int width) const { return width >= ProductTaxDashboardPanel::kRowFromWidth; }

 protected:
  // Returns the height needed for the area's width; with apply false it moves nothing.
  int arrange(const QRect& area, bool apply) const override {
    const QList<QLayoutItem*> items = visibleItems();
    if (items.isEmpty()) return 0;
    // The evolution card is known only by its place, so it has to be added to the layout last.
    QLayoutItem* evolution = items.last();
    const QList<QLayoutItem*> donuts = items.mid(0, items.size() - 1);
    if (isRowAt(area.width())) {
      // The evolution card counts as two shares. With three donuts in 784 px, the gaps take 24 and
      // the other 760 make five shares of 152, so the donuts are 152 wide and the evolution card
      // 304.
      const int shares = int(donuts.size()) + 2;
      const double share = double(area.width() - kGap * (items.size() - 1)) / shares;
      int height = 0;
      QList<std::pair<QLayoutItem*, QRect>> placed;
      double x = area.x();
      for (QLayoutItem* item : items) {
        const double w = item == evolution ? 2 * share : share;
        // Both edges are rounded from the exact position, so rounding errors do not add up and the
        // last card ends at the area's edge.
        const int left = qRound(x), right = qRound(x + w);
        // The height stays 0 until the loop has found the tallest card, which then sets it for all
        // of them.
        placed.append({item, QRect(left, area.y(), right - left, 0)});
        height = std::max(height, itemHeight(item, right - left));
        x += w + kGap;
      }
      if (apply)
        for (auto& [item, rect] : placed) item->setGeometry(rect.adjusted(0, 0, 0, height));
      return height;
    }
    int x = area.x(), y = area.y(), rowHeight = 0;
    QList<std::pair<QLayoutItem*, QPoint>> row;
    // Places a row only once its tallest card is known, so the cards in it end level.
    const auto finishRow = [&] {
      if (apply)
        for (auto& [item, at] : row)
          item->setGeometry(QRect(at, QSize(kWrappedDonutWidth, rowHeight)));
      row.clear();
    };
    for (QLayoutItem* item : donuts) {
      // Three cards need 3 * 178 + 2 * 8 = 550 px; at 500 the third starts a new row. The test for
      // an empty row still places a card when the area is narrower than one.
      if (!row.isEmpty() && x + kWrappedDonutWidth > area.x() + area.width()) {
        finishRow();
        y += rowHeight + kGap;
        x = area.x();
        rowHeight = 0;
      }
      row.append({item, QPoint(x, y)});
      rowHeight = std::max(rowHeight, itemHeight(item, kWrappedDonutWidth));
      x += kWrappedDonutWidth + kGap;
    }
    finishRow();
    if (!donuts.isEmpty()) y += rowHeight + kGap;
    const int evolutionHeight = itemHeight(evolution, area.width());
    if (apply) evolution->setGeometry(QRect(area.x(), y, area.width(), evolutionHeight));
    return y + evolutionHeight - area.y();
  }
};

ProductTaxDashboardPanel::ProductTaxDashboardPanel(QWidget* parent)
    : TintedBox(paletteBox(&AppDelmoraColors::card, 8), parent), m_content(new QWidget) {
  setObjectName(u"ProductTaxDashboardPanel"_s);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(10, 10, 10, 10);
  outer->addWidget(m_content);
  m_layout = new TaxDashboardLayout(m_content);
  m_layout->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < 3; ++i) {
    m_donuts.append(new TaxDonutCard);
    m_layout->addWidget(m_donuts.last());
  }
  m_evolution = new TaxEvolutionCard;
  m_layout->addWidget(m_evolution);
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // Makes the outer layout ask for a height per width, which the wrapped arrangement depends on.
  policy.setHeightForWidth(true);
  m_content->setSizePolicy(policy);

  m_fade = new QGraphicsOpacityEffect(m_content);
  m_fade->setOpacity(1);
  // Fully opaque content is drawn directly: the effect only works while it dims.
  m_fade->setEnabled(false);
  m_content->setGraphicsEffect(m_fade);
  m_fading = new QVariantAnimation(this);
  connect(m_fading, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    const double opacity = value.toDouble();
    m_fade->setOpacity(opacity);
    m_fade->setEnabled(opacity < 1);
  });
  // The target is 1 already, so this fills the cards without starting a fade.
  setDashboard(std::nullopt, false);
}

void ProductTaxDashboardPanel::setDashboard(const std::optional<ProductTaxDashboardData>& dashboard,
                                            bool loading) {
  const QList<ProductTaxTopicDashboardData> topics = shownTaxTopics(dashboard);
  // Each card takes the topic at its own index, so the list must hold at least as many topics as
  // there are cards.
  for (int i = 0; i < m_donuts.size(); ++i) m_donuts[i]->setTopic(topics[i]);
  m_evolution->setTopics(topics);

  const double target = loading ? kDimmedOpacity : 1.0;
  // A repeated call with the same loading state updates the cards but leaves a running fade alone.
  if (target == m_target) return;
  m_target = target;
  m_fading->stop();
  // Starts from the opacity shown now, so a fade turned round halfway does not jump.
  m_fading->setStartValue(contentOpacity());
  m_fading->setEndValue(target);
  m_fading->setDuration(delmora::Theme::of(this).motion.contentDim);
  if (m_fading->duration() <= 0) {
    m_fade->setOpacity(target);
    m_fade->setEnabled(target < 1);
    return;
  }
  m_fading->start();
}

// A disabled effect draws the content in full, whatever opacity it still holds.
double ProductTaxDashboardPanel::contentOpacity() const {
  return m_fade->isEnabled() ? m_fade->opacity() : 1.0;
}

bool ProductTaxDashboardPanel::isRow() const {
  return m_layout->isRowAt(m_layout->contentsRect().width());
}
