#include "app/features/products/view/product_list_panel.h"

#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "app/features/products/model/products_model.h"
#include "app/features/products/view/collapsible_section_toggle.h"
#include "app/features/products/view/product_bulk_actions.h"
#include "app/features/products/view/product_condition_tabs.h"
#include "app/features/products/view/product_filter_row.h"
#include "app/features/products/view/product_pagination.h"
#include "app/features/products/view/product_table.h"
#include "app/widgets/lists/list_pager.h"
#include "app/widgets/section_title.h"
#include "gallery/src/icons/icon_names.h"

using namespace Qt::StringLiterals;
namespace icon = delmora::icon;

namespace {

// The header and two compact rows, with the sideways bar.
constexpr int kTableMinimumHeight = 130;

QString subtitleFor(bool includeInactive) {
  return includeInactive ? u"Situacao atual de cada item, incluindo produtos inativos no Trelmo."_s
                         : u"Situacao atual dos produtos ativos enviados para a Brivex."_s;
}

ProductTableActions tableActions(ProductsModel& model,
                                 std::function<void(const ProductIntegration&)> showHistory) {
  ProductTableActions actions;
  actions.row.toggleSelection = [&model](const ProductIntegration& product, bool ticked) {
    model.toggleProductSelection(product, ticked);
  };
  actions.row.setBlocked = [&model](const ProductIntegration& product, bool doNotSend) {
    model.setProductBlocked(product, doNotSend);
  };
  actions.row.showHistory = [showHistory = std::move(showHistory)](const ProductIntegration& p) {
    if (showHistory) showHistory(p);
  };
  actions.selectAllVisible = [&model](bool ticked) { model.selectAllVisibleProducts(ticked); };
  return actions;
}

}  // namespace

ProductListPanel::ProductListPanel(ProductsModel& model,
                                   std::function<void(const ProductIntegration&)> showHistory,
                                   QWidget* parent)
    : TintedBox(
          [](const QWidget* w) {
            const AppDelmoraColors p = paletteAt(w);
            return BoxLook{p.card, p.border, 16};
          },
          parent),
      m_model(model),
      m_showHistory(std::move(showHistory)) {
  setObjectName(u"ProductListPanel"_s);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 14, 16, 10);
  column->setSpacing(10);

  auto* titleRow = new QHBoxLayout;
  titleRow->setContentsMargins(0, 0, 0, 0);
  titleRow->setSpacing(12);
  m_title = new SectionTitle(icon::inventory2Outlined.toString(), u"Lista de produtos"_s,
                             subtitleFor(false));
  m_filtersToggle = new CollapsibleSectionToggle(false, icon::tuneRounded.toString(), u"Filtros"_s,
                                                 [this] { m_model.toggleProductFilters(); });
  titleRow->addWidget(m_title, 1);
  titleRow->addWidget(m_filtersToggle, 0, Qt::AlignTop);
  column->addLayout(titleRow);

  m_filters = new ProductFilterRow(model);
  column->addWidget(m_filters);
  m_tabs = new ProductConditionTabs([this](int tab) { m_model.selectTab(tab); });
  column->addWidget(m_tabs);
  m_bulk = new ProductBulkActions(
      {[this](bool ticked) { m_model.selectAllVisibleProducts(ticked); },
       [this](bool doNotSend) { return m_model.setSelectedProductsBlocked(doNotSend); }});
  column->addWidget(m_bulk);
  m_table = new ProductTable(tableActions(model, [this](const ProductIntegration& product) {
    if (m_showHistory) m_showHistory(product);
  }));
  column->addWidget(m_table, 1);
  m_pagination = newProductPagination([this](qint64 page) { m_model.goToPage(page); });
  column->addWidget(m_pagination);
  render();
}

void ProductListPanel::setScreenSize(std::optional<QSize> screen) {
  m_screen = screen;
  render();
}

int ProductListPanel::minimumHeightForWidth(int width) const {
  const QLayout& column = *layout();
  const QMargins margins = column.contentsMargins();
  const int inner = width - margins.left() - margins.right();
  int height = margins.top() + margins.bottom();
  int shown = 0;
  for (int i = 0; i < column.count(); ++i) {
    QLayoutItem* item = column.itemAt(i);
    if (item->isEmpty()) continue;
    if (item->widget() == m_table)
      height += kTableMinimumHeight;
    else
      height += item->hasHeightForWidth() ? item->heightForWidth(inner) : item->sizeHint().height();
    ++shown;
  }
  return height + std::max(0, shown - 1) * column.spacing();
}

std::optional<QSize> ProductListPanel::screenSize() const {
  if (m_screen) return m_screen;
  if (const QScreen* shown = screen()) return shown->geometry().size();
  return std::nullopt;
}

void ProductListPanel::render() {
  const ProductsModel& m = m_model;
  m_title->setSubtitle(subtitleFor(m.filters().includeInactive));
  m_filtersToggle->setExpanded(m.showFilters());
  m_filters->setVisible(m.showFilters());
  if (m.showFilters()) m_filters->render();
  m_tabs->render(m.summary(), m.selectedTab());

  ProductBulkState bulk;
  bulk.selectedCount = static_cast<int>(m.selectedProductKeys().size());
  bulk.allActiveTicked = true;
  for (const ProductIntegration& product : m.products()) {
    if (!product.activeInTrelmo) continue;
    ++bulk.activeRows;
    if (!m.isSelected(product)) bulk.allActiveTicked = false;
  }
  m_bulk->render(bulk);

  ProductTableInput table;
  table.products = m.products();
  table.selectedKeys = m.selectedProductKeys();
  table.blockedKeys = m.blockedProductKeys();
  table.totalItems = static_cast<int>(m.totalItems());
  table.screen = screenSize();
  m_table->render(std::move(table));
  const ListPage page = productListPage(m.shownPage(), m.totalItems());
  m_pagination->render(page, page.hasPrevious(), page.hasNext());
}
