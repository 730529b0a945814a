/*
 * Presents one page of products as a flat Qt table whose whole state is a single ProductTableRows
 * value. New state comes in only through setRows, which compares it with the old and tells the
 * view as little as it can. Reads go through data(), which sends each role to text(), toolTip() or
 * the check helpers; these look a product's key up in the ticked and blocked sets. Clicks go the
 * other way: setData emits a request and leaves the sets untouched, so a box changes only once
 * setRows delivers new sets.
 */
#include "app/features/products/model/product_rows.h"

#include "app/features/products/model/product_cell_texts.h"
#include "app/features/products/model/product_condition.h"

using namespace Qt::StringLiterals;

namespace {

// Indexed by column number in headerData, so the order must follow ProductColumn. A new column
// needs an entry here, an enum value and a higher kProductColumnCount.
const QString kHeaderTexts[kProductColumnCount] = {QString(),        u"Produto"_s,    u"LC"_s,
                                                   u"Ret."_s,        u"Alteracoes"_s, u"Envio"_s,
                                                   u"Recebimento"_s, u"Filial"_s,     u"Bloq."_s};

// Lists at most the first two changes, one per line: with changes a, b and c the cell reads "- a"
// and "- b", and c is left out.
QString wideChangesText(const ProductIntegration& product) {
  if (product.changes.isEmpty()) return u"Sem alteracoes"_s;
  QStringList lines;
  for (const QString& change : product.changes.mid(0, 2)) lines.append(u"- "_s + change);
  return lines.join(u'\n');
}

}  // namespace

ProductRows::ProductRows(QObject* parent) : QAbstractTableModel(parent) {}

void ProductRows::setRows(ProductTableRows rows) {
  if (rows.products == m_rows.products && rows.wide == m_rows.wide) {
    // The new state goes in before any signal, because a view may call data() as soon as it hears
    // dataChanged and must then read the new marks. The old state is kept only for the comparison
    // below.
    const ProductTableRows old = std::exchange(m_rows, std::move(rows));
    for (int row = 0; row < rowCount(); ++row) {
      const QString key = productBlockKey(product(row));
      // Only rows whose membership differs are announced: going from ticked keys {A, B} to {B, C}
      // signals the rows of A and C, not B.
      if (old.selectedKeys.contains(key) != m_rows.selectedKeys.contains(key))
        emit dataChanged(index(row, int(ProductColumn::Check)),
                         index(row, int(ProductColumn::Check)), {Qt::CheckStateRole});
      // The mark also feeds this cell's text and tooltip, so those roles are announced along with
      // the check state.
      if (old.blockedKeys.contains(key) != m_rows.blockedKeys.contains(key))
        emit dataChanged(index(row, int(ProductColumn::Blocked)),
                         index(row, int(ProductColumn::Blocked)),
                         {Qt::CheckStateRole, Qt::ToolTipRole, Qt::DisplayRole});
    }
    return;
  }
  // Other products or another width can change the row count and the cell texts, so the view
  // starts afresh. The assignment has to stand between the two calls, and a reset costs the view
  // its selection and current cell.
  beginResetModel();
  m_rows = std::move(rows);
  endResetModel();
}

// The row must be within the page, as product() does no range handling of its own. Marks go by
// key, so rows sharing a key would be ticked together.
bool ProductRows::ticked(int row) const {
  return m_rows.selectedKeys.contains(productBlockKey(product(row)));
}

bool ProductRows::shownBlocked(int row) const {
  const ProductIntegration& p = product(row);
  return !p.activeInTrelmo || m_rows.blockedKeys.contains(productBlockKey(p));
}

// Inactive products are skipped, since their boxes cannot be ticked. With three products, two
// active and one of those ticked, activeRows becomes 2 and the result is false.
bool ProductRows::activeRowsAllTicked(int& activeRows) const {
  activeRows = 0;
  bool all = true;
  for (const ProductIntegration& p : m_rows.products) {
    if (!p.activeInTrelmo) continue;
    ++activeRows;
    // The loop goes on after the first unticked row because activeRows must still count the rest.
    if (!m_rows.selectedKeys.contains(productBlockKey(p))) all = false;
  }
  // Without this test a page with no active product would count as fully ticked.
  return activeRows > 0 && all;
}

int ProductRows::rowOfKey(const QString& key) const {
  for (int row = 0; row < rowCount(); ++row)
    if (productBlockKey(product(row)) == key) return row;
  return -1;
}

