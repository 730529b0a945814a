/*
 * Lets the user pick a supplier item of an invoice and save a changed fraction for it. The
 * dropdown's key becomes an item in the model, and `render` writes the model's state back to the
 * widgets. The constructor adds the product line and fraction row before `finish`, and renders
 * once everything exists.
 */
#include "app/features/fiscal_entry/view/supplier_fraction_dialog.h"

#include <QVBoxLayout>

#include "app/features/fiscal_entry/model/supplier_fraction_dialog_model.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/icons/icon_names.h"

using namespace Qt::StringLiterals;

SupplierFractionDialog::SupplierFractionDialog(AppContext& context, FiscalEntryDocument document,
                                               QWidget* parent)
    : InvoiceItemDialog(
          {u"Ajustar fracao do fornecedor"_s, u"supplierFractionDialog"_s,
           u"Produto do fornecedor"_s, u"supplierFractionItem"_s,
           u"Nenhum vinculo ativo em import_produto foi encontrado para os itens desta nota."_s},
          document, parent),
      m_model(new SupplierFractionDialogModel(context, document, this)) {
  connect(&itemField(), &AppDropdown::changed, this,
          [this](const QString& key) { m_model->selectItem(itemAt(m_model->items(), key)); });
  m_product = dialogNote(false);
  m_product->setObjectName(u"supplierFractionProduct"_s);
  fields().addWidget(m_product);
  addFractionRow(*m_model);
  // The form is short, with no results list, so it is placed without scrolling.
  finish(*m_model, false, delmora::icon::tuneRounded, u"supplierFractionSave"_s,
         [this] { return m_model->save(); });
  render();
}

void SupplierFractionDialog::render() {
  const SupplierFractionDialogModel& m = *m_model;
  renderItemChoices(itemField(), m.items(), m.selectedItem(), !m.saving());
  const auto& selected = m.selectedItem();
  m_product->setVisible(selected.has_value());
  // With nothing selected the old text stays in the hidden label, which is why `productLine`
  // checks visibility first. Code 12 with description "Cafe" reads "Produto Trelmo: 12 - Cafe".
  if (selected)
    m_product->setText(u"Produto Trelmo: "_s + QString::number(selected->productCode) + u" - "_s +
                       selected->productDescription);
  renderCommon(m, !m.items().isEmpty(), selected.has_value(), u"Salvar fracao"_s, u"Salvando"_s);
}

// Empty while the line is hidden, whether or not the dialog itself is on screen.
QString SupplierFractionDialog::productLine() const {
  return m_product->isVisibleTo(this) ? m_product->text() : QString();
}

// The model starts loading before the shared helper takes over the dialog and shows it.
QCoro::Task<std::optional<QString>> showSupplierFractionDialog(QWidget* context,
                                                               AppContext& appContext,
                                                               FiscalEntryDocument document) {
  auto dialog = std::make_unique<SupplierFractionDialog>(appContext, std::move(document));
  dialog->model().loadItems();
  delmora::ModalOptions options;
  options.width = SupplierFractionDialog::kWidth;
  return showInvoiceItemDialog(context, std::move(dialog), options);
}
