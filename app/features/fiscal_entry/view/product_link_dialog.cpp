/*
 * Lets the user pair one pending invoice item with one product found by a search, and then save
 * that pair as a link. The model holds the items, the found products and both choices; the widgets
 * pass input to it, and `render` copies its state back into them. A press on a row therefore goes
 * through the model before the row is marked as chosen. The found rows are rebuilt only when the
 * model reports another product version, while their marks and enabled state are refreshed on each
 * render.
 */
#include "app/features/fiscal_entry/view/product_link_dialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/features/fiscal_entry/model/product_link_dialog_model.h"
#include "app/features/fiscal_entry/view/fiscal_entry_dialog_parts.h"
#include "app/widgets/app_inputs.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/accessibility/accessible_look.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
namespace icon = delmora::icon;
using delmora::DButton;
using delmora::DButtonVariant;
using delmora::Theme;

namespace {

// Caps the results box in logical pixels, so a long list scrolls inside it instead of stretching
// the form.
constexpr int kResultsMaxHeight = 280;

}  // namespace

// Builds the row from a copy of the product, so it stays valid after the model replaces its list.
// The colour callbacks read `isChecked()` when they are called, which lets the mark follow the
// state without being rebuilt.
ProductOptionRow::ProductOptionRow(const FiscalEntryTrelmoProductOption& product, QWidget* parent)
    : QAbstractButton(parent), m_product(product) {
  setObjectName(u"productOptionRow"_s);
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  // Makes Qt repaint the row when the pointer enters or leaves; the hover tint in `paintEvent`
  // depends on it.
  setAttribute(Qt::WA_Hover);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 8, 12, 8);
  row->setSpacing(10);
  m_mark = new ThemedIcon(icon::radioButtonUnchecked.toString(), 20, [this](const QWidget* w) {
    return isChecked() ? paletteAt(w).success : paletteAt(w).textSecondary;
  });
  row->addWidget(m_mark, 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* title = new ThemedLabel(productOptionTitle(product), [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodyMedium.font(700), paletteAt(w).textPrimary};
  });
  // Plain text keeps a description containing something like "<b>" from being read as markup.
  title->setTextFormat(Qt::PlainText);
  m_subtitle = new ThemedLabel(productOptionSubtitle(product), [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodySmall.font(), paletteAt(w).textSecondary};
  });
  m_subtitle->setTextFormat(Qt::PlainText);
  texts->addWidget(title);
  texts->addWidget(m_subtitle);
  row->addLayout(texts, 1);
  setAccessibleName(title->text());
  setAccessibleDescription(m_subtitle->text());
  // One of the found products, marked while chosen: a reader's press or toggle picks it as a
  // click does, never only flips the mark.
  delmora::AccessibleLook look = delmora::AccessibleLook::toggle(
      [this] { return isEnabled(); }, [this] { return isChecked(); }, [this] { click(); });
  look.role = QAccessible::RadioButton;
  delmora::setAccessibleLook(this, std::move(look));
}

// Brings the checked state and the glyph in line with the model's choice. `setChecked` does not
// emit `clicked`, so marking a row during a render never selects a product again.
void ProductOptionRow::setChosen(bool chosen) {
  setChecked(chosen);
  m_mark->setName((chosen ? icon::checkCircle : icon::radioButtonUnchecked).toString());
  update();
}

QString ProductOptionRow::subtitle() const {
  return m_subtitle->text();
}

// Paints only the background, and nothing for a row neither checked nor hovered. Checked wins over
// hover: a chosen row under the pointer gets the success colour at 0.08, not the text colour at
// 0.04.
void ProductOptionRow::paintEvent(QPaintEvent*) {
  if (!isChecked() && !underMouse()) return;
  QPainter painter(this);
  const AppDelmoraColors palette = paletteAt(this);
  painter.fillRect(rect(), delmora::withOpacity(isChecked() ? palette.success : palette.textPrimary,
                                                isChecked() ? 0.08 : 0.04));
}