int ProductRows::rowCount(const QModelIndex& parent) const {
  // Cells have no children, so a valid parent has no rows; only the root has the products.
  return parent.isValid() ? 0 : int(m_rows.products.size());
}

int ProductRows::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kProductColumnCount;
}

QString ProductRows::text(const ProductIntegration& p, ProductColumn column) const {
  switch (column) {
    case ProductColumn::Check:
      return {};
    case ProductColumn::Product:
      return p.description + u'\n' + (m_rows.wide ? productCodeLine(p) : productShortCodeLine(p));
    case ProductColumn::Lc:
      return lc224StatusText(p.lc224Active);
    case ProductColumn::Condition:
      return conditionTooltip(p.condition);
    case ProductColumn::Changes:
      return m_rows.wide ? wideChangesText(p) : compactChangesText(p);
    case ProductColumn::Sent:
      return sentTimeLabel(p);
    case ProductColumn::Received:
      return receivedTimeLabel(p);
    case ProductColumn::Branch:
      return p.branch;
    case ProductColumn::Blocked:
      return doNotSendTooltip(!p.activeInTrelmo, m_rows.blockedKeys.contains(productBlockKey(p)));
  }
  // Reached only by a column number outside the enum. The switch has no default, which lets a
  // compiler warn when a new column is left without a case.
  return {};
}

QString ProductRows::toolTip(const ProductIntegration& p, ProductColumn column) const {
  switch (column) {
    case ProductColumn::Product:
      return productIdentityTooltip(p, m_rows.wide ? productCodeLine(p) : productShortCodeLine(p));
    case ProductColumn::Lc:
      return lc224StatusText(p.lc224Active);
    case ProductColumn::Condition:
      return conditionTooltip(p.condition);
    case ProductColumn::Changes:
      return m_rows.wide ? QString() : compactChangesText(p);
    case ProductColumn::Blocked:
      return doNotSendTooltip(!p.activeInTrelmo, m_rows.blockedKeys.contains(productBlockKey(p)));
    default:
      return {};
  }
}

QVariant ProductRows::data(const QModelIndex& index, int role) const {
  // The row is checked here because product() needs one in range; a column outside the enum simply
  // matches no case further on.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const ProductIntegration& p = product(index.row());
  const auto column = ProductColumn(index.column());
  switch (role) {
    case Qt::DisplayRole:
      return text(p, column);
    case Qt::ToolTipRole:
      return toolTip(p, column);
    case Qt::AccessibleTextRole:
      // The explicit QString turns the concatenation into a real string before it becomes a
      // QVariant, even where Qt's string builder is enabled.
      if (column == ProductColumn::Check) return QString(u"Selecionar "_s + p.description);
      if (column == ProductColumn::Blocked) return QString(u"Nao enviar "_s + p.description);
      return text(p, column);
    case Qt::CheckStateRole:
      if (column == ProductColumn::Check) return ticked(index.row()) ? Qt::Checked : Qt::Unchecked;
      if (column == ProductColumn::Blocked)
        return shownBlocked(index.row()) ? Qt::Checked : Qt::Unchecked;
      // An invalid value, unlike Qt::Unchecked, makes the view draw no checkbox in the other
      // columns.
      return {};
    default:
      return {};
  }
}

QVariant ProductRows::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kProductColumnCount) return {};
  if (role == Qt::DisplayRole) return kHeaderTexts[section];
  if (role == Qt::AccessibleTextRole && section == 0) return u"Marcar pagina"_s;
  return {};
}

// Both boxes of an inactive product are still drawn but cannot be toggled; setData relies on this
// same flag to refuse them.
Qt::ItemFlags ProductRows::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const auto column = ProductColumn(index.column());
  if ((column == ProductColumn::Check || column == ProductColumn::Blocked) &&
      product(index.row()).activeInTrelmo)
    flags |= Qt::ItemIsUserCheckable;
  return flags;
}

bool ProductRows::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable)) return false;
  // Only Qt::Checked (2) counts as on; Qt::PartiallyChecked (1) and Qt::Unchecked (0) both ask for
  // off.
  const bool on = value.toInt() == Qt::Checked;
  // The flag test above lets only Check and Blocked through, so the else branch is the Blocked
  // column.
  if (ProductColumn(index.column()) == ProductColumn::Check)
    emit tickRequested(product(index.row()), on);
  else
    emit blockRequested(product(index.row()), on);
  return true;
}
