#pragma once

#include "app/features/products/model/product_rows.h"
#include "app/widgets/lists/list_delegate.h"

class QAbstractItemView;

// How the products table paints its rows: the band of a row (the card colour, lit on hover; an
// inactive row on the input fill and faded), and the cells that are more than a line of text.

RowLook productRowLook(const QModelIndex& index, const RowState& state, const QWidget* context);

// A wide row's height: the layout's least 104, or more when the theme's type needs it, so
// every row fits two lines of description, the code line and the tax chips.
int wideProductRowHeight(const QWidget* context);

// The product's identity: wide, the description on up to two lines, the code line (after the
// "Inativo no Trelmo" badge of an inactive product) and the three tax chips, whose status a
// screen reader hears after the cell's tooltip; compact, one line of description and short code
// line behind a hidden-eye mark for an inactive product.
class ProductIdentityDelegate final : public ListDelegate {
  Q_OBJECT
 public:
  ProductIdentityDelegate(QAbstractItemView* view, int gap);

  QString description(const QModelIndex& index) const override;

 protected:
  void paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                    const QModelIndex& index) const override;
  QString toolTipAt(const QStyleOptionViewItem& option, const QModelIndex& index,
                    QPoint point) const override;

 private:
  int m_gap;
};

// The LC 224 dot and the condition icon, each at the start of its cell.
class ProductMarkDelegate final : public ListDelegate {
  Q_OBJECT
 public:
  ProductMarkDelegate(QAbstractItemView* view, ProductColumn column);

 protected:
  void paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                    const QModelIndex& index) const override;

 private:
  ProductColumn m_column;
};

// The changes: wide, the first two on a line each; compact, one line.
class ProductChangesDelegate final : public ListDelegate {
  Q_OBJECT
 public:
  ProductChangesDelegate(QAbstractItemView* view, int gap);

 protected:
  void paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                    const QModelIndex& index) const override;
  QString toolTipAt(const QStyleOptionViewItem& option, const QModelIndex& index,
                    QPoint point) const override;

 private:
  int m_gap;
};
