#include <QUrl>

#include "app/api/failure_texts/failure_text.h"
#include "app/api/monitor_api_config.h"
#include "app/api/reply_read.h"
#include "app/api/service_call.h"
#include "app/build_config.h"
#include "app/features/products/model/lc224_report.h"
#include "app/features/products/model/product_requests.h"
#include "app/features/products/model/products_model.h"
#include "app/helpers/folder_file.h"
#include "app/helpers/off_thread.h"
#include "app/platform/app_context.h"
#include "app/platform/clock.h"
#include "app/platform/file_picker.h"
#include "app/platform/ui_port.h"
#include "app/platform/url_launcher.h"
#include "app/state/branches/branch_directory.h"

// The operator's actions: the LC 224 report, the do-not-send switches one by one and for the
// ticked rows, a product's history and the Brivex panel. A write that fails moves its switch
// back and says why; once the screen is left nothing is shown.

using namespace Qt::StringLiterals;

QCoro::Task<> ProductsModel::generateLc224Report() {
  if (m_generatingLc224Report) co_return;
  const auto guard = lifeGuard();
  DateRangeRequest periodRequest = lc224PeriodRequest(m_context.clock.now().date());
  const std::optional<DateRange> period = co_await m_context.ui.pickDateRange(periodRequest);
  if (!guard || !period) co_return;
  ChoiceRequest formatRequest = lc224FormatRequest(*period);
  const std::optional<QString> format = co_await m_context.ui.choose(formatRequest);
  if (!guard || !format) co_return;
  const std::optional<QString> folder = co_await m_context.folderPicker.pickFolder(
      u"Escolha a pasta para salvar o relatorio LC 224"_s);
  if (!guard || !folder) co_return;
  m_generatingLc224Report = true;
  notify();
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, monitor_api::kLc224Report, {},
                           lc224ReportQuery(*format, *period));
  // The operator asked for the file: it is saved even when the screen has been left meanwhile,
  // only the toasts and the flag need the screen.
  const QString name = lc224ReportFileName(*format, *period);
  const Result<HttpResponse> accepted = response ? statusOrRaise(*response) : response;
  Result<void> saved = accepted ? Result<void>() : accepted.failure();
  if (accepted) {
    // Written and flushed on the shared pool while the window keeps answering (a named future:
    // see offThread).
    const QFuture<Result<void>> writing =
        offThread([folder = *folder, name, bytes = accepted->body] {
          return saveFileInFolder(folder, name, bytes);
        });
    saved = co_await writing;
  }
  if (!guard) co_return;
  if (saved) {
    m_context.ui.toast(ToastKind::Success, u"Relatorio salvo em "_s + name + u'.');
  } else if (saved.failure().kind == Failure::Kind::Timeout) {
    m_context.ui.toast(ToastKind::Warning,
                       u"A geracao do relatorio demorou mais que o esperado. Tente novamente."_s);
  } else {
    m_context.ui.toast(
        ToastKind::Error,
        failureTextAfter(u"Nao foi possivel gerar o relatorio LC 224: "_s, saved.failure()));
  }
  m_generatingLc224Report = false;
  notify();
}

QCoro::Task<> ProductsModel::setProductBlocked(ProductIntegration product, bool doNotSend) {
  const auto guard = lifeGuard();
  const QString key = productBlockKey(product);
  const bool wasBlocked = m_blockedProductKeys.contains(key);
  switchBlockedKey(key, doNotSend);
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, monitor_api::kProductPreferencesSave, {},
                           {}, productPreferenceBody(product, m_branches.branches(), doNotSend));
  if (!guard) co_return;
  const Result<HttpResponse> accepted = response ? statusOrRaise(*response) : response;
  if (accepted) co_return;
  switchBlockedKey(key, wasBlocked);
  m_context.ui.toast(ToastKind::Error,
                     failureTextAfter(u"Nao foi possivel gravar a preferencia do produto: "_s,
                                      accepted.failure()));
}

QCoro::Task<> ProductsModel::setSelectedProductsBlocked(bool doNotSend) {
  const auto guard = lifeGuard();
  QList<ProductIntegration> rows;
  for (const ProductIntegration& product : std::as_const(m_products))
    if (isSelected(product)) rows.append(product);
  // One after the other: a refused write has its own toast and does not stop the rest.
  for (const ProductIntegration& row : std::as_const(rows)) {
    co_await setProductBlocked(row, doNotSend);
    if (!guard) co_return;
  }
  m_selectedProductKeys.clear();
  notify();
}

QCoro::Task<> ProductsModel::showProductHistory(ProductIntegration product) {
  // Nothing follows the dialog's closing, which may come after the screen was left.
  if (!m_dialogs.showHistory) co_return;
  co_await m_dialogs.showHistory(std::move(product), m_filters.activityPeriodFilter);
}

QCoro::Task<> ProductsModel::openBrivexPanel() {
  const Result<bool> opened =
      co_await m_context.urlLauncher.open(QUrl(QStringLiteral(TOLVARA_BRIVEX_PANEL_URL)));
  // The panel is a convenience: a browser that does not open is not worth a message.
  (void)opened;
}
