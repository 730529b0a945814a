/*
 * Presents a fixed list of a document's items as a flat table of display texts. The list is taken
 * at construction and not changed after, so the model has no change signals to send. The column
 * number is what ties the parts together: columnCount and headerData go by titles(), data by the
 * cases of cellText().
 */
#include "app/features/fiscal_documents/model/fiscal_document_item_rows.h"

#include "app/features/fiscal_documents/model/fiscal_document_texts.h"
#include "app/helpers/text_helpers.h"

using namespace Qt::StringLiterals;

namespace {

// A title's place is its column number, so the order must match the cases of cellText, and
// Descricao must stay at kDescriptionColumn (2). Built once, at the first call.
const QStringList& titles() {
  static const QStringList shown = {u"Item"_s,     u"Codigo"_s, u"Descricao"_s, u"EAN"_s,
                                    u"NCM"_s,      u"CFOP"_s,   u"Qtd"_s,       u"Un"_s,
                                    u"Unitario"_s, u"Total"_s,  u"CST"_s,       u"ICMS"_s};
  return shown;
}

// Only a missing value gives the dash; 0 is a value and is formatted as money.
QString money(const std::optional<double>& value) {
  return value ? formatFiscalDocumentCurrency(*value) : u"-"_s;
}

QString cellText(const FiscalDocumentDetailItem& item, int column) {
  switch (column) {
    case 0:
      return QString::number(item.itemNumber);
    case 1:
      return orDash(item.productCode);
    case 2:
      return orDash(item.description);
    case 3:
      return orDash(item.ean);
    case 4:
      return orDash(item.ncm);
    case 5:
      return orDash(item.cfop);
    case 6:
      return formatFiscalDocumentNumber(item.quantity);
    case 7:
      return orDash(item.unit);
    case 8:
      return money(item.unitValue);
    case 9:
      return money(item.totalValue);
    case 10:
      return orDash(item.cst);
    case 11:
      return money(item.icmsValue);
    default:
      return {};
  }
}

}  // namespace

FiscalDocumentItemRows::FiscalDocumentItemRows(QList<FiscalDocumentDetailItem> items,
                                               QObject* parent)
    : QAbstractTableModel(parent), m_items(std::move(items)) {}

int FiscalDocumentItemRows::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells have no children in a flat table.
  return parent.isValid() ? 0 : int(m_items.size());
}

int FiscalDocumentItemRows::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(titles().size());
}

QVariant FiscalDocumentItemRows::data(const QModelIndex& index, int role) const {
  // The row is checked because it indexes the list; a column past the last falls to cellText's
  // default and gives an empty text.
  if (!index.isValid() || index.row() >= m_items.size() || role != Qt::DisplayRole) return {};
  return cellText(m_items[index.row()], index.column());
}

QVariant FiscalDocumentItemRows::headerData(int section, Qt::Orientation orientation,
                                            int role) const {
  // Rows get no header of their own, and the section is checked before it indexes the titles.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= titles().size())
    return {};
  return titles()[section];
}
