#pragma once

#include <QList>
#include <QSet>
#include <QWidget>
#include <functional>

#include "app/features/pricing/model/pricing_price_return.h"
#include "app/features/pricing/view/pricing_grid_row.h"
#include "app/models/product_filter_options.h"

class QScrollArea;
class QScrollBar;
class QVBoxLayout;

// What the grid draws, all of it the screen state's.
struct PricingGridInput {
  QList<PricingPriceReturn> items;
  ProductFilterOptionsData options;
  QSet<qint64> selectedIds;
  QSet<qint64> approvingIds;
  bool allVisibleSelected = false;
};

struct PricingGridActions {
  PricingRowActions row;
  std::function<void(bool ticked)> toggleAllVisible;
};

// The released prices under their header, as wide as the room it gets but never narrower than
// `kPricingGridMinWidth`: narrower, it scrolls sideways with a bar of its own, shown only then.
// It grows to hold every row; the screen around it scrolls vertically. Rendering again reuses
// its rows and keeps the sideways position.
class PricingReturnsGrid final : public QWidget {
  Q_OBJECT
 public:
  explicit PricingReturnsGrid(PricingGridActions actions, QWidget* parent = nullptr);

  void render(const PricingGridInput& input);

  int rowCount() const { return m_shown; }
  PricingGridRow& row(int index) const { return *m_rows.at(index); }
  PricingGridHeader& header() const { return *m_header; }
  QScrollBar& horizontalBar() const;
  bool showsHorizontalBar() const;
  QWidget& content() const { return *m_content; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fitHeight();

  PricingGridActions m_actions;
  QScrollArea* m_sideways;
  QWidget* m_content;
  PricingGridHeader* m_header;
  QVBoxLayout* m_rowsColumn;
  QList<PricingGridRow*> m_rows;
  int m_shown = 0;
};
