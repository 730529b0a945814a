#include "app/features/products/view/product_table.h"

#include <QCheckBox>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/widgets/check_box_palette.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/shared_visuals.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;
using delmora::Theme;

namespace {

const QString kHeaderTexts[kProductColumnCount] = {QString(),        u"Produto"_s,    u"LC"_s,
                                                   u"Ret."_s,        u"Alteracoes"_s, u"Envio"_s,
                                                   u"Recebimento"_s, u"Filial"_s,     u"Bloq."_s};

QString emptyMessage(int totalItems) {
  return totalItems > 0 ? u"Nenhum produto nesta pagina."_s
                        : u"Nenhum produto encontrado para os filtros selecionados."_s;
}

}  // namespace

ProductTable::ProductTable(ProductTableActions actions, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions)), m_layout(&ProductTableLayout::of(false)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);

  m_sideways = new QScrollArea;
  m_sideways->setFrameShape(QFrame::NoFrame);
  m_sideways->setWidgetResizable(true);
  m_sideways->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_sideways->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_content = new QWidget;
  auto* content = new QVBoxLayout(m_content);
  content->setContentsMargins(0, 0, 0, 0);
  content->setSpacing(0);

  m_header = new TintedBox([](const QWidget* w) {
    const AppDelmoraColors p = paletteAt(w);
    return BoxLook{p.surfaceRaised, p.border, 0};
  });
  auto* header = new QHBoxLayout(m_header);
  header->setContentsMargins(0, 0, 0, 0);
  header->setSpacing(0);
  for (int i = 0; i < kProductColumnCount; ++i) {
    QWidget* cellContent = nullptr;
    if (i == static_cast<int>(ProductColumn::Check)) {
      m_headerCheck = new QCheckBox;
      m_headerCheck->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
      connect(m_headerCheck, &QCheckBox::clicked, this, [this](bool ticked) {
        if (m_actions.selectAllVisible) m_actions.selectAllVisible(ticked);
      });
      cellContent = m_headerCheck;
    } else {
      auto* label = new ThemedLabel(kHeaderTexts[i], [](const QWidget* w) {
        return TextLook{Theme::of(w).text.labelMedium.font(700), paletteAt(w).textSecondary};
      });
      label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
      cellContent = label;
    }
    auto* cell = new QWidget;
    auto* cellLayout = new QHBoxLayout(cell);
    cellLayout->setContentsMargins(0, 0, 0, 0);
    cellLayout->addWidget(cellContent);
    header->addWidget(cell);
    m_headerCells.append(cell);
  }
  header->addStretch(1);
  content->addWidget(m_header);

  m_rowsArea = new QScrollArea;
  m_rowsArea->setFrameShape(QFrame::NoFrame);
  m_rowsArea->setWidgetResizable(true);
  m_rowsArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Its bar stands outside the sideways area (below), so it shows however far that is scrolled.
  m_rowsArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* rowsHost = new QWidget;
  m_rowsColumn = new QVBoxLayout(rowsHost);
  m_rowsColumn->setContentsMargins(0, 0, 0, 0);
  m_rowsColumn->setSpacing(0);
  m_rowsColumn->addStretch(1);
  m_rowsArea->setWidget(rowsHost);
  content->addWidget(m_rowsArea, 1);

  m_sideways->setWidget(m_content);
  m_tableArea = new QWidget;
  auto* tableRow = new QHBoxLayout(m_tableArea);
  tableRow->setContentsMargins(0, 0, 0, 0);
  tableRow->setSpacing(0);
  tableRow->addWidget(m_sideways, 1);
  m_verticalBar = new QScrollBar(Qt::Vertical);
  QScrollBar* inner = m_rowsArea->verticalScrollBar();
  m_verticalBar->setRange(inner->minimum(), inner->maximum());
  connect(inner, &QScrollBar::rangeChanged, m_verticalBar, [this, inner](int low, int high) {
    m_verticalBar->setRange(low, high);
    m_verticalBar->setPageStep(inner->pageStep());
    m_verticalBar->setSingleStep(inner->singleStep());
  });
  connect(inner, &QScrollBar::valueChanged, m_verticalBar, &QScrollBar::setValue);
  connect(m_verticalBar, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
  tableRow->addWidget(m_verticalBar);
  column->addWidget(m_tableArea, 1);

  m_empty = new InlineEmptyState(delmora::icon::inventory2Outlined.toString(), emptyMessage(0));
  m_empty->hide();
  column->addWidget(m_empty);
  column->addStretch(0);
  applyLayout();
  renderRows();
}

