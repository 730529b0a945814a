#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>

#include "app/features/fiscal_entry/model/fiscal_entry_dialog_records.h"
#include "app/features/fiscal_entry/model/fiscal_entry_records.h"
#include "app/widgets/app_inputs.h"

class QHBoxLayout;
class QScrollArea;
class TextModel;
class ThemedLabel;

namespace delmora {
class DButton;
class ModalCard;
}  // namespace delmora

// The pieces both invoice dialogs are made of.

// "Nota " + number + " - " + supplier, each "-" when empty, in the small title style at 900.
ThemedLabel* invoiceHeading(const FiscalEntryDocument& document);
// A small bold line in the danger colour, or in the secondary text colour (`danger` false).
ThemedLabel* dialogNote(bool danger);
// The row of "Fracao / qtde por caixa" and the 180 wide "Tipo" with "M - multiplica" and
// "D - divide"; a choice of none stores "M".
struct FractionRow {
  QHBoxLayout* row;
  AppTextInput* fraction;
  AppDropdown* type;
};
FractionRow fractionRow(TextModel& fraction, std::function<void(std::optional<QString>)> onType);
// The dialog's two actions: "Cancelar" (text), which dismisses it, and the filled save button
// with `icon`, busy while its press runs `save`.
struct DialogActions {
  delmora::DButton* cancel = nullptr;
  delmora::DButton* save = nullptr;
};
DialogActions addDialogActions(delmora::ModalCard& card, QStringView icon, QString saveObjectName,
                               std::function<QCoro::Task<>()> save);
// Both actions while a save runs or not: "Cancelar" only when idle, the save reading `busy` with
// its indicator while saving and enabled only when idle and `ready`.
void renderDialogActions(const DialogActions& actions, bool saving, bool ready, const QString& idle,
                         const QString& busy);

// The items of an invoice in the dialog's dropdown, keyed by their place, and the chosen one.
template <class Item>
void renderItemChoices(AppDropdown& field, const QList<Item>& items,
                       const std::optional<Item>& selected, bool enabled) {
  QList<delmora::DDropdownItem> entries;
  std::optional<QString> chosen;
  for (qsizetype i = 0; i < items.size(); ++i) {
    entries.append({QString::number(i),
                    supplierItemLabel(items[i].supplierCode, items[i].description), QString()});
    if (!chosen && selected == items[i]) chosen = QString::number(i);
  }
  field.setItems(std::move(entries));
  field.setValue(chosen);
  field.setFieldEnabled(enabled);
}

// The item a dropdown key names, or none.
template <class Item>
std::optional<Item> itemAt(const QList<Item>& items, const QString& key) {
  bool ok = false;
  const int i = key.toInt(&ok);
  return ok && i >= 0 && i < items.size() ? std::optional<Item>(items[i]) : std::nullopt;
}

// A frameless scrolling body that asks for its content's whole height (up to its maximum
// height), so the card grows with it until the card's own caps make it scroll.
QScrollArea* dialogScrollBody(QWidget* inner);
