#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QTimer>
#include <optional>

#include "app/features/common/screen_model.h"
#include "app/features/products/model/product_history_data.h"
#include "app/features/products/model/product_integration.h"

struct AppContext;

// The history dialog's state while it is shown: the last history loaded under the activity
// period it was opened with ("all" for none), the last failure, and the reloads every few
// seconds while a subject is still being received. A load asks for the audit log and the
// return topics, both sent before either is awaited. At most one load runs at a time; a failed
// reload keeps the history shown.
class ProductHistoryLoaderModel final : public ScreenModel {
  Q_OBJECT
 public:
  ProductHistoryLoaderModel(AppContext& context, ProductIntegration product, QString activityPeriod,
                            QObject* parent = nullptr);
  ~ProductHistoryLoaderModel() override;

  // The first load, with the spinner.
  void start();
  // The dialog closed: the reloads stop and replies still on their way change nothing.
  void close();

  const ProductIntegration& product() const { return m_product; }
  const std::optional<ProductHistoryData>& data() const { return m_data; }
  const std::optional<Failure>& error() const { return m_error; }
  // Moves on each history loaded, so a view rebuilds its content only for new data.
  quint64 dataVersion() const { return m_dataVersion; }
  bool loading() const { return m_loading; }
  bool fetching() const { return m_fetching; }
  bool refreshing() const { return m_refresh.isActive(); }

  // Puts the trimmed value on the clipboard and, while the dialog is shown, says so; a blank
  // value copies nothing.
  QCoro::Task<> copyProductInfo(QString label, QString value);

 private:
  QCoro::Task<> load(bool withSpinner);
  void syncAutoRefresh();

  AppContext& m_context;
  ProductIntegration m_product;
  QString m_activityPeriod;
  QTimer m_refresh;
  std::optional<ProductHistoryData> m_data;
  std::optional<Failure> m_error;
  quint64 m_dataVersion = 0;
  bool m_loading = true;
  bool m_fetching = false;
};
