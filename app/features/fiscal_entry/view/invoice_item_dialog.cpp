/*
 * Common frame of the dialogs that work on one item of an invoice. The constructor builds the
 * heading, the item dropdown and the empty note; the concrete dialog then adds its fields, with
 * addFractionRow() among them, and calls finish(), which closes the form and ties it to the model.
 * From then on each change of the model leads to render(), where renderCommon() sets the shared
 * parts, and the model's `closed` signal gives the dialog its answer.
 */
#include "app/features/fiscal_entry/view/invoice_item_dialog.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "app/features/fiscal_entry/model/invoice_item_dialog_model.h"
#include "app/widgets/app_inputs.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/themed_widgets.h"

InvoiceItemDialog::InvoiceItemDialog(const Texts& texts, const FiscalEntryDocument& document,
                                     QWidget* parent)
    : delmora::ModalCard(texts.title, parent) {
  setObjectName(texts.objectName);
  setAccessibleName(texts.title);
  m_progress =
      new InlineLoadingState(QStringLiteral("Carregando itens da nota"), InlineLoadingLook::bar(3));
  content()->addWidget(m_progress);

  m_inner = new QWidget;
  m_column = new QVBoxLayout(m_inner);
  m_column->setContentsMargins(0, 0, 0, 0);
  m_column->setSpacing(12);
  m_column->addWidget(invoiceHeading(document));
  m_fields = new QWidget;
  m_fieldColumn = new QVBoxLayout(m_fields);
  m_fieldColumn->setContentsMargins(0, 0, 0, 0);
  m_fieldColumn->setSpacing(10);
  m_item = new AppDropdown(texts.itemLabel);
  m_item->setObjectName(texts.itemObjectName);
  m_item->setAccessibleName(texts.itemLabel);
  m_fieldColumn->addWidget(m_item);
  m_column->addWidget(m_fields);
  // Not in the layout yet: finish() adds it, so it stands below whatever fields are added in
  // between.
  m_empty = dialogNote(false);
  m_empty->setText(texts.empty);
}

// m_model is null if finish() was never reached.
InvoiceItemDialog::~InvoiceItemDialog() {
  if (m_model) m_model->markLeft();
}

// The model is captured by reference, so it has to live as long as the row can report a change.
void InvoiceItemDialog::addFractionRow(InvoiceItemDialogModel& model) {
  const FractionRow row = fractionRow(model.fractionText(), [&model](std::optional<QString> type) {
    model.setFractionType(std::move(type));
  });
  m_fraction = row.fraction;
  m_type = row.type;
  m_fieldColumn->addLayout(row.row);
}

// Call it once, after the fields are added: it sets m_form, m_error and m_actions, which
// renderCommon() uses unchecked.
void InvoiceItemDialog::finish(InvoiceItemDialogModel& model, bool scrolls, QStringView saveIcon,
                               QString saveObjectName, std::function<QCoro::Task<>()> save) {
  m_model = &model;
  m_column->addWidget(m_empty);
  m_error = new InlineErrorState(InlineErrorLook::Line, QString(), QString());
  m_error->setObjectName(QStringLiteral("fiscalEntryDialogError"));
  m_column->addWidget(m_error);
  if (scrolls) {
    // Taller than the card may be, the form scrolls.
    m_inner->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // Keeps the fields together at the top when the scroll area is higher than the form.
    m_column->addStretch(1);
    m_form = dialogScrollBody(m_inner);
    content()->addWidget(m_form, 1);
  } else {
    m_form = m_inner;
    content()->addWidget(m_form);
  }
  m_actions = addDialogActions(*this, saveIcon, std::move(saveObjectName), std::move(save));
  connect(&model, &StatePart::changed, this, [this] { render(); });
  connect(&model, &InvoiceItemDialogModel::closed, this,
          [this](const QString& confirmation) { answer(confirmation); });
  // Once closed, whatever is still on its way finds the dialog gone.
  connect(this, &ModalCard::closeRequested, &model, &ScreenModel::markLeft);
}

// Needs addFractionRow() and finish() to have run. Progress and form exclude each other, as do
// fields and empty note, so the note shows only once loading is over.
void InvoiceItemDialog::renderCommon(const InvoiceItemDialogModel& m, bool hasItems, bool ready,
                                     const QString& idle, const QString& busy) {
  m_progress->setVisible(m.loading());
  m_form->setVisible(!m.loading());
  m_fields->setVisible(hasItems);
  m_empty->setVisible(!hasItems);
  m_fraction->setFieldEnabled(!m.saving());
  m_type->setValue(m.fractionType());
  m_type->setFieldEnabled(!m.saving());
  m_error->setVisible(m.error().has_value());
  m_error->setMessage(m.error().value_or(QString()));
  renderDialogActions(m_actions, m.saving(), ready, idle, busy);
}

// Visibility is asked relative to the dialog, so the answer holds even before the dialog itself is
// on screen; during loading the hidden form makes it empty.
QString InvoiceItemDialog::emptyText() const {
  return m_empty->isVisibleTo(this) && m_form->isVisibleTo(this) ? m_empty->text() : QString();
}

QString InvoiceItemDialog::errorText() const {
  return m_error->isVisibleTo(this) ? m_error->message() : QString();
}

// Ends when the dialog has closed. No value means it closed without an answer; a confirmation
// comes back as its text, even an empty one.
QCoro::Task<std::optional<QString>> showInvoiceItemDialog(QWidget* context,
                                                          std::unique_ptr<InvoiceItemDialog> dialog,
                                                          delmora::ModalOptions options) {
  const std::optional<QVariant> answer =
      co_await delmora::ModalHost::of(context).show(std::move(dialog), options);
  if (!answer) co_return std::nullopt;
  co_return answer->toString();
}
