#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <optional>

#include "app/features/fiscal_entry/model/fiscal_entry_records.h"
#include "app/features/fiscal_entry/view/fiscal_entry_dialog_parts.h"
#include "gallery/src/overlay/modal_host.h"

class InvoiceItemDialogModel;
class QVBoxLayout;
class InlineErrorState;
class InlineLoadingState;
class ThemedLabel;

// The skeleton both invoice item dialogs share: the bar while the first lists load, then the
// invoice, the item choice and the dialog's own fields, the text for an invoice with nothing to
// edit and the error; "Cancelar" and the save. It answers with the backend's confirmation once
// its model saved, and leaves the model when it closes.
class InvoiceItemDialog : public delmora::ModalCard {
  Q_OBJECT
 public:
  ~InvoiceItemDialog() override;

  InlineLoadingState& progress() const { return *m_progress; }
  QWidget& form() const { return *m_form; }
  AppDropdown& itemField() const { return *m_item; }
  AppTextInput& fractionField() const { return *m_fraction; }
  AppDropdown& typeField() const { return *m_type; }
  QString emptyText() const;
  QString errorText() const;
  delmora::DButton& cancelButton() const { return *m_actions.cancel; }

 protected:
  struct Texts {
    QString title;
    QString objectName;
    QString itemLabel;
    QString itemObjectName;
    QString empty;  // for an invoice with nothing to edit
  };
  InvoiceItemDialog(const Texts& texts, const FiscalEntryDocument& document, QWidget* parent);

  // Where the dialog's own fields go, under the item choice.
  QVBoxLayout& fields() const { return *m_fieldColumn; }
  // The fraction and its direction, for `model`.
  void addFractionRow(InvoiceItemDialogModel& model);
  // Puts the form in the card (scrolling when `scrolls`), adds the actions and follows `model`.
  void finish(InvoiceItemDialogModel& model, bool scrolls, QStringView saveIcon,
              QString saveObjectName, std::function<QCoro::Task<>()> save);
  // What every render shows of `model`: the bar or the form, the fields or the empty text, the
  // fraction, the error and the actions, the save labelled `idle` or `busy` and enabled when
  // `ready`.
  void renderCommon(const InvoiceItemDialogModel& model, bool hasItems, bool ready,
                    const QString& idle, const QString& busy);
  delmora::DButton& saveAction() const { return *m_actions.save; }

  virtual void render() = 0;

 private:
  InvoiceItemDialogModel* m_model = nullptr;
  InlineLoadingState* m_progress;
  QWidget* m_inner;
  QVBoxLayout* m_column;
  QWidget* m_form = nullptr;
  QWidget* m_fields;
  QVBoxLayout* m_fieldColumn;
  AppDropdown* m_item;
  AppTextInput* m_fraction = nullptr;
  AppDropdown* m_type = nullptr;
  ThemedLabel* m_empty = nullptr;
  InlineErrorState* m_error = nullptr;
  DialogActions m_actions;
};

// Shows `dialog` over the window with `options`; the confirmation it answered with, or none.
QCoro::Task<std::optional<QString>> showInvoiceItemDialog(QWidget* context,
                                                          std::unique_ptr<InvoiceItemDialog> dialog,
                                                          delmora::ModalOptions options);