void ProductTable::render(ProductTableInput input) {
  m_input = std::move(input);
  chooseLayout();
  renderRows();
}

void ProductTable::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (chooseLayout())
    renderRows();
  else
    m_content->setMinimumWidth(productTableWidth(m_layout->wide, width()));
}

bool ProductTable::chooseLayout() {
  const ProductTableLayout* chosen =
      &ProductTableLayout::of(productTableIsWide(m_input.screen, width()));
  if (chosen == m_layout) return false;
  m_layout = chosen;
  applyLayout();
  return true;
}

void ProductTable::applyLayout() {
  m_content->setMinimumWidth(productTableWidth(m_layout->wide, width()));
  m_header->setFixedHeight(m_layout->headerHeight);
  for (int i = 0; i < kProductColumnCount; ++i) {
    const int w = m_layout->widths[i];
    m_headerCells[i]->setVisible(w > 0);
    m_headerCells[i]->setFixedWidth(w);
    m_headerCells[i]->layout()->setContentsMargins(i == 0 ? m_layout->cellGap : 0, 0,
                                                   i == 0 ? 0 : m_layout->cellGap, 0);
  }
}

bool ProductTable::activeRowsAllTicked(int& activeRows) const {
  activeRows = 0;
  bool all = true;
  for (const ProductIntegration& product : m_input.products) {
    if (!product.activeInTrelmo) continue;
    ++activeRows;
    if (!m_input.selectedKeys.contains(productBlockKey(product))) all = false;
  }
  return activeRows > 0 && all;
}

void ProductTable::renderRows() {
  const bool empty = m_input.products.isEmpty();
  if (empty) {
    // The positions start over when the table comes back.
    horizontalBar().setValue(0);
    verticalBar().setValue(0);
  }
  m_tableArea->setVisible(!empty);
  m_empty->setVisible(empty);
  m_empty->setMessage(emptyMessage(m_input.totalItems));

  int activeRows = 0;
  m_headerCheck->setChecked(activeRowsAllTicked(activeRows));
  m_headerCheck->setEnabled(activeRows > 0);

  const int count = static_cast<int>(m_input.products.size());
  while (m_rows.size() < count) {
    auto* row = new ProductTableRow(m_actions.row);
    m_rowsColumn->insertWidget(static_cast<int>(m_rows.size()), row);
    m_rows.append(row);
  }
  for (int i = 0; i < m_rows.size(); ++i) {
    ProductTableRow* row = m_rows[i];
    if (i < count) {
      const ProductIntegration& product = m_input.products[i];
      const QString key = productBlockKey(product);
      row->setContent(product, *m_layout, m_input.selectedKeys.contains(key),
                      m_input.blockedKeys.contains(key));
    }
    row->setVisible(i < count);
  }
}

QStringList ProductTable::headerTexts() const {
  QStringList texts;
  for (int i = 1; i < kProductColumnCount; ++i)
    if (m_layout->widths[i] > 0) texts.append(kHeaderTexts[i]);
  return texts;
}

QScrollBar& ProductTable::horizontalBar() const {
  return *m_sideways->horizontalScrollBar();
}

QScrollBar& ProductTable::verticalBar() const {
  return *m_verticalBar;
}

bool ProductTable::showsEmptyState() const {
  return !m_empty->isHidden();
}

QString ProductTable::emptyStateText() const {
  return m_empty->message();
}

bool ProductTable::event(QEvent* event) {
  if (delmora::ThemeScope::rereadsTheme(*event))
    m_headerCheck->setPalette(checkBoxPalette(m_headerCheck->palette(), paletteAt(this)));
  return QWidget::event(event);
}
