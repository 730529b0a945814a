#include "app/features/pricing/view/pricing_returns_grid.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/features/pricing/model/pricing_texts.h"

using namespace Qt::StringLiterals;

PricingReturnsGrid::PricingReturnsGrid(PricingGridActions actions, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions)) {
  setObjectName(u"pricingReturnsGrid"_s);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  m_sideways = new QScrollArea;
  m_sideways->setFrameShape(QFrame::NoFrame);
  m_sideways->setWidgetResizable(true);
  m_sideways->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_sideways->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_sideways->viewport()->setAutoFillBackground(false);
  m_content = new QWidget;
  m_content->setMinimumWidth(kPricingGridMinWidth);
  auto* content = new QVBoxLayout(m_content);
  content->setContentsMargins(0, 0, 0, 0);
  content->setSpacing(0);
  m_header = new PricingGridHeader([this](bool ticked) {
    if (m_actions.toggleAllVisible) m_actions.toggleAllVisible(ticked);
  });
  content->addWidget(m_header);
  m_rowsColumn = new QVBoxLayout;
  m_rowsColumn->setSpacing(0);
  content->addLayout(m_rowsColumn);
  content->addStretch(1);
  m_sideways->setWidget(m_content);
  column->addWidget(m_sideways);
}

void PricingReturnsGrid::render(const PricingGridInput& input) {
  m_header->setAllVisibleSelected(input.allVisibleSelected);
  m_shown = int(input.items.size());
  const PricingRowLook look = PricingRowLook::at(this);
  while (m_rows.size() < m_shown) {
    auto* row = new PricingGridRow(m_actions.row);
    m_rowsColumn->addWidget(row);
    m_rows.append(row);
  }
  for (int i = 0; i < m_rows.size(); ++i) {
    PricingGridRow* row = m_rows[i];
    if (i < m_shown) {
      const PricingPriceReturn& price = input.items[i];
      PricingRowContent content;
      content.price = price;
      content.groupLabel =
          pricingOptionDescription(input.options.groups, price.groupId, price.groupDescription);
      content.subgroupLabel = pricingOptionDescription(input.options.subgroups, price.subgroupId,
                                                       price.subgroupDescription);
      content.even = i % 2 == 0;
      content.selected = input.selectedIds.contains(price.id);
      content.approving = input.approvingIds.contains(price.id);
      row->setContent(std::move(content), look);
    }
    row->setVisible(i < m_shown);
  }
  fitHeight();
}

QScrollBar& PricingReturnsGrid::horizontalBar() const {
  return *m_sideways->horizontalScrollBar();
}

bool PricingReturnsGrid::showsHorizontalBar() const {
  return width() < kPricingGridMinWidth;
}

void PricingReturnsGrid::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  fitHeight();
}

void PricingReturnsGrid::fitHeight() {
  // Every row shows: the area is as high as its content and, when it scrolls sideways, its bar.
  // Counted from the fixed heights: the layout's own hint lags behind rows shown this turn.
  const int rows = kPricingHeaderHeight + m_shown * kPricingRowHeight;
  const int bar = showsHorizontalBar() ? horizontalBar().sizeHint().height() : 0;
  m_sideways->setFixedHeight(rows + bar);
}
