/*
 * Saves the LC 224 report as a file: three dialogs in turn give the period, the format and the
 * folder, then the report is fetched and its bytes are written there. Giving up any dialog ends
 * the run with nothing sent. A failed request and a failed write travel in the same result, so one
 * set of toasts at the end reports both.
 */
#include "app/api/failure_texts/failure_text.h"
#include "app/api/monitor_api_config.h"
#include "app/api/reply_read.h"
#include "app/api/service_call.h"
#include "app/features/products/model/lc224_report.h"
#include "app/features/products/model/products_model.h"
#include "app/helpers/folder_file.h"
#include "app/helpers/off_thread.h"
#include "app/platform/app_context.h"
#include "app/platform/clock.h"
#include "app/platform/file_picker.h"
#include "app/platform/ui_port.h"

using namespace Qt::StringLiterals;

QCoro::Task<> ProductsModel::generateLc224Report() {
  if (m_generatingLc224Report) co_return;
  // The screen can go away during any wait, so this is tested after each dialog before a member is
  // touched again.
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
  // A request that got no answer keeps its own failure; an answered one still has its status
  // checked.
  const Result<HttpResponse> accepted = response ? statusOrRaise(*response) : response;
  // Starts as success only for an accepted reply. Otherwise it carries the request's failure and
  // the write below is skipped.
  Result<void> saved = accepted ? Result<void>() : accepted.failure();
  if (accepted) {
    // Written and flushed on the shared pool while the window keeps answering (a named future:
    // see offThread).
    const QFuture<Result<void>> writing =
        offThread([folder = *folder, name, bytes = accepted->body] {
          // Works on captured copies of the folder, the name and the bytes, so it does not need
          // the model to be alive.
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
  // Reached after success and failure alike, so the report can be asked for again.
  m_generatingLc224Report = false;
  notify();
}
