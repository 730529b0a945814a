#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>
#include <QSize>
#include <functional>
#include <optional>

#include "app/features/products/model/product_integration.h"
#include "app/features/products/model/product_page_data.h"
#include "app/features/products/view/product_filter_row.h"
#include "app/features/products/view/product_table.h"
#include "app/widgets/themed_widgets.h"

class CollapsibleSectionToggle;
class ProductBulkActions;
class ProductConditionTabs;
class ListPager;
class SectionTitle;
class TextModel;

// What the card's controls call, its filter row's and its table's with them.
struct ProductListPanelActions {
  ProductFilterRowActions filters;
  ProductTableActions table;
  std::function<void()> toggleFilters;
  std::function<void(int tab)> selectTab;
  // Returns the running bulk write, so its button stays busy until the last write ends.
  std::function<QCoro::Task<>(bool doNotSend)> setSelectedBlocked;
  // The catalogue's page, from 0.
  std::function<void(qint64 page)> goToPage;
};

// What the card shows of the screen.
struct ProductListPanelInput {
  // The filters in force with the options to choose from; the tab is the filters'.
  ProductFilterRowInput filters;
  bool showFilters = false;
  ProductSummaryData summary;
  QList<ProductIntegration> products;
  QSet<QString> selectedKeys, blockedKeys;
  qint64 totalItems = 0;
  qint64 shownPage = 0;         // from 0
  std::optional<QSize> screen;  // the screen the table's layout is chosen for
};

// The products list card: its title with the filters toggle, the filter row while open, the
// condition tabs, the bulk bar, the table filling what is left, and the pagination. It keeps
// nothing of its own but the table's scroll positions: it shows what each render gives it, and
// every control calls its action.
class ProductListPanel final : public TintedBox {
  Q_OBJECT
 public:
  ProductListPanel(ProductListPanelActions actions, TextModel& search, QWidget* parent = nullptr);

  void render(const ProductListPanelInput& input);
  // The least height at `width` that shows every part whole above and below a table of a few
  // rows: the open filter row may wrap to more lines than the box's rule leaves room for.
  int minimumHeightForWidth(int width) const;

  SectionTitle& title() const { return *m_title; }
  CollapsibleSectionToggle& filtersToggle() const { return *m_filtersToggle; }
  ProductFilterRow& filterRow() const { return *m_filters; }
  ProductConditionTabs& tabs() const { return *m_tabs; }
  ProductBulkActions& bulkActions() const { return *m_bulk; }
  ProductTable& table() const { return *m_table; }
  ListPager& pagination() const { return *m_pagination; }

 private:
  SectionTitle* m_title;
  CollapsibleSectionToggle* m_filtersToggle;
  ProductFilterRow* m_filters;
  ProductConditionTabs* m_tabs;
  ProductBulkActions* m_bulk;
  ProductTable* m_table;
  ListPager* m_pagination;
};
