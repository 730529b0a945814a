#include "app/features/fiscal_entry/model/product_link_dialog_model.h"

#include "app/api/monitor_api_config.h"
#include "app/api/service_call.h"
#include "app/features/fiscal_entry/model/fiscal_entry_error_text.h"
#include "app/features/fiscal_entry/model/fiscal_entry_numbers.h"
#include "app/features/fiscal_entry/model/fiscal_entry_requests.h"
#include "app/platform/app_context.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
namespace api = monitor_api;

ProductLinkDialogModel::ProductLinkDialogModel(AppContext& context, FiscalEntryDocument document,
                                               QObject* parent)
    : ScreenModel(parent), m_context(context), m_document(std::move(document)) {}

QCoro::Task<> ProductLinkDialogModel::loadPending() {
  const auto guard = lifeGuard();
  m_loading = true;
  m_error.reset();
  notify();
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, api::kFiscalEntryPendingProductLinks,
                           fiscalEntryDocumentArgs(m_document.id));
  if (!guard) co_return;
  Result<QList<FiscalEntryPendingProductLink>> pending =
      readDialogRecords<FiscalEntryPendingProductLink>(response);
  if (pending) {
    m_pending = std::move(pending).value();
    m_item = m_pending.isEmpty() ? std::nullopt : std::optional(m_pending.first());
    m_searchText.setText(m_item ? m_item->description : QString());
    notify();
    if (m_item) {
      co_await searchProducts();
      if (!guard) co_return;
    }
  } else {
    m_error = formatFiscalEntryClientError(pending.failure());
  }
  m_loading = false;
  notify();
}

QCoro::Task<> ProductLinkDialogModel::searchProducts() {
  const auto guard = lifeGuard();
  const quint64 round = ++m_searchRound;
  m_searching = true;
  m_product.reset();
  m_error.reset();
  notify();
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, api::kFiscalEntryProducts, PathArgs(),
                           productSearchQuery(m_document.branchId, m_searchText.text()));
  // A later search replaced this one: its reply is for a query no longer shown.
  if (!guard || round != m_searchRound) co_return;
  Result<QList<FiscalEntryTrelmoProductOption>> products =
      readDialogRecords<FiscalEntryTrelmoProductOption>(response);
  if (products) {
    m_products = std::move(products).value();
    ++m_productsVersion;
  } else {
    m_error = formatFiscalEntryClientError(products.failure());
  }
  m_searching = false;
  notify();
}

QCoro::Task<> ProductLinkDialogModel::chooseItem(
    std::optional<FiscalEntryPendingProductLink> item) {
  m_item = std::move(item);
  m_product.reset();
  m_searchText.setText(m_item ? m_item->description : QString());
  notify();
  return searchProducts();
}

void ProductLinkDialogModel::selectProduct(const FiscalEntryTrelmoProductOption& product) {
  m_product = product;
  notify();
}

void ProductLinkDialogModel::setFractionType(std::optional<QString> type) {
  m_fractionType = type.value_or(u"M"_s);
  notify();
}

QCoro::Task<> ProductLinkDialogModel::saveLink() {
  const auto guard = lifeGuard();
  if (!m_item || !m_product) {
    m_error = u"Selecione o item da nota e o produto do Trelmo."_s;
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
  Json body =
      productLinkBody(m_item->supplierCode, m_product->productId, *fraction, m_fractionType);
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, api::kFiscalEntryProductLinkSave,
                           fiscalEntryDocumentArgs(m_document.id), Query(), std::move(body));
  if (!guard) co_return;
  const Result<QString> confirmation = readDialogConfirmation(response, u"Produto vinculado."_s);
  m_saving = false;
  if (confirmation) {
    notify();
    emit closed(*confirmation);
    co_return;
  }
  m_error = formatFiscalEntryClientError(confirmation.failure());
  notify();
}