// The base is constructed first, so `itemField()` and `fields()` are ready for use here. The model
// is a child of the dialog and is destroyed with it.
ProductLinkDialog::ProductLinkDialog(AppContext& context, FiscalEntryDocument document,
                                     QWidget* parent)
    : InvoiceItemDialog({u"Vincular produto do fornecedor"_s, u"productLinkDialog"_s,
                         u"Produto da nota"_s, u"productLinkItem"_s,
                         u"Nenhum produto pendente de vinculo foi encontrado para esta nota."_s},
                        document, parent),
      m_model(new ProductLinkDialogModel(context, document, this)) {
  // The dropdown reports only a key, which is looked up in the current pending items to give the
  // model the item itself.
  connect(&itemField(), &AppDropdown::changed, this, [this](const QString& key) {
    m_model->chooseItem(itemAt(m_model->pendingItems(), key));
  });
  QVBoxLayout* fields = &this->fields();
  m_issue = dialogNote(true);
  m_issue->setObjectName(u"productLinkIssue"_s);
  fields->addWidget(m_issue);
  addFractionRow(*m_model);

  auto* searchRow = new QHBoxLayout;
  searchRow->setSpacing(12);
  TextInputSpec search;
  search.label = u"Buscar produto existente no Trelmo"_s;
  m_search = new AppTextInput(m_model->searchText(), search);
  m_search->setObjectName(u"productLinkSearch"_s);
  // Return in the search field starts the same search as the button. Disabling the button does not
  // stop this path, so it checks `saving()` for itself.
  if (QLineEdit* line = m_search->lineEdit())
    connect(line, &QLineEdit::returnPressed, this, [this] {
      if (!m_model->saving()) m_model->searchProducts();
    });
  searchRow->addWidget(m_search, 1);
  m_searchButton = DButton::outlined(icon::search, u"Buscar"_s);
  m_searchButton->setObjectName(u"productLinkSearchButton"_s);
  m_searchButton->setAction([this] { return m_model->searchProducts(); });
  searchRow->addWidget(m_searchButton, 0, Qt::AlignBottom);
  fields->addLayout(searchRow);

  m_results = new TintedBox(paletteBox(&AppDelmoraColors::surface, 8));
  m_results->setObjectName(u"productLinkResults"_s);
  m_results->setMaximumHeight(kResultsMaxHeight);
  auto* results = new QVBoxLayout(m_results);
  results->setContentsMargins(1, 1, 1, 1);
  results->setSpacing(0);
  m_searchProgress = new InlineLoadingState(u"Buscando produtos"_s, InlineLoadingLook::bar(3));
  results->addWidget(m_searchProgress);
  auto* listInner = new QWidget;
  m_listColumn = new QVBoxLayout(listInner);
  m_listColumn->setContentsMargins(0, 0, 0, 0);
  m_listColumn->setSpacing(0);
  // The stretch stays the last entry of the column and pushes a short list to the top;
  // `renderRows` inserts before it and must never remove it.
  m_listColumn->addStretch(1);
  m_list = dialogScrollBody(listInner);
  m_list->setObjectName(u"productLinkRows"_s);
  // The box has a 1 px margin above and below its content, so the list gets 280 - 2 = 278 px and
  // both fit within the cap.
  m_list->setMaximumHeight(kResultsMaxHeight - 2);
  results->addWidget(m_list);
  m_noProducts = dialogNote(false);
  m_noProducts->setContentsMargins(12, 12, 12, 12);
  m_noProducts->setText(u"Nenhum produto encontrado para esta busca."_s);
  results->addWidget(m_noProducts);
  fields->addWidget(m_results);

  // The form scrolls here because the results can make it taller than the card's share of the
  // window.
  finish(*m_model, true, icon::hubOutlined, u"productLinkSave"_s,
         [this] { return m_model->saveLink(); });
  form().setObjectName(u"productLinkBody"_s);
  // Runs last because `render` touches every widget created above.
  render();
}

