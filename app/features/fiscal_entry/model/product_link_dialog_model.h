#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <optional>

#include "app/features/common/screen_model.h"
#include "app/features/fiscal_entry/model/fiscal_entry_dialog_records.h"
#include "app/features/fiscal_entry/model/fiscal_entry_records.h"
#include "app/helpers/text_model.h"

struct AppContext;

// "Vincular produto do fornecedor" for one invoice: its items without a usable link, a search
// of the ERP's products of the invoice's branch, the chosen item and product, the fraction with
// its direction, and the link save. A search started while another runs replaces it: the older
// one's reply is dropped, so the list always answers the latest search (the item chosen last).
class ProductLinkDialogModel final : public ScreenModel {
  Q_OBJECT
 public:
  ProductLinkDialogModel(AppContext& context, FiscalEntryDocument document,
                         QObject* parent = nullptr);

  const FiscalEntryDocument& document() const { return m_document; }
  TextModel& searchText() { return m_searchText; }
  TextModel& fractionText() { return m_fractionText; }
  const QList<FiscalEntryPendingProductLink>& pendingItems() const { return m_pending; }
  const QList<FiscalEntryTrelmoProductOption>& products() const { return m_products; }
  // Moved each time a search replaces the products.
  quint64 productsVersion() const { return m_productsVersion; }
  const std::optional<FiscalEntryPendingProductLink>& selectedItem() const { return m_item; }
  const std::optional<FiscalEntryTrelmoProductOption>& selectedProduct() const { return m_product; }
  const QString& fractionType() const { return m_fractionType; }
  bool loading() const { return m_loading; }
  bool searching() const { return m_searching; }
  bool saving() const { return m_saving; }
  const std::optional<QString>& error() const { return m_error; }

  // The pending items, then the first item's search; `loading` holds until both end.
  QCoro::Task<> loadPending();
  // Searches with the search text; the previous list stays until the reply.
  QCoro::Task<> searchProducts();
  // Chooses the item, clears the product, searches for the item's description.
  QCoro::Task<> chooseItem(std::optional<FiscalEntryPendingProductLink> item);
  void selectProduct(const FiscalEntryTrelmoProductOption& product);
  // "M" or "D"; none gives "M".
  void setFractionType(std::optional<QString> type);
  QCoro::Task<> saveLink();

 signals:
  void closed(const QString& confirmation);

 private:
  AppContext& m_context;
  FiscalEntryDocument m_document;
  TextModel m_searchText;
  TextModel m_fractionText{QStringLiteral("1")};
  QList<FiscalEntryPendingProductLink> m_pending;
  QList<FiscalEntryTrelmoProductOption> m_products;
  std::optional<FiscalEntryPendingProductLink> m_item;
  std::optional<FiscalEntryTrelmoProductOption> m_product;
  QString m_fractionType = QStringLiteral("M");
  quint64 m_productsVersion = 0;
  quint64 m_searchRound = 0;  // moved by each search; only the latest one applies its reply
  bool m_loading = true;
  bool m_searching = false;
  bool m_saving = false;
  std::optional<QString> m_error;
};
