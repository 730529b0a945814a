/*
 * Carries the state that both item dialogs share and the one save path they end in. Derived models
 * put their first request between startLoading and endLoading, and hand saveFraction a function
 * that builds the request body once the typed fraction is parsed.
 */
#include "app/features/fiscal_entry/model/invoice_item_dialog_model.h"

#include "app/api/failure_texts/fiscal_failure_texts.h"
#include "app/api/service_call.h"
#include "app/features/fiscal_entry/model/fiscal_entry_dialog_records.h"
#include "app/features/fiscal_entry/model/fiscal_entry_numbers.h"
#include "app/features/fiscal_entry/model/fiscal_entry_requests.h"
#include "app/platform/app_context.h"

using namespace Qt::StringLiterals;

InvoiceItemDialogModel::InvoiceItemDialogModel(AppContext& context, FiscalEntryDocument document,
                                               QString fraction, QObject* parent)
    : ScreenModel(parent),
      m_context(context),
      m_document(std::move(document)),
      m_fractionText(std::move(fraction)) {}

void InvoiceItemDialogModel::setFractionType(std::optional<QString> type) {
  m_fractionType = type.value_or(u"M"_s);
  notify();
}

void InvoiceItemDialogModel::startLoading() {
  m_loading = true;
  m_error.reset();
  notify();
}

void InvoiceItemDialogModel::endLoading() {
  m_loading = false;
  notify();
}

void InvoiceItemDialogModel::clearError() {
  m_error.reset();
  notify();
}

void InvoiceItemDialogModel::showError(QString text) {
  m_error = std::move(text);
  notify();
}

// Sets the error without notifying, unlike showError: callers go on to endLoading or their own
// notify, which publishes it.
void InvoiceItemDialogModel::showFailure(const Failure& failure) {
  m_error = formatFiscalEntryClientError(failure);
}

QCoro::Task<> InvoiceItemDialogModel::saveFraction(
    Endpoint endpoint, std::function<nlohmann::ordered_json(double fraction)> body, QString saved) {
  const auto guard = lifeGuard();
  const std::optional<double> fraction = parsePositiveDecimal(m_fractionText.text());
  if (!fraction) {
    showError(u"Informe uma fracao maior que zero."_s);
    co_return;
  }
  m_saving = true;
  clearError();
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, endpoint,
                           fiscalEntryDocumentArgs(m_document.id), Query(), body(*fraction));
  // The model may be destroyed during the wait, so no member is touched before this check.
  if (!guard) co_return;
  const Result<QString> confirmation = readDialogConfirmation(response, saved);
  // The flag drops before either outcome is published, so a listener to `closed` or to the new
  // error already sees the save as ended.
  m_saving = false;
  if (confirmation) {
    notify();
    emit closed(*confirmation);
    co_return;
  }
  showError(formatFiscalEntryClientError(confirmation.failure()));
}