// Copies the whole model state into the widgets, so it can run after any change without knowing
// what changed.
void ProductLinkDialog::render() {
  const ProductLinkDialogModel& m = *m_model;
  renderItemChoices(itemField(), m.pendingItems(), m.selectedItem(), !m.saving());
  m_issue->setVisible(m.selectedItem().has_value());
  // Without a selected item the note is hidden and its text cleared, so no problem of an earlier
  // item lingers.
  m_issue->setText(m.selectedItem() ? m.selectedItem()->issue : QString());
  m_search->setFieldEnabled(!m.saving());
  m_searchButton->setLabel(m.searching() ? u"Buscando"_s : u"Buscar"_s);
  m_searchButton->setAccessibleName(m_searchButton->label());
  m_searchButton->setLoading(m.searching());
  // A running search or save blocks the button, so a press cannot start a second search.
  m_searchButton->setEnabled(!m.saving() && !m.searching());
  m_searchProgress->setVisible(m.searching());
  // Exactly one of three things fills the results box: the bar while searching, the list when
  // there are products, or the note when there are none.
  m_list->setVisible(!m.searching() && !m.products().isEmpty());
  m_noProducts->setVisible(!m.searching() && m.products().isEmpty());
  renderRows();
  // Saving needs both an item and a product; either one alone leaves the save action disabled.
  renderCommon(m, !m.pendingItems().isEmpty(), m.selectedItem() && m.selectedProduct(),
               u"Vincular produto"_s, u"Vinculando"_s);
}

// Works in two steps: rebuild the rows if the product version moved, then mark and enable them in
// any case. A changed choice or a save thus keeps the same row widgets.
void ProductLinkDialog::renderRows() {
  const ProductLinkDialogModel& m = *m_model;
  // The stored version starts at the largest 64-bit value, so a model counting up from a small
  // number gets its rows built on the first render.
  if (m.productsVersion() != m_rowsVersion) {
    m_rowsVersion = m.productsVersion();
    // The rows and the lines between them go, all but the closing stretch; freed by the event
    // loop, as the press of a row may be what got here.
    m_rows.clear();
    // Three products give three rows, two lines and the stretch, six entries in all; the loop
    // takes five and stops at the stretch.
    while (m_listColumn->count() > 1) {
      QLayoutItem* item = m_listColumn->takeAt(0);
      if (QWidget* widget = item->widget()) widget->deleteLater();
      // `takeAt` hands over the layout entry, which is separate from the widget it holds and has
      // to be deleted on its own.
      delete item;
    }
    for (const FiscalEntryTrelmoProductOption& product : m.products()) {
      if (!m_rows.isEmpty()) {
        // The 1 px line between two rows.
        auto* line = new TintedBox(paletteBox(&AppDelmoraColors::border, 0));
        line->setFixedHeight(1);
        m_listColumn->insertWidget(m_listColumn->count() - 1, line);
      }
      auto* row = new ProductOptionRow(product);
      // The product is captured by value, so the press does not depend on the model's list staying
      // unchanged.
      connect(row, &QAbstractButton::clicked, this,
              [this, product] { m_model->selectProduct(product); });
      // The last index belongs to the stretch, so inserting there puts the row just before it and
      // keeps the model's order.
      m_listColumn->insertWidget(m_listColumn->count() - 1, row);
      m_rows.append(row);
    }
  }
  for (ProductOptionRow* row : std::as_const(m_rows)) {
    // Compared with `sameProduct` rather than by position, so the choice is still found after a
    // new search returns the product in another place.
    row->setChosen(m.selectedProduct() && m.selectedProduct()->sameProduct(row->product()));
    row->setEnabled(!m.saving());
  }
}

// `isVisibleTo(this)` ignores whether the dialog itself is on screen, but gives an empty text when
// the note or a parent inside the dialog is hidden.
QString ProductLinkDialog::issueText() const {
  return m_issue->isVisibleTo(this) ? m_issue->text() : QString();
}

QString ProductLinkDialog::resultsText() const {
  return m_noProducts->isVisibleTo(this) ? m_noProducts->text() : QString();
}

bool ProductLinkDialog::searchingShown() const {
  return m_searchProgress->isVisibleTo(this);
}

// Starts the loading before the dialog is handed over, then returns the task of the shared helper,
// which takes ownership of the dialog.
QCoro::Task<std::optional<QString>> showProductLinkDialog(QWidget* context, AppContext& appContext,
                                                          FiscalEntryDocument document) {
  auto dialog = std::make_unique<ProductLinkDialog>(appContext, std::move(document));
  dialog->model().loadPending();
  delmora::ModalOptions options;
  options.width = ProductLinkDialog::kWidth;
  options.maxHeightShare = ProductLinkDialog::kHeightShare;
  return showInvoiceItemDialog(context, std::move(dialog), options);
}
