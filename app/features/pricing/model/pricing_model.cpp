#include "app/features/pricing/model/pricing_model.h"

#include <algorithm>

#include "app/api/failure_texts/failure_text.h"
#include "app/api/monitor_api_config.h"
#include "app/api/reply_read.h"
#include "app/api/service_call.h"
#include "app/features/pricing/model/pricing_requests.h"
#include "app/helpers/off_thread.h"
#include "app/platform/app_context.h"
#include "app/platform/clock.h"
#include "app/platform/ui_port.h"

// Set-up, the loads and the countdown; the approvals and the search are in
// pricing_model_actions.cpp.

using namespace Qt::StringLiterals;

PricingModel::PricingModel(AppContext& context, QObject* parent)
    : ScreenModel(parent), m_context(context) {
  m_countdownTimer.setInterval(m_context.durations[Dur::CountdownTick]);
  connect(&m_countdownTimer, &QTimer::timeout, this, &PricingModel::updateCountdown);
}

// The tick dies with its timer.
PricingModel::~PricingModel() = default;

void PricingModel::start() {
  loadSettingsAndItems();
  m_countdownTimer.start();
}

QList<qint64> PricingModel::awaitingIds() const {
  QList<qint64> ids;
  for (const PricingPriceReturn& price : m_items)
    if (price.awaitingReview()) ids.append(price.id);
  return ids;
}

int PricingModel::selectedCount() const {
  int count = 0;
  for (const qint64 id : awaitingIds())
    if (m_selectedIds.contains(id)) ++count;
  return count;
}

bool PricingModel::allVisibleSelected() const {
  const qsizetype awaiting = awaitingIds().size();
  return awaiting > 0 && selectedCount() == awaiting;
}

QCoro::Task<> PricingModel::loadSettingsAndItems() {
  const auto guard = lifeGuard();
  co_await loadPricingSettings();
  if (!guard) co_return;
  co_await loadFilters();
  if (!guard) co_return;
  co_await loadItems();
  if (!guard) co_return;
  resetCountdown();
}

QCoro::Task<> PricingModel::loadPricingSettings() {
  const auto guard = lifeGuard();
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, monitor_api::kSettingsCurrentPricing);
  if (!guard) co_return;
  // Any failure keeps the interval in force without a word.
  const std::optional<nlohmann::ordered_json> settings = readObjectReply(response);
  if (!settings) co_return;
  if (const std::optional<int> minutes = readPriceCheckInterval(*settings)) {
    m_priceCheckIntervalMinutes = *minutes;
    notify();
  }
}

QCoro::Task<> PricingModel::loadFilters() {
  const auto guard = lifeGuard();
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, monitor_api::kProductFiltersPricing, {},
                           pricingFilterQuery(m_groupId, m_subgroupId));
  if (!guard) co_return;
  const std::optional<nlohmann::ordered_json> body = readObjectReply(response);
  if (!body) co_return;
  m_filterOptions = ProductFilterOptionsData::fromJson(*body);
  const auto offered = [](const QList<ProductFilterOption>& options, const QString& id) {
    return std::any_of(options.cbegin(), options.cend(),
                       [&id](const ProductFilterOption& option) { return option.id == id; });
  };
  // A choice the backend no longer offers is no filter any more; a vanished group takes its
  // subgroup with it.
  if (m_groupId && !offered(m_filterOptions.groups, *m_groupId)) {
    m_groupId.reset();
    m_subgroupId.reset();
  }
  if (m_subgroupId && !offered(m_filterOptions.subgroups, *m_subgroupId)) m_subgroupId.reset();
  notify();
}

QCoro::Task<bool> PricingModel::loadItems(bool showError) {
  const auto guard = lifeGuard();
  m_loading = true;
  m_loadError.reset();
  notify();
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, monitor_api::kPriceReturns, {},
                           pricingFilterQuery(m_groupId, m_subgroupId));
  if (!guard) co_return false;
  // Thousands of prices are read away from the window's thread (a named future: see offThread).
  const QFuture<Result<QList<PricingPriceReturn>>> reading =
      offThread([response] { return readPriceReturns(response); });
  Result<QList<PricingPriceReturn>> prices = co_await reading;
  if (!guard) co_return false;
  m_loading = false;
  if (!prices) {
    m_loadError = failureTextAfter(u"Nao foi possivel carregar o Pricing: "_s, prices.failure());
    notify();
    if (showError) m_context.ui.toast(ToastKind::Error, *m_loadError);
    co_return false;
  }
  m_items = std::move(prices).value();
  ++m_itemsVersion;
  // A tick survives a reload while its price is listed, whatever its status now.
  QSet<qint64> listed;
  for (const PricingPriceReturn& price : std::as_const(m_items)) listed.insert(price.id);
  m_selectedIds.intersect(listed);
  notify();
  co_return true;
}

PricingModel::Duration PricingModel::interval() const {
  // The minute comes from the durations table, so tests can run the countdown quickly.
  return m_context.durations[Dur::CountdownMinute] * m_priceCheckIntervalMinutes;
}

void PricingModel::resetCountdown() {
  const QDateTime now = m_context.clock.now();
  m_nextCheckAt = now.addMSecs(interval().count());
  m_remaining = Duration(now.msecsTo(*m_nextCheckAt));
  notify();
}

void PricingModel::updateCountdown() {
  if (!alive()) {
    m_countdownTimer.stop();
    return;
  }
  if (!m_nextCheckAt) return;
  const QDateTime now = m_context.clock.now();
  const Duration left(now.msecsTo(*m_nextCheckAt));
  if (left >= std::chrono::seconds(1)) {
    m_remaining = left;
    notify();
    return;
  }
  // Due: the list is read again; nothing asks the backend to fetch new prices.
  m_nextCheckAt = now.addMSecs(interval().count());
  m_remaining = Duration(now.msecsTo(*m_nextCheckAt));
  notify();
  loadItems();
}

void PricingModel::toggleSelected(qint64 id, bool ticked) {
  if (ticked)
    m_selectedIds.insert(id);
  else
    m_selectedIds.remove(id);
  notify();
}

void PricingModel::toggleAllVisible(bool ticked) {
  for (const qint64 id : awaitingIds()) {
    if (ticked)
      m_selectedIds.insert(id);
    else
      m_selectedIds.remove(id);
  }
  notify();
}

QCoro::Task<> PricingModel::setPricingFilter(PricingFilterLevel level, QString value) {
  const auto guard = lifeGuard();
  std::optional<QString> chosen;
  if (value != u"all") chosen = std::move(value);
  switch (level) {
    case PricingFilterLevel::Group:
      m_groupId = chosen;
      m_subgroupId.reset();
      break;
    case PricingFilterLevel::Subgroup:
      m_subgroupId = chosen;
      break;
  }
  m_selectedIds.clear();
  notify();
  // Both start now, neither waiting for the other, so the subgroups follow the group.
  QCoro::Task<> filters = loadFilters();
  QCoro::Task<bool> items = loadItems();
  co_await filters;
  if (!guard) co_return;
  co_await items;
}
