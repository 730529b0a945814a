#pragma once

#include <QWidget>
#include <functional>

#include "app/features/products/model/product_integration.h"
#include "app/features/products/view/product_table_columns.h"
#include "app/theme/delmora_theme.h"

class QCheckBox;
class QHBoxLayout;
class QLayout;
class QLabel;
class ThemedIcon;
class ThemedLabel;
class ElidedText;
class TintedBox;
class ProductTaxLabel;
class ProductConditionIcon;
class Lc224StatusDot;
namespace delmora {
class DSwitchToggle;
}

// What a row does on the user's behalf; the table forwards each to its owner.
struct ProductRowActions {
  std::function<void(const ProductIntegration&, bool ticked)> toggleSelection;
  std::function<void(const ProductIntegration&, bool blocked)> setBlocked;
  std::function<void(const ProductIntegration&)> showHistory;
};

// One product's row of the products table. The table keeps a pool of them and gives each a new
// product on every render, so a page change moves no widgets in or out.
class ProductTableRow final : public QWidget {
  Q_OBJECT
 public:
  explicit ProductTableRow(ProductRowActions actions, QWidget* parent = nullptr);

  void setContent(const ProductIntegration& product, const ProductTableLayout& layout, bool ticked,
                  bool marked);
  const ProductIntegration& product() const { return m_product; }
  bool inactive() const { return !m_product.activeInTrelmo; }

  QCheckBox& checkBox() const { return *m_check; }
  delmora::DSwitchToggle& doNotSendSwitch() const { return *m_switch; }
  QCheckBox& doNotSendCheckBox() const { return *m_blockCheck; }
  // The control that shows the do-not-send mark in the current layout.
  QWidget& doNotSendControl() const;
  QWidget& identityCell() const { return *m_identity; }
  QString cellText(ProductColumn column) const;
  QColor fill() const;
  // Its height is set from its cells (see fitHeight), so the table never asks it per width.
  bool hasHeightForWidth() const override { return false; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QWidget* cell(ProductColumn column, QWidget* content);
  void applyLayout(const ProductTableLayout& layout);
  void applyCheckColors();
  // A wide row stands as high as its tallest cell needs at the cells' fixed widths, at least the
  // layout's row height; computed once per content instead of at every width a layout tries.
  void fitHeight();

  ProductRowActions m_actions;
  ProductIntegration m_product;
  bool m_wide = false, m_hovered = false;
  int m_minHeight = 0, m_contentWidth = 0;
  QHBoxLayout* m_row;
  QWidget* m_cells[kProductColumnCount]{};
  QCheckBox* m_check;
  QWidget* m_identity;
  ThemedIcon* m_compactInactiveIcon;
  ThemedLabel* m_description;
  ElidedText* m_compactDescription;
  TintedBox* m_inactiveBadge;
  ElidedText* m_codes;
  QWidget* m_taxes;
  ProductTaxLabel *m_icms, *m_pisCofins, *m_ibsCbs;
  Lc224StatusDot* m_lc;
  ProductConditionIcon* m_condition;
  ThemedLabel* m_changes;
  ElidedText* m_noChanges;
  ElidedText *m_sent, *m_received, *m_branch;
  delmora::DSwitchToggle* m_switch;
  QCheckBox* m_blockCheck;
  QWidget* m_blockCell;
  QWidget* m_veil;
  QList<QLayout*> m_cellLayouts;  // the layouts inside the row, the innermost first
};
