#pragma once

#include <QList>
#include <QSet>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/features/products/model/product_integration.h"
#include "app/features/products/view/product_table_columns.h"
#include "app/features/products/view/product_table_row.h"

class QCheckBox;
class QScrollArea;
class QScrollBar;
class QVBoxLayout;
class InlineEmptyState;
class ThemedLabel;

// What the products table draws: the page's rows in the reply's order and the keys ticked and
// marked do-not-send, all owned by the screen state.
struct ProductTableInput {
  QList<ProductIntegration> products;
  QSet<QString> selectedKeys, blockedKeys;
  int totalItems = 0;           // for the empty state's wording
  std::optional<QSize> screen;  // the screen the window is on; none counts as small
};

struct ProductTableActions {
  ProductRowActions row;
  std::function<void(bool ticked)> selectAllVisible;
};

// The products of a page under a header, wide or compact by the screen and the room it gets.
// The rows scroll vertically inside an area that scrolls sideways as a whole, both bars always
// shown. Rendering again reuses the same row widgets and keeps both scroll positions; they
// start over at the top and left only after the empty state stood in the table's place.
class ProductTable final : public QWidget {
  Q_OBJECT
 public:
  explicit ProductTable(ProductTableActions actions, QWidget* parent = nullptr);

  void render(ProductTableInput input);

  bool wide() const { return m_layout->wide; }
  const ProductTableLayout& layout() const { return *m_layout; }
  int rowCount() const { return static_cast<int>(m_input.products.size()); }
  ProductTableRow& row(int index) const { return *m_rows.at(index); }
  QCheckBox& headerCheckBox() const { return *m_headerCheck; }
  // The header texts of the columns shown, in their order.
  QStringList headerTexts() const;
  QScrollBar& horizontalBar() const;
  QScrollBar& verticalBar() const;
  QScrollArea& rowsArea() const { return *m_rowsArea; }
  bool showsEmptyState() const;
  QString emptyStateText() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // Takes the layout the screen and the current width call for; true when it changed.
  bool chooseLayout();
  void applyLayout();
  void renderRows();
  bool activeRowsAllTicked(int& activeRows) const;

  ProductTableActions m_actions;
  ProductTableInput m_input;
  const ProductTableLayout* m_layout;
  QWidget* m_tableArea;
  QScrollArea* m_sideways;
  QScrollBar* m_verticalBar;
  QWidget* m_content;
  QWidget* m_header;
  QList<QWidget*> m_headerCells;
  QCheckBox* m_headerCheck;
  QScrollArea* m_rowsArea;
  QVBoxLayout* m_rowsColumn;
  QList<ProductTableRow*> m_rows;
  InlineEmptyState* m_empty;
};
