#include "app/features/products/model/products_model.h"
#include "app/helpers/text_model.h"
#include "app/platform/app_context.h"

// What the screen's controls change and what each change reloads.

using namespace Qt::StringLiterals;

void ProductsModel::reloadFromFirstPage(bool emptySelection, bool withOptions, bool withDashboard) {
  m_page = 0;
  if (emptySelection) m_selectedProductKeys.clear();
  notify();
  // Started one after the other, none waiting for another; the dashboard only follows the
  // filters while it is shown.
  if (withOptions) loadProductFilters();
  if (withDashboard && m_showIndicators) loadTaxDashboard();
  startPageReload();
}

void ProductsModel::selectTab(int index) {
  m_filters.selectedTab = index;
  reloadFromFirstPage(false);
}

void ProductsModel::goToPage(qint64 page) {
  m_page = page;
  notify();
  loadProductsPage(page);
}

void ProductsModel::setSearchText(QString text) {
  m_filters.searchText = std::move(text);
  m_page = 0;
  notify();
  // Restarting the one-shot timer cancels the pending reload: only a pause in typing reloads.
  m_searchDebounce.start();
}

void ProductsModel::clearSearch() {
  m_searchController->setText({});
  setSearchText({});
}

void ProductsModel::selectBranch(QString branchId) {
  m_filters.selectedBranchId = std::move(branchId);
  m_filters.selectedTab = 0;
  m_filters.groupId.reset();
  m_filters.subgroupId.reset();
  m_filters.departmentId.reset();
  m_filters.sectionId.reset();
  // The selection stays: the new page prunes it.
  reloadFromFirstPage(false, true, true);
}

void ProductsModel::setMercadologicalFilter(const QString& level, const QString& optionId) {
  const std::optional<QString> value =
      optionId == u"all" ? std::nullopt : std::optional<QString>(optionId);
  // A level clears the narrower ones beneath it; an unknown level stores nothing but still
  // reloads.
  const std::optional<MercadologicalLevel> known = mercadologicalLevelFromText(level);
  if (known) switch (*known) {
      case MercadologicalLevel::Group:
        m_filters.groupId = value;
        m_filters.subgroupId.reset();
        m_filters.departmentId.reset();
        m_filters.sectionId.reset();
        break;
      case MercadologicalLevel::Subgroup:
        m_filters.subgroupId = value;
        m_filters.departmentId.reset();
        m_filters.sectionId.reset();
        break;
      case MercadologicalLevel::Department:
        m_filters.departmentId = value;
        m_filters.sectionId.reset();
        break;
      case MercadologicalLevel::Section:
        m_filters.sectionId = value;
        break;
    }
  reloadFromFirstPage(false, true);
}

void ProductsModel::toggleProductFilters() {
  m_showFilters = !m_showFilters;
  notify();
}

void ProductsModel::toggleProductIndicators() {
  const bool fetch = !m_showIndicators && !m_taxDashboard;
  m_showIndicators = !m_showIndicators;
  notify();
  if (fetch) loadTaxDashboard();
}

void ProductsModel::setActivityPeriodFilter(const QString& value) {
  m_filters.activityPeriodFilter = activityPeriodFilterValue(value);
  reloadFromFirstPage(true);
}

void ProductsModel::setTaxChangedFilter(const QString& value) {
  m_filters.taxChangedFilter = taxChangedFilterValue(value);
  reloadFromFirstPage(true);
}

void ProductsModel::setLc224Filter(const QString& value) {
  m_filters.lc224Filter = lc224FilterValue(value);
  reloadFromFirstPage(true);
}

void ProductsModel::setHideDoNotSendProducts(bool hide) {
  m_filters.hideDoNotSend = hide;
  reloadFromFirstPage(true, false, true);
}

void ProductsModel::setIncludeInactiveProducts(bool include) {
  m_filters.includeInactive = include;
  m_filters.selectedTab = 0;
  reloadFromFirstPage(false);
}

void ProductsModel::toggleProductSelection(const ProductIntegration& product, bool ticked) {
  setKeyIn(m_selectedProductKeys, productBlockKey(product), ticked);
  notify();
}

void ProductsModel::selectAllVisibleProducts(bool ticked) {
  // A product inactive in the ERP cannot be acted on: it is never ticked nor unticked here.
  for (const ProductIntegration& product : std::as_const(m_products)) {
    if (product.activeInTrelmo) setKeyIn(m_selectedProductKeys, productBlockKey(product), ticked);
  }
  notify();
}
