/*
 * Loads the items of an invoice that wait for a link, searches products for the chosen one and
 * saves the pair. Loading picks the first item and runs its search; choosing another item starts a
 * new search. The search round decides which reply may change the list, and the product choice is
 * dropped whenever a search starts.
 */
#include "app/features/fiscal_entry/model/product_link_dialog_model.h"

#include "app/api/failure_texts/fiscal_failure_texts.h"
#include "app/api/monitor_api_config.h"
#include "app/api/service_call.h"
#include "app/features/fiscal_entry/model/fiscal_entry_numbers.h"
#include "app/features/fiscal_entry/model/fiscal_entry_requests.h"
#include "app/platform/app_context.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

ProductLinkDialogModel::ProductLinkDialogModel(AppContext& context, FiscalEntryDocument document,
                                               QObject* parent)
    : InvoiceItemDialogModel(context, std::move(document), u"1"_s, parent) {}

QCoro::Task<> ProductLinkDialogModel::loadPending() {
  const auto guard = lifeGuard();
  startLoading();
  const Result<HttpResponse> response = co_await callService(
      m_context, Service::Monitor, monitor_api::kFiscalEntryPendingProductLinks,
      fiscalEntryDocumentArgs(document().id));
  if (!guard) co_return;
  Result<QList<FiscalEntryPendingProductLink>> pending =
      readDialogRecords<FiscalEntryPendingProductLink>(response);
  if (pending) {
    m_pending = std::move(pending).value();
    // An empty list leaves no item, which blanks the search text and skips the search below.
    m_item = m_pending.isEmpty() ? std::nullopt : std::optional(m_pending.first());
    m_searchText.setText(m_item ? m_item->description : QString());
    notify();
    if (m_item) {
      co_await searchProducts();
      if (!guard) co_return;
    }
  } else {
    showFailure(pending.failure());
  }
  endLoading();
}

QCoro::Task<> ProductLinkDialogModel::searchProducts() {
  const auto guard = lifeGuard();
  // Numbers this search. If search 1 still waits when search 2 starts, the member is 2, so reply 1
  // finds 1 != 2 and returns without clearing `searching`, which by then belongs to search 2.
  const quint64 round = ++m_searchRound;
  m_searching = true;
  m_product.reset();
  clearError();
  const Result<HttpResponse> response = co_await callService(
      m_context, Service::Monitor, monitor_api::kFiscalEntryProducts, PathArgs(),
      productSearchQuery(document().branchId, m_searchText.text()));
  // A later search replaced this one: its reply is for a query no longer shown.
  if (!guard || round != m_searchRound) co_return;
  Result<QList<FiscalEntryTrelmoProductOption>> products =
      readDialogRecords<FiscalEntryTrelmoProductOption>(response);
  if (products) {
    m_products = std::move(products).value();
    ++m_productsVersion;
  } else {
    // The old products and their version stay; just the error changes.
    showFailure(products.failure());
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
  // Not a coroutine itself: the choice above is applied at once and the caller gets the search's
  // own task to await.
  return searchProducts();
}

void ProductLinkDialogModel::selectProduct(const FiscalEntryTrelmoProductOption& product) {
  m_product = product;
  notify();
}

QCoro::Task<> ProductLinkDialogModel::saveLink() {
  if (!m_item || !m_product) {
    showError(u"Selecione o item da nota e o produto do Trelmo."_s);
    co_return;
  }
  // Copied out of the selection so that the body function reads no member of this model.
  const QString supplierCode = m_item->supplierCode;
  const qint64 productId = m_product->productId;
  const QString type = fractionType();
  // Named before the wait: g++ 12 destroys a temporary handed to a coroutine there twice.
  std::function<Json(double)> body = [supplierCode, productId, type](double fraction) {
    return productLinkBody(supplierCode, productId, fraction, type);
  };
  const QString saved = u"Produto vinculado."_s;
  co_await saveFraction(monitor_api::kFiscalEntryProductLinkSave, std::move(body), saved);
}
