#pragma once

#include <QCoro/QCoroTask>
#include <optional>

#include "app/features/fiscal_entry/model/fiscal_entry_records.h"
#include "app/features/fiscal_entry/view/fiscal_entry_dialog_parts.h"
#include "gallery/src/overlay/modal_host.h"

struct AppContext;
class AppDropdown;
class AppTextInput;
class SupplierFractionDialogModel;
class ThemedLabel;
class ThinProgressBar;

namespace delmora {
class DButton;
}

// "Ajustar fracao do fornecedor", 680 wide: the bar while the items load, then the invoice, the
// item chosen with its ERP product, its fraction and direction, the empty text or the error.
// It answers with the backend's confirmation once a save went through.
class SupplierFractionDialog final : public delmora::ModalCard {
  Q_OBJECT
 public:
  SupplierFractionDialog(AppContext& context, FiscalEntryDocument document,
                         QWidget* parent = nullptr);
  ~SupplierFractionDialog() override;

  static constexpr int kWidth = 680;

  SupplierFractionDialogModel& model() const { return *m_model; }
  ThinProgressBar& progress() const { return *m_progress; }
  QWidget& form() const { return *m_form; }
  AppDropdown& itemField() const { return *m_item; }
  AppTextInput& fractionField() const { return *m_fraction; }
  AppDropdown& typeField() const { return *m_type; }
  QString productLine() const;
  QString emptyText() const;
  QString errorText() const;
  delmora::DButton& cancelButton() const { return *m_actions.cancel; }
  delmora::DButton& saveButton() const { return *m_actions.save; }

 private:
  void render();

  SupplierFractionDialogModel* m_model;
  ThinProgressBar* m_progress;
  QWidget* m_form;
  QWidget* m_fields;
  AppDropdown* m_item;
  ThemedLabel* m_product;
  AppTextInput* m_fraction;
  AppDropdown* m_type;
  ThemedLabel* m_empty;
  ThemedLabel* m_error;
  DialogActions m_actions;
};

// Shows the dialog for `document` and loads its items; the confirmation, or none.
QCoro::Task<std::optional<QString>> showSupplierFractionDialog(QWidget* context,
                                                               AppContext& appContext,
                                                               FiscalEntryDocument document);
