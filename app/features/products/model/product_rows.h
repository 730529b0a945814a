#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QString>

#include "app/features/products/model/product_integration.h"

// The products table's columns, in the order they stand.
enum class ProductColumn {
  Check,
  Product,
  Lc,
  Condition,
  Changes,
  Sent,
  Received,
  Branch,
  Blocked
};
inline constexpr int kProductColumnCount = 9;

// What the table shows: a page's products in the reply's order, the keys ticked and marked
// do-not-send (all the screen state's) and whether the cells take their wide texts.
struct ProductTableRows {
  QList<ProductIntegration> products;
  QSet<QString> selectedKeys, blockedKeys;
  bool wide = false;
};

// A page of products as a table: each cell's text by DisplayRole (what Ctrl+C copies and a
// screen reader reads), tooltips, and the tick and do-not-send marks as check states, usable
// only for a product active in the ERP. Setting a check state asks the owner through a signal;
// the marks change when the owner renders again. New rows replace the old in one reset; the
// same rows with other marks change only those cells, and the same rows and marks nothing.
class ProductRows final : public QAbstractTableModel {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(ProductRows)
 public:
  explicit ProductRows(QObject* parent = nullptr);

  void setRows(ProductTableRows rows);
  const ProductIntegration& product(int row) const { return m_rows.products.at(row); }
  bool wide() const { return m_rows.wide; }
  bool ticked(int row) const;
  // Shown on for an inactive product whatever its mark, as it is never sent.
  bool shownBlocked(int row) const;
  // Whether every product active in the ERP is ticked, and how many are active.
  bool activeRowsAllTicked(int& activeRows) const;
  // The row of the product with `key`, -1 when the page holds none.
  int rowOfKey(const QString& key) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 signals:
  void tickRequested(const ProductIntegration& product, bool ticked);
  void blockRequested(const ProductIntegration& product, bool blocked);

 private:
  QString text(const ProductIntegration& product, ProductColumn column) const;
  QString toolTip(const ProductIntegration& product, ProductColumn column) const;

  ProductTableRows m_rows;
};
