#pragma once

#include <QAbstractTableModel>
#include <QList>

#include "app/records/lc224_product_preview.h"

// The LC 224 preview as a list: "Situacao", "Codigo", "NCM", "Produto", one row per product in
// the reply's order. The product column's display text is the description; `DetailRole` gives
// the line under it.
class Lc224PreviewRows final : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { Status, Code, Ncm, Product, ColumnCount };
  enum Role { AppliesRole = Qt::UserRole + 1, DetailRole };

  using QAbstractTableModel::QAbstractTableModel;
  void setProducts(const QList<Lc224ProductPreview>& products);
  const QList<Lc224ProductPreview>& products() const { return m_products; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  QList<Lc224ProductPreview> m_products;
};
