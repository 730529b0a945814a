#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

#include "app/features/common/screen_model.h"
#include "app/features/products/model/product_integration.h"
#include "app/features/products/model/product_list_filters.h"
#include "app/features/products/model/product_page_data.h"
#include "app/features/products/model/product_tax_dashboard_data.h"
#include "app/records/product_filter_options.h"
#include "app/state/screen_callbacks.h"

struct AppContext;
class BranchDirectory;
class TextModel;

// The screen's own dialog, which the view opens: a product's history under an activity period
// ("all" for none), until closed.
struct ProductsDialogs {
  std::function<QCoro::Task<>(ProductIntegration product, QString activityPeriod)> showHistory;
};

// The monitored-products screen for one visit: the page of products shown with its counters,
// the filter options, the do-not-send marks and the ticked rows, and every action of the
// screen's controls. Requests are never cancelled or queued; the page shown is always the one
// of the latest page request (see `loadProductsPage`).
class ProductsModel final : public ScreenModel {
  Q_OBJECT
 public:
  ProductsModel(AppContext& context, const BranchDirectory& branches,
                RefreshMonitorData refreshMonitorData, ProductsDialogs dialogs = {},
                QObject* parent = nullptr);
  ~ProductsModel() override;

  // Starts the preferences, the filter options and the first page, in this order, without
  // waiting for each other.
  void start();

  const ProductListFilters& filters() const { return m_filters; }
  int selectedTab() const { return m_filters.selectedTab; }
  const QString& searchText() const { return m_filters.searchText; }
  const QString& selectedBranchId() const { return m_filters.selectedBranchId; }
  qint64 page() const { return m_page; }
  TextModel& searchTextModel() const { return *m_searchTextModel; }
  const QSet<QString>& blockedProductKeys() const { return m_blockedProductKeys; }
  const QSet<QString>& selectedProductKeys() const { return m_selectedProductKeys; }
  const QList<ProductIntegration>& products() const { return m_products; }
  const ProductSummaryData& summary() const { return m_summary; }
  const ProductFilterOptionsData& filterOptions() const { return m_filterOptions; }
  qint64 totalItems() const { return m_totalItems; }
  bool searchPending() const { return m_searchDebounce.isActive(); }
  bool showIndicators() const { return m_showIndicators; }
  bool showFilters() const { return m_showFilters; }
  bool refreshing() const { return m_refreshing; }
  bool loadingProducts() const { return m_loadingProducts; }
  bool loadingTaxDashboard() const { return m_loadingTaxDashboard; }
  // None until a dashboard load first succeeds; kept while the indicators are closed.
  const std::optional<ProductTaxDashboardData>& taxDashboard() const { return m_taxDashboard; }
  bool generatingLc224Report() const { return m_generatingLc224Report; }

  // The pages the total fills (at least one) and the page shown, kept within them.
  qint64 pageCount() const;
  qint64 shownPage() const;

  // Whether a product's key is marked do-not-send (the table shows a product inactive in the
  // ERP marked whatever this says) and whether it is ticked.
  bool isBlocked(const ProductIntegration& product) const;
  bool isSelected(const ProductIntegration& product) const;

  // Loads a page (the current one without an argument); never fails, failures are toasts.
  QCoro::Task<> loadProductsPage(std::optional<qint64> page = std::nullopt);
  QCoro::Task<> loadProductFilters();
  QCoro::Task<> loadProductPreferences();
  // Silent: a failure keeps the dashboard shown and only clears the loading flag. Loads are
  // neither queued nor dropped: each success replaces the dashboard, the first to end clears
  // the flag.
  QCoro::Task<> loadTaxDashboard();
  // The central refresh, then the options, the dashboard (while the indicators are open), page 0
  // and the preferences, each after the other.
  QCoro::Task<> refreshData();

  void selectTab(int index);
  void goToPage(qint64 page);
  // Reloads page 0 only once typing has paused; edits of the search's text model come here.
  void setSearchText(QString text);
  void clearSearch();
  void selectBranch(QString branchId);
  void setMercadologicalFilter(const QString& level, const QString& optionId);
  void toggleProductFilters();
  // Opens or closes the indicators; the dashboard is fetched on the first opening only.
  void toggleProductIndicators();
  void setActivityPeriodFilter(const QString& value);
  void setTaxChangedFilter(const QString& value);
  void setLc224Filter(const QString& value);
  void setHideDoNotSendProducts(bool hide);
  void setIncludeInactiveProducts(bool include);

  void toggleProductSelection(const ProductIntegration& product, bool ticked);
  void selectAllVisibleProducts(bool ticked);
  // The switch moves at once; a write that fails moves it back and says why.
  QCoro::Task<> setProductBlocked(ProductIntegration product, bool doNotSend);
  QCoro::Task<> setSelectedProductsBlocked(bool doNotSend);

  // The Brivex web panel in the browser; nothing is shown when it cannot be opened.
  QCoro::Task<> openBrivexPanel();
  // The LC 224 sales report of a period the operator picks, in the format chosen, saved in a
  // folder picked: one at a time; a cancelled choice sends nothing. A reply that comes after
  // the screen was left is still saved, silently.
  QCoro::Task<> generateLc224Report();

  // A product's history under the activity period chosen now, until its dialog closes.
  QCoro::Task<> showProductHistory(ProductIntegration product);

 private:
  // A filter changed: back to page 0 and shown, then the options and the dashboard (when asked)
  // and page 0 load.
  void reloadFromFirstPage(bool emptySelection, bool withOptions = false,
                           bool withDashboard = false);
  void startPageReload();
  // Sets a product's do-not-send switch as shown, kept over any preferences read in flight.
  void switchBlockedKey(const QString& key, bool doNotSend);

  AppContext& m_context;
  const BranchDirectory& m_branches;
  RefreshMonitorData m_refreshMonitorData;
  ProductsDialogs m_dialogs;
  ProductListFilters m_filters;
  TextModel* m_searchTextModel;
  qint64 m_page = 0;
  QSet<QString> m_blockedProductKeys;
  // Switches flipped while a preferences read is in flight, laid over what that read brings.
  QHash<QString, bool> m_switchedWhileReading;
  int m_preferenceReads = 0;
  QSet<QString> m_selectedProductKeys;
  QList<ProductIntegration> m_products;
  ProductSummaryData m_summary;
  ProductFilterOptionsData m_filterOptions;
  std::optional<ProductTaxDashboardData> m_taxDashboard;
  qint64 m_totalItems = 0;
  QTimer m_searchDebounce;
  // Counts page requests: a reply to any but the latest is dropped, so an older, slower reply
  // can never replace the page the latest request brings.
  quint64 m_pageRequest = 0;
  bool m_showIndicators = false;
  bool m_showFilters = false;
  bool m_refreshing = false;
  bool m_loadingProducts = false;
  bool m_loadingTaxDashboard = false;
  bool m_generatingLc224Report = false;
};
