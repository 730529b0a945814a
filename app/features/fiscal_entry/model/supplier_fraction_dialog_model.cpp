/*
 * Loads an invoice's supplier items, puts one up for editing and saves its fraction. Selecting an
 * item overwrites the shared fraction text and direction, and the save reads both back from the
 * base, so what is sent is what the operator last left there.
 */
#include "app/features/fiscal_entry/model/supplier_fraction_dialog_model.h"

#include "app/api/monitor_api_config.h"
#include "app/api/service_call.h"
#include "app/features/fiscal_entry/model/fiscal_entry_numbers.h"
#include "app/features/fiscal_entry/model/fiscal_entry_requests.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

SupplierFractionDialogModel::SupplierFractionDialogModel(AppContext& context,
                                                         FiscalEntryDocument document,
                                                         QObject* parent)
    : InvoiceItemDialogModel(context, std::move(document), QString(), parent) {}

QCoro::Task<> SupplierFractionDialogModel::loadItems() {
  const auto guard = lifeGuard();
  startLoading();
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, monitor_api::kFiscalEntrySupplierFractions,
                           fiscalEntryDocumentArgs(document().id));
  if (!guard) co_return;
  Result<QList<FiscalEntrySupplierFractionItem>> items =
      readDialogRecords<FiscalEntrySupplierFractionItem>(response);
  if (items) {
    m_items = std::move(items).value();
    // The first item is opened for editing; an empty list selects none, which also clears the
    // fraction text.
    selectItem(m_items.isEmpty() ? std::nullopt : std::optional(m_items.first()));
  } else {
    // Items and selection from an earlier load stay as they were.
    showFailure(items.failure());
  }
  endLoading();
}

// Text and direction change together with the item, so a fraction typed for the previous one can't
// be saved under the new supplier code.
void SupplierFractionDialogModel::selectItem(std::optional<FiscalEntrySupplierFractionItem> item) {
  m_selected = std::move(item);
  fractionText().setText(m_selected ? formatFractionInput(m_selected->fraction) : QString());
  // Through the base, which notifies.
  setFractionType(normalizedFractionType(m_selected ? m_selected->fractionType : QString()));
}

QCoro::Task<> SupplierFractionDialogModel::save() {
  if (!m_selected) {
    showError(u"Selecione o produto do fornecedor."_s);
    co_return;
  }
  // The code and direction are copied into the body function, while the fraction is passed in by
  // saveFraction after it has parsed the text.
  const QString supplierCode = m_selected->supplierCode;
  const QString type = fractionType();
  // Named before the wait: g++ 12 destroys a temporary handed to a coroutine there twice.
  std::function<Json(double)> body = [supplierCode, type](double fraction) {
    return fractionSaveBody(supplierCode, fraction, type);
  };
  const QString saved = u"Fracao atualizada."_s;
  co_await saveFraction(monitor_api::kFiscalEntrySupplierFractionSave, std::move(body), saved);
}
