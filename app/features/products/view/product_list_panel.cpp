/*
 * Assembles the product list card and passes each new screen state down to its parts. The
 * constructor creates the parts once, stacks them in a column and gives each the callbacks it
 * needs. After that render() is the only way data comes in: it derives the bulk bar's counts and
 * the pager's page from the input and renders each part with its share. User actions leave through
 * the callbacks, and the card changes only when the owner renders again.
 */
#include "app/features/products/view/product_list_panel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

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

}  // namespace

ProductListPanel::ProductListPanel(ProductListPanelActions actions, TextModel& search,
                                   QWidget* parent)
    : TintedBox(
          [](const QWidget* w) {
            const AppDelmoraColors p = paletteAt(w);
            return BoxLook{p.card, p.border, 16};
          },
          parent) {
  setObjectName(u"ProductListPanel"_s);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 14, 16, 10);
  column->setSpacing(10);

  auto* titleRow = new QHBoxLayout;
  titleRow->setContentsMargins(0, 0, 0, 0);
  titleRow->setSpacing(12);
  // Starts with the subtitle for active products only; render() replaces it according to the
  // filters.
  m_title = new SectionTitle(icon::inventory2Outlined.toString(), u"Lista de produtos"_s,
                             subtitleFor(false));
  m_filtersToggle = new CollapsibleSectionToggle(false, icon::tuneRounded.toString(), u"Filtros"_s,
                                                 std::move(actions.toggleFilters));
  titleRow->addWidget(m_title, 1);
  titleRow->addWidget(m_filtersToggle, 0, Qt::AlignTop);
  column->addLayout(titleRow);

  m_filters = new ProductFilterRow(std::move(actions.filters), search);
  column->addWidget(m_filters);
  m_tabs = new ProductConditionTabs(std::move(actions.selectTab));
  column->addWidget(m_tabs);
  // The select-all callback is copied here because the table needs it as well. This has to come
  // before actions.table is moved into the table below, or the bulk bar would get an empty
  // function.
  m_bulk = new ProductBulkActions(
      {actions.table.selectAllVisible, std::move(actions.setSelectedBlocked)});
  column->addWidget(m_bulk);
  m_table = new ProductTable(std::move(actions.table));
  // The only part with a stretch, so spare height goes to the table.
  column->addWidget(m_table, 1);
  m_pagination = newProductPagination(std::move(actions.goToPage));
  column->addWidget(m_pagination);
}

// Adds up the margins, the parts that show and the gaps between them, with a fixed minimum for the
// table. At a width of 400 the side margins of 16 leave 368 for the parts. If five parts show, the
// sum is 24 for the margins, 40 for four gaps, 130 for the table and the heights of the other
// four.
int ProductListPanel::minimumHeightForWidth(int width) const {
  const QLayout& column = *layout();
  const QMargins margins = column.contentsMargins();
  const int inner = width - margins.left() - margins.right();
  int height = margins.top() + margins.bottom();
  int shown = 0;
  for (int i = 0; i < column.count(); ++i) {
    QLayoutItem* item = column.itemAt(i);
    // A hidden widget, such as the closed filter row, makes its item empty. It takes no height and
    // must not count towards the gaps either.
    if (item->isEmpty()) continue;
    if (item->widget() == m_table)
      height += kTableMinimumHeight;
    else
      height += item->hasHeightForWidth() ? item->heightForWidth(inner) : item->sizeHint().height();
    ++shown;
  }
  // The maximum keeps the spacing from going negative when no part shows.
  return height + std::max(0, shown - 1) * column.spacing();
}

void ProductListPanel::render(const ProductListPanelInput& input) {
  const ProductListFilters& filters = input.filters.filters;
  m_title->setSubtitle(subtitleFor(filters.includeInactive));
  m_filtersToggle->setExpanded(input.showFilters);
  m_filters->setVisible(input.showFilters);
  // A closed filter row keeps its old content. Opening it comes through render() with showFilters
  // set, which fills it in then.
  if (input.showFilters) m_filters->render(input.filters);
  m_tabs->render(input.summary, filters.selectedTab);

  ProductBulkActionsInput bulk;
  // Counts all selected keys, whether or not their products are among the rows given here.
  bulk.selectedCount = static_cast<int>(input.selectedKeys.size());
  // Starts true and is cleared by the first active row that isn't selected. With no active rows it
  // stays true, so it means something only together with activeRows. Two active rows with one
  // selected, beside an inactive one, give activeRows 2 and false.
  bulk.allActiveTicked = true;
  for (const ProductIntegration& product : input.products) {
    if (!product.activeInTrelmo) continue;
    ++bulk.activeRows;
    if (!input.selectedKeys.contains(productBlockKey(product))) bulk.allActiveTicked = false;
  }
  m_bulk->render(bulk);

  ProductTableInput table;
  table.products = input.products;
  table.selectedKeys = input.selectedKeys;
  table.blockedKeys = input.blockedKeys;
  table.totalItems = static_cast<int>(input.totalItems);
  table.screen = input.screen;
  m_table->render(std::move(table));
  const ListPage page = productListPage(input.shownPage, input.totalItems);
  m_pagination->render(page, page.hasPrevious(), page.hasNext());
}
