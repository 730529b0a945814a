#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <optional>

#include "app/features/fiscal_entry/model/fiscal_entry_dialog_records.h"
#include "app/features/fiscal_entry/model/invoice_item_dialog_model.h"

// "Ajustar fracao do fornecedor" for one invoice: its items with an active supplier-product
// link, the one being edited with its fraction and direction, and the save. Failures stay in the
// dialog as `error`; a save that went through ends with `closed` and the backend's text.
class SupplierFractionDialogModel final : public InvoiceItemDialogModel {
  Q_OBJECT
 public:
  SupplierFractionDialogModel(AppContext& context, FiscalEntryDocument document,
                              QObject* parent = nullptr);

  const QList<FiscalEntrySupplierFractionItem>& items() const { return m_items; }
  const std::optional<FiscalEntrySupplierFractionItem>& selectedItem() const { return m_selected; }

  QCoro::Task<> loadItems();
  // Edits `item` (none: nothing), its fraction and direction replacing what was typed.
  void selectItem(std::optional<FiscalEntrySupplierFractionItem> item);
  QCoro::Task<> save();

 private:
  QList<FiscalEntrySupplierFractionItem> m_items;
  std::optional<FiscalEntrySupplierFractionItem> m_selected;
};
