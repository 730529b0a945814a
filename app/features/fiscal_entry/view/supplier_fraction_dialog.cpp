#include "app/features/fiscal_entry/view/supplier_fraction_dialog.h"

#include <QVBoxLayout>

#include "app/features/fiscal_entry/model/supplier_fraction_dialog_model.h"
#include "app/features/fiscal_entry/view/fiscal_entry_dialog_parts.h"
#include "app/widgets/app_inputs.h"
#include "app/widgets/progress_indicators.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"

using namespace Qt::StringLiterals;
using delmora::DButton;
using delmora::DButtonVariant;

SupplierFractionDialog::SupplierFractionDialog(AppContext& context, FiscalEntryDocument document,
                                               QWidget* parent)
    : delmora::ModalCard(u"Ajustar fracao do fornecedor"_s, parent),
      m_model(new SupplierFractionDialogModel(context, document, this)) {
  setObjectName(u"supplierFractionDialog"_s);
  setAccessibleName(u"Ajustar fracao do fornecedor"_s);
  m_progress = new ThinProgressBar;
  m_progress->setFixedHeight(3);
  m_progress->setAccessibleName(u"Carregando itens da nota"_s);
  content()->addWidget(m_progress);

  m_form = new QWidget;
  auto* column = new QVBoxLayout(m_form);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  column->addWidget(invoiceHeading(document));
  m_fields = new QWidget;
  auto* fields = new QVBoxLayout(m_fields);
  fields->setContentsMargins(0, 0, 0, 0);
  fields->setSpacing(10);
  m_item = new AppDropdown(u"Produto do fornecedor"_s);
  m_item->setObjectName(u"supplierFractionItem"_s);
  m_item->setAccessibleName(u"Produto do fornecedor"_s);
  connect(m_item, &AppDropdown::changed, this,
          [this](const QString& key) { m_model->selectItem(itemAt(m_model->items(), key)); });
  fields->addWidget(m_item);
  m_product = dialogNote(false);
  m_product->setObjectName(u"supplierFractionProduct"_s);
  fields->addWidget(m_product);
  const FractionRow row = fractionRow(m_model->fractionText(), [this](std::optional<QString> type) {
    m_model->setFractionType(std::move(type));
  });
  m_fraction = row.fraction;
  m_type = row.type;
  fields->addLayout(row.row);
  column->addWidget(m_fields);
  m_empty = dialogNote(false);
  m_empty->setText(
      u"Nenhum vinculo ativo em import_produto foi encontrado para os itens desta nota."_s);
  column->addWidget(m_empty);
  m_error = dialogNote(true);
  m_error->setObjectName(u"fiscalEntryDialogError"_s);
  column->addWidget(m_error);
  content()->addWidget(m_form);

  m_actions = addDialogActions(*this, delmora::icon::tuneRounded, u"supplierFractionSave"_s,
                               [this] { return m_model->save(); });

  connect(m_model, &StatePart::changed, this, &SupplierFractionDialog::render);
  connect(m_model, &SupplierFractionDialogModel::closed, this,
          [this](const QString& confirmation) { answer(confirmation); });
  // Once closed, whatever is still on its way finds the dialog gone.
  connect(this, &ModalCard::closeRequested, m_model, &ScreenModel::markLeft);
  render();
}

SupplierFractionDialog::~SupplierFractionDialog() {
  m_model->markLeft();
}

void SupplierFractionDialog::render() {
  const SupplierFractionDialogModel& m = *m_model;
  m_progress->setVisible(m.loading());
  m_form->setVisible(!m.loading());
  const bool hasItems = !m.items().isEmpty();
  m_fields->setVisible(hasItems);
  m_empty->setVisible(!hasItems);
  renderItemChoices(*m_item, m.items(), m.selectedItem(), !m.saving());
  const auto& selected = m.selectedItem();
  m_product->setVisible(selected.has_value());
  if (selected)
    m_product->setText(u"Produto Trelmo: "_s + QString::number(selected->productCode) + u" - "_s +
                       selected->productDescription);
  m_fraction->setFieldEnabled(!m.saving());
  m_type->setValue(m.fractionType());
  m_type->setFieldEnabled(!m.saving());
  m_error->setVisible(m.error().has_value());
  m_error->setText(m.error().value_or(QString()));
  renderDialogActions(m_actions, m.saving(), selected.has_value(), u"Salvar fracao"_s,
                      u"Salvando"_s);
}

QString SupplierFractionDialog::productLine() const {
  return m_product->isVisibleTo(this) ? m_product->text() : QString();
}

QString SupplierFractionDialog::emptyText() const {
  return m_empty->isVisibleTo(this) && m_form->isVisibleTo(this) ? m_empty->text() : QString();
}

QString SupplierFractionDialog::errorText() const {
  return m_error->isVisibleTo(this) ? m_error->text() : QString();
}

QCoro::Task<std::optional<QString>> showSupplierFractionDialog(QWidget* context,
                                                               AppContext& appContext,
                                                               FiscalEntryDocument document) {
  auto dialog = std::make_unique<SupplierFractionDialog>(appContext, std::move(document));
  SupplierFractionDialogModel& model = dialog->model();
  model.loadItems();
  delmora::ModalOptions options;
  options.width = SupplierFractionDialog::kWidth;
  const std::optional<QVariant> answer =
      co_await delmora::ModalHost::of(context).show(std::move(dialog), options);
  if (!answer) co_return std::nullopt;
  co_return answer->toString();
}
