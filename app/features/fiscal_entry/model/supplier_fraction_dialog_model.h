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

// "Ajustar fracao do fornecedor" for one invoice: its items with an active supplier-product
// link, the one being edited with its fraction and direction, and the save. Failures stay in the
// dialog as `error`; a save that went through ends with `closed` and the backend's text.
class SupplierFractionDialogModel final : public ScreenModel {
  Q_OBJECT
 public:
  SupplierFractionDialogModel(AppContext& context, FiscalEntryDocument document,
                              QObject* parent = nullptr);

  const FiscalEntryDocument& document() const { return m_document; }
  TextModel& fractionText() { return m_fractionText; }
  const QList<FiscalEntrySupplierFractionItem>& items() const { return m_items; }
  const std::optional<FiscalEntrySupplierFractionItem>& selectedItem() const { return m_selected; }
  const QString& fractionType() const { return m_fractionType; }
  bool loading() const { return m_loading; }
  bool saving() const { return m_saving; }
  const std::optional<QString>& error() const { return m_error; }

  QCoro::Task<> loadItems();
  // Edits `item` (none: nothing), its fraction and direction replacing what was typed.
  void selectItem(std::optional<FiscalEntrySupplierFractionItem> item);
  // "M" or "D"; none gives "M".
  void setFractionType(std::optional<QString> type);
  QCoro::Task<> save();

 signals:
  void closed(const QString& confirmation);

 private:
  AppContext& m_context;
  FiscalEntryDocument m_document;
  TextModel m_fractionText;
  QList<FiscalEntrySupplierFractionItem> m_items;
  std::optional<FiscalEntrySupplierFractionItem> m_selected;
  QString m_fractionType = QStringLiteral("M");
  bool m_loading = true;
  bool m_saving = false;
  std::optional<QString> m_error;
};
