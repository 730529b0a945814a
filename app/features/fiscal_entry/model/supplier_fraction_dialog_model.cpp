#include "app/features/fiscal_entry/model/supplier_fraction_dialog_model.h"

#include "app/api/monitor_api_config.h"
#include "app/api/service_call.h"
#include "app/features/fiscal_entry/model/fiscal_entry_error_text.h"
#include "app/features/fiscal_entry/model/fiscal_entry_numbers.h"
#include "app/features/fiscal_entry/model/fiscal_entry_requests.h"
#include "app/platform/app_context.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
namespace api = monitor_api;

SupplierFractionDialogModel::SupplierFractionDialogModel(AppContext& context,
                                                         FiscalEntryDocument document,
                                                         QObject* parent)
    : ScreenModel(parent), m_context(context), m_document(std::move(document)) {}

QCoro::Task<> SupplierFractionDialogModel::loadItems() {
  const auto guard = lifeGuard();
  m_loading = true;
  m_error.reset();
  notify();
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, api::kFiscalEntrySupplierFractions,
                           fiscalEntryDocumentArgs(m_document.id));
  if (!guard) co_return;
  Result<QList<FiscalEntrySupplierFractionItem>> items =
      readDialogRecords<FiscalEntrySupplierFractionItem>(response);
  if (items) {
    m_items = std::move(items).value();
    selectItem(m_items.isEmpty() ? std::nullopt : std::optional(m_items.first()));
  } else {
    m_error = formatFiscalEntryClientError(items.failure());
  }
  m_loading = false;
  notify();
}

void SupplierFractionDialogModel::selectItem(std::optional<FiscalEntrySupplierFractionItem> item) {
  m_selected = std::move(item);
  m_fractionText.setText(m_selected ? formatFractionInput(m_selected->fraction) : QString());
  m_fractionType = normalizedFractionType(m_selected ? m_selected->fractionType : QString());
  notify();
}

void SupplierFractionDialogModel::setFractionType(std::optional<QString> type) {
  m_fractionType = type.value_or(u"M"_s);
  notify();
}

QCoro::Task<> SupplierFractionDialogModel::save() {
  const auto guard = lifeGuard();
  if (!m_selected) {
    m_error = u"Selecione o produto do fornecedor."_s;
    notify();
    co_return;
  }
  const std::optional<double> fraction = parsePositiveDecimal(m_fractionText.text());
  if (!fraction) {
    m_error = u"Informe uma fracao maior que zero."_s;
    notify();
    co_return;
  }
  m_saving = true;
  m_error.reset();
  notify();
  Json body = fractionSaveBody(m_selected->supplierCode, *fraction, m_fractionType);
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, api::kFiscalEntrySupplierFractionSave,
                           fiscalEntryDocumentArgs(m_document.id), Query(), std::move(body));
  if (!guard) co_return;
  const Result<QString> confirmation = readDialogConfirmation(response, u"Fracao atualizada."_s);
  m_saving = false;
  if (confirmation) {
    notify();
    emit closed(*confirmation);
    co_return;
  }
  m_error = formatFiscalEntryClientError(confirmation.failure());
  notify();
}
