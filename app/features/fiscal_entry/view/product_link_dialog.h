#pragma once

#include <QAbstractButton>
#include <QCoro/QCoroTask>
#include <optional>

#include "app/features/fiscal_entry/model/fiscal_entry_dialog_records.h"
#include "app/features/fiscal_entry/model/fiscal_entry_records.h"
#include "app/features/fiscal_entry/view/invoice_item_dialog.h"

struct AppContext;
class AppDropdown;
class AppTextInput;
class InlineLoadingState;
class ProductLinkDialogModel;
class QScrollArea;
class QVBoxLayout;
class ThemedIcon;
class ThemedLabel;
class TintedBox;

namespace delmora {
class DButton;
}

// One product a search found: a check when it is the chosen one, its code and description over
// the barcode and prices. Pressing it chooses it.
class ProductOptionRow final : public QAbstractButton {
  Q_OBJECT
 public:
  ProductOptionRow(const FiscalEntryTrelmoProductOption& product, QWidget* parent = nullptr);
  const FiscalEntryTrelmoProductOption& product() const { return m_product; }
  void setChosen(bool chosen);
  QString subtitle() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  FiscalEntryTrelmoProductOption m_product;
  ThemedIcon* m_mark;
  ThemedLabel* m_subtitle;
};

// "Vincular produto do fornecedor", 760 wide and at most 72 % of the window high: the bar
// while the items and the first search load, then the invoice item to link with its problem,
// the fraction, the product search and its results, the empty texts or the error. It answers
// with the backend's confirmation once a link was saved.
class ProductLinkDialog final : public InvoiceItemDialog {
  Q_OBJECT
 public:
  ProductLinkDialog(AppContext& context, FiscalEntryDocument document, QWidget* parent = nullptr);

  static constexpr int kWidth = 760;
  static constexpr double kHeightShare = 0.72;

  ProductLinkDialogModel& model() const { return *m_model; }
  AppTextInput& searchField() const { return *m_search; }
  delmora::DButton& searchButton() const { return *m_searchButton; }
  QList<ProductOptionRow*> rows() const { return m_rows; }
  QString issueText() const;
  QString resultsText() const;
  bool searchingShown() const;
  delmora::DButton& linkButton() const { return saveAction(); }

 private:
  void render() override;
  void renderRows();

  ProductLinkDialogModel* m_model;
  ThemedLabel* m_issue;
  AppTextInput* m_search;
  delmora::DButton* m_searchButton;
  TintedBox* m_results;
  InlineLoadingState* m_searchProgress;
  QScrollArea* m_list;
  QVBoxLayout* m_listColumn;
  ThemedLabel* m_noProducts;
  QList<ProductOptionRow*> m_rows;
  quint64 m_rowsVersion = ~quint64(0);
};

// Shows the dialog for `document` and loads its items; the confirmation, or none.
QCoro::Task<std::optional<QString>> showProductLinkDialog(QWidget* context, AppContext& appContext,
                                                          FiscalEntryDocument document);
