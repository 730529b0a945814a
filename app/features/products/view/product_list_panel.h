#pragma once

#include <QSize>
#include <functional>
#include <optional>

#include "app/features/products/model/product_integration.h"
#include "app/widgets/themed_widgets.h"

class CollapsibleSectionToggle;
class ProductBulkActions;
class ProductConditionTabs;
class ProductFilterRow;
class ListPager;
class ProductTable;
class ProductsModel;
class SectionTitle;

// The products list card: its title with the filters toggle, the filter row while open, the
// condition tabs, the bulk bar, the table filling what is left, and the pagination. It keeps
// nothing of its own but the table's scroll positions: every render reads the model, and every
// control calls the model's operation.
class ProductListPanel final : public TintedBox {
  Q_OBJECT
 public:
  ProductListPanel(ProductsModel& model, std::function<void(const ProductIntegration&)> showHistory,
                   QWidget* parent = nullptr);

  void render();
  // The screen the table's layout is chosen for; the window's own unless one is set.
  void setScreenSize(std::optional<QSize> screen);
  std::optional<QSize> screenSize() const;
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
  ProductsModel& m_model;
  std::function<void(const ProductIntegration&)> m_showHistory;
  std::optional<QSize> m_screen;
  SectionTitle* m_title;
  CollapsibleSectionToggle* m_filtersToggle;
  ProductFilterRow* m_filters;
  ProductConditionTabs* m_tabs;
  ProductBulkActions* m_bulk;
  ProductTable* m_table;
  ListPager* m_pagination;
};
