#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>
#include <QWidget>
#include <functional>

#include "app/features/pricing/model/price_return_rows.h"
#include "app/features/pricing/model/pricing_price_return.h"
#include "app/records/product_filter_options.h"

class BusyCellsSpinner;
class QScrollBar;
class QTableView;
class TickAllHeader;

// What the grid draws, all of it the screen state's.
struct PricingReturnsGridInput {
  QList<PricingPriceReturn> items;
  ProductFilterOptionsData options;
  QSet<qint64> selectedIds;
  QSet<qint64> approvingIds;
  bool allVisibleSelected = false;
};

// What a row does for the operator; the grid forwards each to the screen state.
struct PricingRowActions {
  std::function<void(qint64 id, bool ticked)> toggleSelected;
  std::function<QCoro::Task<>(PricingPriceReturn price)> approve;
};

struct PricingReturnsGridActions {
  PricingRowActions row;
  std::function<void(bool ticked)> toggleAllVisible;
};

// The released prices under their header: an item view over `PriceReturnRows` whose delegates
// paint the rows, so two thousand prices cost what is shown. As wide as the room it gets but
// never narrower than `kPricingGridMinWidth`: narrower, it scrolls sideways with a bar shown
// only then; it scrolls vertically with a bar always shown. Rendering again keeps both
// positions. Arrows move the current row, Space ticks it, Enter approves it, Ctrl+C copies the
// selected rows.
class PricingReturnsGrid final : public QWidget {
  Q_OBJECT
 public:
  explicit PricingReturnsGrid(PricingReturnsGridActions actions, QWidget* parent = nullptr);

  void render(const PricingReturnsGridInput& input);
  // Back at the top and left, for when the grid shows again after standing aside.
  void startOver();

  int rowCount() const;
  const PriceReturnRows& rows() const { return *m_rows; }
  QTableView& view() const { return *m_view; }
  TickAllHeader& header() const { return *m_header; }
  QStringList titles() const;
  // Where the cell of `row` and `column` stands, in the view's viewport.
  QRect cellRect(int row, PricingColumn column) const;
  // The tick box's rectangle of `row`, in the viewport.
  QRect tickRect(int row) const;
  // The approval button's rectangle of `row`, in the viewport.
  QRect approveButtonRect(int row) const;
  QScrollBar& horizontalBar() const;
  QScrollBar& verticalBar() const;
  bool showsHorizontalBar() const;
  // The width the columns take together.
  int contentWidth() const;

 private:
  void approve(const QModelIndex& index);
  void applyColumnWidths();

  PricingReturnsGridActions m_actions;
  PriceReturnRows* m_rows;
  QTableView* m_view;
  TickAllHeader* m_header;
  // Turns the rings of running approvals while there are any.
  BusyCellsSpinner* m_spinner;
};
