/*
 * Presents price returns to a Qt view as a flat, read-only table whose state is handed in whole
 * through `setRows`. That call decides between a full reset and signals for single cells, and
 * prepares the group labels that `text` later reads by row. `data` builds on `text` for display
 * and accessibility, and answers the other roles from the price and the two id sets. A tick goes
 * out as a signal and comes back as a new set of selected ids.
 */
#include "app/features/pricing/model/price_return_rows.h"

#include "app/features/pricing/model/pricing_texts.h"
#include "app/helpers/date_text.h"
#include "app/helpers/text_helpers.h"

using namespace Qt::StringLiterals;

namespace {

// Indexed by column number in `headerData`, so the order must match `PricingColumn`. The tick
// column has no visible title, only an accessible one.
const QString kTitles[kPricingColumnCount] = {
    QString(),     u"Produto"_s,  u"EAN"_s,  u"Filial"_s,    u"Grupo"_s,  u"Subgrupo"_s,
    u"Anterior"_s, u"Liberado"_s, u"Dif."_s, u"Retornado"_s, u"Status"_s, u"Acao"_s};

bool rightAligned(PricingColumn column) {
  return column == PricingColumn::Previous || column == PricingColumn::Released ||
         column == PricingColumn::Delta;
}

// Positive when the released price is higher: from 10.00 to 12.50 gives 2.50 and a sign of 1, from
// 10.00 to 9.00 gives -1.00 and a sign of -1.
double deltaOf(const PricingPriceReturn& price) {
  return price.releasedPrice - price.previousPrice;
}

}  // namespace

PriceReturnRows::PriceReturnRows(QObject* parent) : QAbstractTableModel(parent) {}

// Compares prices, groups and subgroups, since these determine the rows and their labels. If they
// are equal, only tick and approval cells that differ are announced, so the view keeps its scroll
// position and selection.
void PriceReturnRows::setRows(PricingGridRows rows) {
  const bool sameList = rows.items == m_rows.items &&
                        rows.options.groups == m_rows.options.groups &&
                        rows.options.subgroups == m_rows.options.subgroups;
  if (sameList) {
    // The new state goes in before any signal, because a view may read the cell back while
    // `dataChanged` is being delivered.
    const PricingGridRows old = std::exchange(m_rows, std::move(rows));
    for (int row = 0; row < rowCount(); ++row) {
      const qint64 id = price(row).id;
      if (old.selectedIds.contains(id) != m_rows.selectedIds.contains(id))
        emit dataChanged(index(row, int(PricingColumn::Select)),
                         index(row, int(PricingColumn::Select)), {Qt::CheckStateRole});
      if (old.approvingIds.contains(id) != m_rows.approvingIds.contains(id))
        emit dataChanged(index(row, int(PricingColumn::Action)),
                         index(row, int(PricingColumn::Action)));
    }
    return;
  }
  beginResetModel();
  m_rows = std::move(rows);
  // The labels run parallel to the items, one pair per row, so they are rebuilt inside the reset,
  // before a view can ask for a row.
  m_groupLabels.clear();
  m_groupLabels.reserve(m_rows.items.size());
  for (const PricingPriceReturn& p : std::as_const(m_rows.items))
    m_groupLabels.append(
        {pricingOptionDescription(m_rows.options.groups, p.groupId, p.groupDescription),
         pricingOptionDescription(m_rows.options.subgroups, p.subgroupId, p.subgroupDescription)});
  endResetModel();
}

// Cells have no children, so a valid parent gives zero, as Qt expects of a table model.
int PriceReturnRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_rows.items.size());
}

int PriceReturnRows::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kPricingColumnCount;
}

