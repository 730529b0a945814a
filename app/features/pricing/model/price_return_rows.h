#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <array>

#include "app/features/pricing/model/pricing_price_return.h"
#include "app/records/product_filter_options.h"

// The grid's columns and their widths in logical pixels; header and rows take the same ones,
// inside a padding on either side, so the grid is never narrower than `kPricingGridMinWidth`.
enum class PricingColumn {
  Select,
  Product,
  Ean,
  Branch,
  Group,
  Subgroup,
  Previous,
  Released,
  Delta,
  Returned,
  Status,
  Action
};
inline constexpr int kPricingColumnCount = 12;
inline constexpr std::array<int, kPricingColumnCount> kPricingColumnWidths{
    42, 300, 128, 142, 150, 150, 106, 106, 106, 132, 70, 132};
inline constexpr int kPricingGridPadding = 17;
inline constexpr int kPricingRowHeight = 42, kPricingHeaderHeight = 34;
inline constexpr int kPricingGridMinWidth = 1598;

// What the grid shows, all of it the screen state's.
struct PricingGridRows {
  QList<PricingPriceReturn> items;
  ProductFilterOptionsData options;
  QSet<qint64> selectedIds, approvingIds;
};

// The released prices as a table: each cell's text by DisplayRole ("-" for an empty one; what
// Ctrl+C copies and a screen reader reads), the tick as a check state usable only for a price
// awaiting review, and by their own roles what the painter needs beyond text. Ticking asks the
// owner through a signal; the marks change when the owner renders again. New prices replace the
// old in one reset; the same prices with other ticks or approvals change only those cells, and
// the same everything nothing.
class PriceReturnRows final : public QAbstractTableModel {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(PriceReturnRows)
 public:
  enum Role {
    // -1, 0 or 1: the price went down, stayed or went up.
    DeltaSignRole = Qt::UserRole + 1,
    StatusRole,     // the price's status text
    ApprovingRole,  // whether its approval runs
    ApprovableRole  // whether it awaits review, so it can be ticked and approved
  };

  explicit PriceReturnRows(QObject* parent = nullptr);

  void setRows(PricingGridRows rows);
  const PricingPriceReturn& price(int row) const { return m_rows.items.at(row); }
  bool approving(int row) const { return m_rows.approvingIds.contains(price(row).id); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 signals:
  void tickRequested(qint64 id, bool ticked);

 private:
  QString text(int row, PricingColumn column) const;

  PricingGridRows m_rows;
  // The group and subgroup labels, worked out once per reply rather than per paint.
  QList<std::pair<QString, QString>> m_groupLabels;
};
