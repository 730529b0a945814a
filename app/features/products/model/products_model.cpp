/*
 * Fetches the data of the products screen from the Monitor service and keeps it in the model's
 * members, with notify() after each change. Every loader is a coroutine that takes a lifeGuard
 * first and tests it after each await, since the model may be gone by the time a reply comes. Page
 * loads are told apart by m_pageRequest, and preference reads are reconciled with switches flipped
 * meanwhile through m_preferenceReads and m_switchedWhileReading. start() launches its loaders
 * side by side, while refreshData() awaits them one by one.
 */
#include "app/features/products/model/products_model.h"

#include <algorithm>

#include "app/api/failure_texts/failure_text.h"
#include "app/api/http_client.h"
#include "app/api/monitor_api_config.h"
#include "app/api/reply_read.h"
#include "app/api/service_call.h"
#include "app/features/products/model/product_requests.h"
#include "app/helpers/json_read.h"
#include "app/helpers/list_page.h"
#include "app/helpers/off_thread.h"
#include "app/helpers/text_model.h"
#include "app/platform/app_context.h"
#include "app/platform/ui_port.h"

// Set-up, the loads and the refresh chain; what the controls change is in
// products_model_filters.cpp, the operator's actions in products_model_actions.cpp.

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

// The context and the branch directory are kept as references, so both must outlive the model.
ProductsModel::ProductsModel(AppContext& context, const BranchDirectory& branches,
                             RefreshMonitorData refreshMonitorData, ProductsDialogs dialogs,
                             QObject* parent)
    : ScreenModel(parent),
      m_context(context),
      m_branches(branches),
      m_refreshMonitorData(std::move(refreshMonitorData)),
      m_dialogs(std::move(dialogs)),
      m_searchController(new TextModel({}, this)) {
  // Single shot, so one pause in typing brings one reload and not a repeating series.
  m_searchDebounce.setSingleShot(true);
  m_searchDebounce.setInterval(m_context.durations[Dur::ProductSearchDebounce]);
  connect(&m_searchDebounce, &QTimer::timeout, this, [this] {
    if (alive()) startPageReload();
  });
  // Only a change marked as an edit becomes a search; a change of any other origin leaves the
  // filter and the timer alone.
  connect(m_searchController, &TextModel::changed, this, [this](TextModel::Origin origin) {
    if (origin == TextModel::Origin::Edit) setSearchText(m_searchController->text());
  });
}

// The pending search reload dies with the timer; the controller with its parent.
ProductsModel::~ProductsModel() = default;

// QCoro tasks start at once and run on when their handle is dropped, so each loader gets as far as
// its first wait before the next one begins.
void ProductsModel::start() {
  loadProductPreferences();
  loadProductFilters();
  startPageReload();
}

qint64 ProductsModel::pageCount() const {
  return ListPage{.size = kProductPageSize, .total = m_totalItems}.count();
}

// m_page may lie past the end once the total shrinks: page 5 with 3 pages shows as 2. The clamp
// needs pageCount() to be at least 1, or its upper bound would fall below 0.
qint64 ProductsModel::shownPage() const {
  return std::clamp<qint64>(m_page, 0, pageCount() - 1);
}

bool ProductsModel::isBlocked(const ProductIntegration& product) const {
  return m_blockedProductKeys.contains(productBlockKey(product));
}

bool ProductsModel::isSelected(const ProductIntegration& product) const {
  return m_selectedProductKeys.contains(productBlockKey(product));
}

void ProductsModel::startPageReload() {
  loadProductsPage(0);
}

QCoro::Task<> ProductsModel::loadProductsPage(std::optional<qint64> page) {
  const auto guard = lifeGuard();
  // Taking a new number makes every earlier page load stale. The page and the filters are read
  // into the query before the first wait, so a filter changed later needs a load of its own.
  const quint64 request = ++m_pageRequest;
  m_loadingProducts = true;
  notify();
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, monitor_api::kProducts, {},
                           productPageQuery(page.value_or(m_page), m_filters));
  // A stale load leaves without touching the loading flag, which now belongs to the newer request;
  // clearing it here would end the busy state too early.
  if (!guard || request != m_pageRequest) co_return;

  // A refusal or a body that is no object keeps the page quietly; what cannot be read is said.
  std::optional<Failure> failure;
  if (!response) {
    failure = response.failure();
  } else if (response->status < 400) {
    // A page of hundreds of products is read away from the window's thread (a named future:
    // see offThread).
    const QFuture<Result<std::optional<ProductPageData>>> reading =
        offThread([body = response->body] { return readProductPage(body); });
    Result<std::optional<ProductPageData>> read = co_await reading;
    // Checked again because reading the body is a second wait, during which the screen can close
    // or a newer load can start.
    if (!guard || request != m_pageRequest) co_return;
    if (!read) {
      failure = read.failure();
    } else if (std::optional<ProductPageData>& data = read.value()) {
      m_products = std::move(data->products);
      m_summary = data->summary;
      m_totalItems = data->totalItems;
      // The page number is taken from the reply, not from the request.
      m_page = data->page;
      QSet<QString> shown;
      for (const ProductIntegration& product : std::as_const(m_products))
        shown.insert(productBlockKey(product));
      // Ticks survive a reload only for products still on the page: with A and B ticked and a new
      // page of B and C, only B stays ticked.
      m_selectedProductKeys.intersect(shown);
    }
  }
  // Cleared on success, refusal and failure alike, and before the toast, so the screen is no
  // longer busy when the message appears.
  m_loadingProducts = false;
  notify();
  if (!failure) co_return;
  if (failure->kind == Failure::Kind::Timeout)
    m_context.ui.toast(
        ToastKind::Warning,
        u"A consulta de produtos demorou mais que o esperado. Tente atualizar novamente ou reduza os filtros."_s);
  else
    m_context.ui.toast(
        ToastKind::Error,
        failureTextAfter(u"Nao foi possivel carregar os produtos monitorados: "_s, *failure));
}

