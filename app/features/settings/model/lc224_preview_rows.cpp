/*
 * Serves a list of product previews to Qt views as a flat, read-only table. New products arrive as
 * a whole list and reset the model only when something differs; the views then pull cells and
 * titles by column and role.
 */
#include "app/features/settings/model/lc224_preview_rows.h"

using namespace Qt::StringLiterals;

// A reset makes views drop their selection and current item, so an identical list is ignored. The
// comparison is by position: the same products in another order count as a change.
void Lc224PreviewRows::setProducts(const QList<Lc224ProductPreview>& products) {
  bool same = products.size() == m_products.size();
  for (qsizetype i = 0; same && i < products.size(); ++i) {
    const Lc224ProductPreview &a = products[i], &b = m_products[i];
    same = a.codProduto == b.codProduto && a.description == b.description &&
           a.ncmOriginal == b.ncmOriginal && a.ncmCanonical == b.ncmCanonical &&
           a.applies == b.applies && a.status == b.status;
  }
  if (same) return;
  beginResetModel();
  m_products = products;
  endResetModel();
}

int Lc224PreviewRows::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells have no children in a table.
  return parent.isValid() ? 0 : int(m_products.size());
}

int Lc224PreviewRows::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant Lc224PreviewRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= m_products.size()) return {};
  const Lc224ProductPreview& product = m_products[index.row()];
  if (role == AppliesRole) return product.applies;
  if (role == DetailRole) return QString(u"NCM no Trelmo: "_s + product.ncmOriginal);
  if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
  switch (index.column()) {
    case Status:
      return product.status;
    case Code:
      return product.codProduto;
    case Ncm:
      return product.ncmCanonical;
    case Product:
      return product.description;
    default:
      return {};
  }
}

QVariant Lc224PreviewRows::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  // The titles follow the order of the Column enum; a section outside the list gives an empty
  // string.
  static const QStringList titles{u"Situacao"_s, u"Codigo"_s, u"NCM"_s, u"Produto"_s};
  return titles.value(section);
}
