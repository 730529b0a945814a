#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <optional>

#include "app/features/fiscal_entry/model/fiscal_entry_dialog_records.h"
#include "app/features/fiscal_entry/model/invoice_item_dialog_model.h"

// "Vincular produto do fornecedor" for one invoice: its items without a usable link, a search
// of the ERP's products of the invoice's branch, the chosen item and product, the fraction with
// its direction, and the link save. A search started while another runs replaces it: the older
// one's reply is dropped, so the list always answers the latest search (the item chosen last).
class ProductLinkDialogModel final : public InvoiceItemDialogModel {
  Q_OBJECT
 public:
  ProductLinkDialogModel(AppContext& context, FiscalEntryDocument document,
                         QObject* parent = nullptr);

  TextModel& searchText() { return m_searchText; }
  const QList<FiscalEntryPendingProductLink>& pendingItems() const { return m_pending; }
  const QList<FiscalEntryTrelmoProductOption>& products() const { return m_products; }
  // Moved each time a search replaces the products.
  quint64 productsVersion() const { return m_productsVersion; }
  const std::optional<FiscalEntryPendingProductLink>& selectedItem() const { return m_item; }
  const std::optional<FiscalEntryTrelmoProductOption>& selectedProduct() const { return m_product; }
  bool searching() const { return m_searching; }

  // The pending items, then the first item's search; `loading` holds until both end.
  QCoro::Task<> loadPending();
  // Searches with the search text; the previous list stays until the reply.
  QCoro::Task<> searchProducts();
  // Chooses the item, clears the product, searches for the item's description.
  QCoro::Task<> chooseItem(std::optional<FiscalEntryPendingProductLink> item);
  void selectProduct(const FiscalEntryTrelmoProductOption& product);
  QCoro::Task<> saveLink();

 private:
  TextModel m_searchText;
  QList<FiscalEntryPendingProductLink> m_pending;
  QList<FiscalEntryTrelmoProductOption> m_products;
  std::optional<FiscalEntryPendingProductLink> m_item;
  std::optional<FiscalEntryTrelmoProductOption> m_product;
  quint64 m_productsVersion = 0;
  quint64 m_searchRound = 0;  // moved by each search; only the latest one applies its reply
  bool m_searching = false;
};
