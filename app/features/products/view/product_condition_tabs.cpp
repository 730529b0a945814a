#include "app/features/products/view/product_condition_tabs.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include "app/features/products/model/product_condition.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/accessibility/accessible_look.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;

namespace {

constexpr int kTabHeight = 34;
constexpr int kTabPadding = 14;

QFont tabFont(const QWidget* w, bool selected) {
  return Theme::of(w).text.labelLarge.font(selected ? 800 : 600);
}

}  // namespace

ProductConditionTabButton::ProductConditionTabButton(QWidget* parent) : QAbstractButton(parent) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // A page tab named by its label and count, pressed as a click presses it.
  delmora::AccessibleLook look =
      delmora::AccessibleLook::pageTab([this] { return m_selected; }, [this] { click(); });
  look.name = [this] { return text(); };
  delmora::setAccessibleLook(this, std::move(look));
}

void ProductConditionTabButton::setSelected(bool selected) {
  if (m_selected == selected) return;
  m_selected = selected;
  delmora::announceSelectedChange(this);
  update();
}

QSize ProductConditionTabButton::sizeHint() const {
  // Measured in the bolder font, so marking a tab never changes the row's widths.
  const QFontMetrics metrics(tabFont(this, true));
  return {metrics.horizontalAdvance(text()) + 2 * kTabPadding, kTabHeight};
}

void ProductConditionTabButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const AppDelmoraColors p = paletteAt(this);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const qreal radius = box.height() / 2;
  if (m_selected) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(p.brand);
  } else {
    painter.setPen(QPen(hasFocus() ? p.brand : p.border, 1));
    painter.setBrush(m_hovered ? p.inputFill : QColor(Qt::transparent));
  }
  painter.drawRoundedRect(box, radius, radius);
  painter.setFont(tabFont(this, m_selected));
  painter.setPen(m_selected ? p.onBrand : p.textSecondary);
  painter.drawText(rect(), Qt::AlignCenter, text());
}

void ProductConditionTabButton::enterEvent(QEnterEvent* event) {
  m_hovered = true;
  update();
  QAbstractButton::enterEvent(event);
}

void ProductConditionTabButton::leaveEvent(QEvent* event) {
  m_hovered = false;
  update();
  QAbstractButton::leaveEvent(event);
}

ProductConditionTabs::ProductConditionTabs(std::function<void(int)> selectTab, QWidget* parent)
    : QWidget(parent), m_selectTab(std::move(selectTab)), m_scroll(new QScrollArea(this)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(m_scroll);
  m_scroll->setFrameShape(QFrame::NoFrame);
  // Only the tabs are Tab stops; the strip brings the focused one into view by itself.
  m_scroll->setFocusPolicy(Qt::NoFocus);
  m_scroll->setWidgetResizable(true);
  m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_scroll->viewport()->setAutoFillBackground(false);
  auto* strip = new QWidget;
  delmora::setAccessibleLook(strip, delmora::AccessibleLook::pageTabList());
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  for (int i = 0; i < kProductConditionTabCount; ++i) {
    auto* tab = new ProductConditionTabButton;
    tab->setObjectName(u"conditionTab%1"_s.arg(i));
    connect(tab, &QAbstractButton::clicked, this, [this, i] {
      if (m_selectTab) m_selectTab(i);
    });
    row->addWidget(tab);
    m_tabs.append(tab);
  }
  row->addStretch(1);
  m_scroll->setWidget(strip);
  // After `setWidget`, which fills the strip: the card shows through.
  strip->setAutoFillBackground(false);
  // Room for the tabs and, when they do not fit, the sideways bar under them.
  setFixedHeight(kTabHeight + m_scroll->horizontalScrollBar()->sizeHint().height() + 2);
  render({}, 0);
}

void ProductConditionTabs::render(const ProductSummaryData& summary, int selectedTab) {
  for (int i = 0; i < m_tabs.size(); ++i) {
    ProductConditionTabButton* tab = m_tabs[i];
    const QString text =
        productConditionTab(i).label + u": "_s + QString::number(summary.countOfTab(i));
    if (tab->text() != text) {
      tab->setText(text);
      tab->updateGeometry();
    }
    // A tab marked anew, by a press or set back by the owner, is brought into view.
    if (i == selectedTab && !tab->selected()) m_scroll->ensureWidgetVisible(tab, 0, 0);
    tab->setSelected(i == selectedTab);
  }
}

int ProductConditionTabs::selectedTab() const {
  for (int i = 0; i < m_tabs.size(); ++i)
    if (m_tabs[i]->selected()) return i;
  return -1;
}