QString PriceReturnRows::text(int row, PricingColumn column) const {
  const PricingPriceReturn& p = price(row);
  switch (column) {
    case PricingColumn::Select:
      return {};
    case PricingColumn::Product:
      return orDash(pricingProductLabel(p.productDescription, p.productCode));
    case PricingColumn::Ean:
      return orDash(p.barcode);
    case PricingColumn::Branch:
      return orDash(p.branchName);
    case PricingColumn::Group:
      return orDash(m_groupLabels.at(row).first);
    case PricingColumn::Subgroup:
      return orDash(m_groupLabels.at(row).second);
    case PricingColumn::Previous:
      return money(p.previousPrice);
    case PricingColumn::Released:
      return money(p.releasedPrice);
    case PricingColumn::Delta:
      // Only a difference of exactly zero shows the dash; the sign role uses the same test, so
      // text and sign agree.
      return deltaOf(p) == 0 ? u"-"_s : money(deltaOf(p));
    case PricingColumn::Returned:
      return p.returnedAt ? formatDateTimeShort(p.returnedAt->toLocalTime()) : u"-"_s;
    case PricingColumn::Status:
      return pricingStatusLabel(p.status);
    case PricingColumn::Action:
      // A price not awaiting review has no action text, even if its id is among the approving
      // ones.
      if (!p.awaitingReview()) return {};
      return approving(row) ? u"..."_s : u"Aprovar"_s;
  }
  return {};
}

QVariant PriceReturnRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const int row = index.row();
  const auto column = PricingColumn(index.column());
  const PricingPriceReturn& p = price(row);
  switch (role) {
    case Qt::DisplayRole:
      return text(row, column);
    // Replaces what would be silent or unclear when read aloud: the empty tick cell names its
    // product, and "..." becomes "Aprovando preco".
    case Qt::AccessibleTextRole:
      if (column == PricingColumn::Select)
        return QString(u"Selecionar "_s + pricingProductLabel(p.productDescription, p.productCode));
      if (column == PricingColumn::Action && p.awaitingReview())
        return approving(row) ? u"Aprovando preco"_s : u"Aprovar preco"_s;
      return text(row, column);
    case Qt::ToolTipRole:
      if (column == PricingColumn::Status) return pricingStatusLabel(p.status);
      if (column == PricingColumn::Action && p.awaitingReview())
        return approving(row) ? u"Aprovando preco"_s : u"Aprovar preco"_s;
      return {};
    case Qt::TextAlignmentRole:
      if (rightAligned(column)) return int(Qt::AlignRight | Qt::AlignVCenter);
      return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::CheckStateRole:
      // An invalid value tells the view that the other columns have no check box.
      if (column != PricingColumn::Select) return {};
      return m_rows.selectedIds.contains(p.id) ? Qt::Checked : Qt::Unchecked;
    case DeltaSignRole:
      return deltaOf(p) == 0 ? 0 : deltaOf(p) > 0 ? 1 : -1;
    case StatusRole:
      return p.status;
    case ApprovingRole:
      return approving(row);
    case ApprovableRole:
      return p.awaitingReview();
    default:
      return {};
  }
}

QVariant PriceReturnRows::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kPricingColumnCount) return {};
  const auto column = PricingColumn(section);
  if (role == Qt::DisplayRole) return kTitles[section];
  if (role == Qt::AccessibleTextRole && column == PricingColumn::Select)
    return u"Selecionar todos"_s;
  if (role == Qt::TextAlignmentRole)
    return int((rightAligned(column)              ? Qt::AlignRight
                : column == PricingColumn::Status ? Qt::AlignHCenter
                                                  : Qt::AlignLeft) |
               Qt::AlignVCenter);
  return {};
}

// Only the tick cell of a price awaiting review is checkable; `setData` relies on this flag to
// refuse the rest, including an invalid index.
Qt::ItemFlags PriceReturnRows::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (PricingColumn(index.column()) == PricingColumn::Select && price(index.row()).awaitingReview())
    flags |= Qt::ItemIsUserCheckable;
  return flags;
}

// True means the request was passed on, not that the model changed; the tick moves once `setRows`
// brings new selected ids. Any value other than `Qt::Checked` asks to untick.
bool PriceReturnRows::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable)) return false;
  emit tickRequested(price(index.row()).id, value.toInt() == Qt::Checked);
  return true;
}