QCoro::Task<> ProductsModel::loadProductFilters() {
  const auto guard = lifeGuard();
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, monitor_api::kProductFilters, {},
                           productFiltersQuery(m_filters.selectedBranchId));
  if (!guard) co_return;
  // A reply that yields no object keeps the options already shown.
  if (const std::optional<Json> body = readObjectReply(response)) {
    m_filterOptions = ProductFilterOptionsData::fromJson(*body);
    notify();
  }
}

QCoro::Task<> ProductsModel::loadProductPreferences() {
  const auto guard = lifeGuard();
  // Counted before the wait, so that switchBlockedKey knows a read is in flight and records the
  // flips made during it.
  ++m_preferenceReads;
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, monitor_api::kProductPreferences);
  if (!guard) co_return;
  const std::optional<QList<Json>> entries =
      readListReply(response, ListReplyPolicy::keepShown()).value();
  if (entries) {
    // The backend may have read its preferences before a switch flipped meanwhile was written:
    // what the operator switched since stays as switched.
    m_blockedProductKeys = ::blockedProductKeys(*entries);
    // If the reply lists key A as blocked but the operator has just switched A off, the recorded
    // false takes A out again.
    for (auto it = m_switchedWhileReading.cbegin(); it != m_switchedWhileReading.cend(); ++it)
      setKeyIn(m_blockedProductKeys, it.key(), it.value());
  }
  // Counted down on a failed read too, or flips would be recorded forever. They are cleared only
  // when the last read ends, because another one still in flight may carry the same outdated
  // marks.
  if (--m_preferenceReads == 0) m_switchedWhileReading.clear();
  if (entries) notify();
}

// A write that fails also comes through here to restore the old mark, so the restored value
// overrides the recorded flip.
void ProductsModel::switchBlockedKey(const QString& key, bool doNotSend) {
  setKeyIn(m_blockedProductKeys, key, doNotSend);
  if (m_preferenceReads > 0) m_switchedWhileReading.insert(key, doNotSend);
  notify();
}

QCoro::Task<> ProductsModel::loadTaxDashboard() {
  const auto guard = lifeGuard();
  m_loadingTaxDashboard = true;
  notify();
  const Result<HttpResponse> response = co_await callService(
      m_context, Service::Monitor, monitor_api::kTaxDashboard, {}, taxDashboardQuery(m_filters));
  if (!guard) co_return;
  // A reply that cannot be used leaves the previous dashboard in place.
  if (const std::optional<Json> body = readObjectReply(response))
    m_taxDashboard = ProductTaxDashboardData::fromJson(*body);
  m_loadingTaxDashboard = false;
  notify();
}

QCoro::Task<> ProductsModel::refreshData() {
  const auto guard = lifeGuard();
  m_refreshing = true;
  notify();
  const Result<void> refreshed = co_await m_refreshMonitorData();
  if (!guard) co_return;
  // When the central refresh fails nothing is reloaded, and the flag has to be cleared here
  // because the chain's end is not reached.
  if (!refreshed) {
    m_refreshing = false;
    notify();
    m_context.ui.toast(ToastKind::Error,
                       failureTextAfter(u"Nao foi possivel atualizar: "_s, refreshed.failure()));
    co_return;
  }
  // The loaders keep their failures to themselves: the chain always goes on to its end.
  co_await loadProductFilters();
  if (!guard) co_return;
  // Tested at this point in the chain, so indicators opened or closed during the earlier steps
  // count as they stand now.
  if (m_showIndicators) {
    co_await loadTaxDashboard();
    if (!guard) co_return;
  }
  co_await loadProductsPage(0);
  if (!guard) co_return;
  co_await loadProductPreferences();
  if (!guard) co_return;
  // The refreshing flag covers the whole chain, while the page and dashboard loaders raise and
  // clear their own flags within it.
  m_refreshing = false;
  notify();
  m_context.ui.toast(ToastKind::Success, u"Dados atualizados."_s);
}
