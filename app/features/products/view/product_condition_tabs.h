#pragma once

#include <QAbstractButton>
#include <QList>
#include <QWidget>
#include <functional>

#include "app/features/products/model/product_page_data.h"

class QScrollArea;

// One condition tab: "{label}: {count}", filled in the brand colour while it is the tab shown.
class ProductConditionTabButton final : public QAbstractButton {
  Q_OBJECT
 public:
  explicit ProductConditionTabButton(QWidget* parent = nullptr);
  // Marked by its owner only: a press asks for the tab, it does not mark it.
  void setSelected(bool selected);
  bool selected() const { return m_selected; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  bool m_selected = false, m_hovered = false;
};

// The seven condition tabs with their counters, in one row that scrolls sideways when it does
// not fit. The tab marked is always the one the owner says, whatever was pressed last.
class ProductConditionTabs final : public QWidget {
  Q_OBJECT
 public:
  explicit ProductConditionTabs(std::function<void(int tab)> selectTab, QWidget* parent = nullptr);

  void render(const ProductSummaryData& summary, int selectedTab);
  ProductConditionTabButton& tab(int index) const { return *m_tabs.at(index); }
  int selectedTab() const;
  QScrollArea& scrollArea() const { return *m_scroll; }

 private:
  std::function<void(int)> m_selectTab;
  QScrollArea* m_scroll;
  QList<ProductConditionTabButton*> m_tabs;
};
