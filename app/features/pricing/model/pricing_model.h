#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QTimer>
#include <chrono>
#include <optional>

#include "app/features/common/screen_model.h"
#include "app/features/pricing/model/pricing_price_return.h"
#include "app/records/product_filter_options.h"

struct AppContext;

enum class PricingFilterLevel { Group, Subgroup };

// The pricing screen for one visit: the prices `Brivex` released with their filters, the ticked
// and the approving ids, and the countdown to the next automatic reload. List loads are not
// guarded against each other (the last to end sets the list); approvals and the search are, one
// per id, one bulk and one search at a time.
class PricingModel final : public ScreenModel {
  Q_OBJECT
 public:
  using Duration = std::chrono::milliseconds;

  explicit PricingModel(AppContext& context, QObject* parent = nullptr);
  ~PricingModel() override;

  // Starts the settings, the filters and the list, one after the other, then the countdown
  // from the interval; the 1 s tick runs from now.
  void start();

  const QList<PricingPriceReturn>& items() const { return m_items; }
  // Bumped whenever the list is replaced, so a view redraws its rows only then.
  quint64 itemsVersion() const { return m_itemsVersion; }
  bool loading() const { return m_loading; }
  bool searching() const { return m_searching; }
  int priceCheckIntervalMinutes() const { return m_priceCheckIntervalMinutes; }
  Duration remaining() const { return m_remaining; }
  bool countdownRunning() const { return m_countdownTimer.isActive(); }
  const std::optional<QDateTime>& nextCheckAt() const { return m_nextCheckAt; }
  const ProductFilterOptionsData& filterOptions() const { return m_filterOptions; }
  const std::optional<QString>& groupId() const { return m_groupId; }
  const std::optional<QString>& subgroupId() const { return m_subgroupId; }
  const QSet<qint64>& approvingIds() const { return m_approvingIds; }
  const QSet<qint64>& selectedIds() const { return m_selectedIds; }
  bool approvingSelected() const { return m_approvingSelected; }
  const std::optional<QString>& loadError() const { return m_loadError; }

  PricingCounts counts() const { return PricingCounts::of(m_items); }
  // The ids of the listed prices awaiting review, in list order.
  QList<qint64> awaitingIds() const;
  // How many ticked ids await review among the listed prices.
  int selectedCount() const;
  // At least one price awaits review and every one of them is ticked.
  bool allVisibleSelected() const;

  // Loads the list; true when it came. A failure keeps the list and, with `showError`, says so.
  QCoro::Task<bool> loadItems(bool showError = true);
  QCoro::Task<> approve(PricingPriceReturn price);
  QCoro::Task<> approveSelected();
  // Asks the backend to fetch new prices now, then reloads the list and restarts the countdown.
  QCoro::Task<> searchNow();
  // "all" means no choice. A group clears the subgroup; either clears the ticks; the options and
  // the list then reload side by side (the returned task ends with both).
  QCoro::Task<> setPricingFilter(PricingFilterLevel level, QString value);
  void toggleSelected(qint64 id, bool ticked);
  void toggleAllVisible(bool ticked);

 private:
  QCoro::Task<> loadSettingsAndItems();
  QCoro::Task<> loadPricingSettings();
  QCoro::Task<> loadFilters();
  void resetCountdown();
  void updateCountdown();
  Duration interval() const;

  AppContext& m_context;
  QList<PricingPriceReturn> m_items;
  quint64 m_itemsVersion = 0;
  bool m_loading = true;
  bool m_searching = false;
  int m_priceCheckIntervalMinutes = 5;
  // Until the first load sequence ends the countdown stands still at five whole minutes, the
  // product's default interval, whatever the minute's length.
  Duration m_remaining = std::chrono::seconds(300);
  QTimer m_countdownTimer;
  std::optional<QDateTime> m_nextCheckAt;
  ProductFilterOptionsData m_filterOptions;
  std::optional<QString> m_groupId;
  std::optional<QString> m_subgroupId;
  QSet<qint64> m_approvingIds;
  QSet<qint64> m_selectedIds;
  bool m_approvingSelected = false;
  std::optional<QString> m_loadError;
};
