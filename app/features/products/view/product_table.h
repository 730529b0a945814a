#pragma once

#include <QList>
#include <QSet>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/features/products/model/product_integration.h"
#include "app/features/products/model/product_rows.h"
#include "app/features/products/view/product_table_columns.h"

class QScrollBar;
class QTableView;
class InlineEmptyState;
class TickAllHeader;

// What the products table draws: the page's rows in the reply's order and the keys ticked and
// marked do-not-send, all owned by the screen state.
struct ProductTableInput {
  QList<ProductIntegration> products;
  QSet<QString> selectedKeys, blockedKeys;
  int totalItems = 0;           // for the empty state's wording
  std::optional<QSize> screen;  // the screen the window is on; none counts as small
};

// What a row does on the user's behalf; the table forwards each to its owner.
struct ProductRowActions {
  std::function<void(const ProductIntegration&, bool ticked)> toggleSelection;
  std::function<void(const ProductIntegration&, bool blocked)> setBlocked;
  std::function<void(const ProductIntegration&)> showHistory;
};

struct ProductTableActions {
  ProductRowActions row;
  std::function<void(bool ticked)> selectAllVisible;
};

// The products of a page under a header, wide or compact by the screen and the room it gets:
// an item view over `ProductRows` whose delegates paint the rows, so a page costs what is
// shown. Both scroll bars always show; rendering again keeps both scroll positions and the
// current row, and they start over at the top and left only after the empty state stood in the
// table's place. Arrows move the current row, Space ticks it, Enter opens its history, Ctrl+C
// copies the selected rows.
class ProductTable final : public QWidget {
  Q_OBJECT
 public:
  explicit ProductTable(ProductTableActions actions, QWidget* parent = nullptr);

  void render(ProductTableInput input);

  bool wide() const { return m_layout->wide; }
  const ProductTableLayout& layout() const { return *m_layout; }
  int rowCount() const;
  const ProductRows& rows() const { return *m_rows; }
  QTableView& view() const { return *m_view; }
  TickAllHeader& header() const { return *m_header; }
  // The header texts of the columns shown, in their order.
  QStringList headerTexts() const;
  // Where the cell of `row` and `column` stands, in the view's viewport.
  QRect cellRect(int row, ProductColumn column) const;
  // Where the tick box or the do-not-send control of `row` stands, in the view's viewport.
  QRect controlRect(int row, ProductColumn column) const;
  QScrollBar& horizontalBar() const;
  QScrollBar& verticalBar() const;
  bool showsEmptyState() const;
  QString emptyStateText() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // Takes the layout the screen and the current width call for; true when it changed.
  bool chooseLayout();
  void applyLayout();
  void applyColumnWidths();
  void showRows();

  ProductTableActions m_actions;
  ProductTableInput m_input;
  const ProductTableLayout* m_layout;
  ProductRows* m_rows;
  QTableView* m_view;
  TickAllHeader* m_header;
  InlineEmptyState* m_empty;
};
