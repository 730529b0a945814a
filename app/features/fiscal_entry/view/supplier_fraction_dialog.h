#pragma once

#include <QCoro/QCoroTask>
#include <optional>

#include "app/features/fiscal_entry/model/fiscal_entry_records.h"
#include "app/features/fiscal_entry/view/invoice_item_dialog.h"

struct AppContext;
class SupplierFractionDialogModel;

// "Ajustar fracao do fornecedor", 680 wide: the bar while the items load, then the invoice, the
// item chosen with its ERP product, its fraction and direction, the empty text or the error.
// It answers with the backend's confirmation once a save went through.
class SupplierFractionDialog final : public InvoiceItemDialog {
  Q_OBJECT
 public:
  SupplierFractionDialog(AppContext& context, FiscalEntryDocument document,
                         QWidget* parent = nullptr);

  static constexpr int kWidth = 680;

  SupplierFractionDialogModel& model() const { return *m_model; }
  QString productLine() const;
  delmora::DButton& saveButton() const { return saveAction(); }

 private:
  void render() override;

  SupplierFractionDialogModel* m_model;
  ThemedLabel* m_product;
};

// Shows the dialog for `document` and loads its items; the confirmation, or none.
QCoro::Task<std::optional<QString>> showSupplierFractionDialog(QWidget* context,
                                                               AppContext& appContext,
                                                               FiscalEntryDocument document);
