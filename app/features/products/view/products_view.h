#pragma once

#include <QCoro/QCoroTask>
#include <QSize>
#include <functional>
#include <optional>

#include "app/features/common/view/screen_view.h"
#include "app/features/products/model/product_integration.h"
#include "app/state/screen_callbacks.h"

struct AppContext;
class BranchDirectory;
class CollapsibleSectionToggle;
class ProductChartsCarousel;
class ProductCompanySelector;
class ProductListPanel;
class ProductsModel;
class InlineLoadingState;
class QScrollArea;
class SectionHeader;
namespace delmora {
class DButton;
}

// The monitored-products screen: its header with the report, refresh and Brivex panel buttons,
// the company selector, the indicators toggle, a thin bar while a page loads, and the products
// list in a box whose height follows the room the screen has. The whole screen scrolls. It owns
// its model for the visit, started once, and renders in place on the model's and the branch
// list's changes.
class ProductsView final : public ScreenView {
  Q_OBJECT
 public:
  ProductsView(AppContext& context, const BranchDirectory& branches,
               RefreshMonitorData refreshMonitorData, QWidget* parent = nullptr);

  // What a row's click opens: the product's history unless another is set.
  void setShowProductHistory(std::function<void(const ProductIntegration&)> show);
  // The screen the table's layout and the history's size are chosen for; the window's own
  // unless one is set.
  void setScreenSize(std::optional<QSize> screen);
  std::optional<QSize> screenSize() const;

  ProductsModel& model() const { return *m_model; }
  ProductListPanel& listPanel() const { return *m_panel; }
  QScrollArea& scrollArea() const { return *m_scroll; }
  delmora::DButton& reportButton() const { return *m_report; }
  delmora::DButton& refreshButton() const { return *m_refresh; }
  delmora::DButton& brivexPanelButton() const { return *m_brivexPanel; }
  ProductCompanySelector& companySelector() const { return *m_company; }
  CollapsibleSectionToggle& indicatorsToggle() const { return *m_indicatorsToggle; }
  ProductChartsCarousel& indicators() const { return *m_indicators; }
  InlineLoadingState& loadingBar() const { return *m_loading; }

 protected:
  void render() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The content at least as high as the room shown, and the list's box by the rule.
  void fitHeights();
  void renderList();
  // The history dialog the model opens, or what is set instead.
  QCoro::Task<> showHistory(AppContext& context, ProductIntegration product,
                            QString activityPeriod);

  const BranchDirectory& m_branches;
  ProductsModel* m_model;
  std::function<void(const ProductIntegration&)> m_showHistory;
  std::optional<QSize> m_screen;
  QScrollArea* m_scroll;
  QWidget* m_content;
  delmora::DButton *m_report, *m_refresh, *m_brivexPanel;
  ProductCompanySelector* m_company;
  CollapsibleSectionToggle* m_indicatorsToggle;
  ProductChartsCarousel* m_indicators;
  InlineLoadingState* m_loading;
  ProductListPanel* m_panel;
};
