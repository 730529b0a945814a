/*
 * Paints the navigation items as equal slots in one widget and turns clicks, keys and accessible
 * actions into calls of m_selectView, all through choose(). Two indices are kept apart:
 * m_selected, which setView takes from the view on show, and m_focused, which the keyboard moves.
 * Choosing an item does not mark it here; the mark moves when setView is called. As the items are
 * no widgets, focusNextPrevChild and the accessible look make each of them a stop of its own.
 */
#include "app/shell/compact_navigation_bar.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>

#include "app/shell/model/navigation_items.h"
#include "app/shell/shell_paint.h"
#include "app/theme/delmora_theme.h"
#include "gallery/src/accessibility/accessible_look.h"
#include "gallery/src/icons/icons.h"
#include "gallery/src/theme/painting.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::withOpacity;

CompactNavigationBar::CompactNavigationBar(std::function<void(MonitorView)> selectView,
                                           QWidget* parent)
    : QWidget(parent), m_selectView(std::move(selectView)) {
  setObjectName(u"CompactNavigationBar"_s);
  setFixedHeight(64);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  setAccessibleName(u"Navegacao"_s);
  // The bar has no focus yet, so this just sets the starting index and announces nothing.
  focusItem(0);
  // Each painted item is read as a button named by its label, a stop of its own.
  delmora::setAccessibleLook(
      this, delmora::AccessibleLook::itemBar(
                [this] {
                  // The list is built when asked, so its rectangles and flags follow the current
                  // width and indices. The slots use the same division as paintEvent and must stay
                  // in step with it.
                  QList<delmora::AccessibleItem> items;
                  const auto& navigation = navigationItems();
                  const qreal slot = width() / qreal(navigation.size());
                  for (std::size_t i = 0; i < navigation.size(); ++i)
                    items.append({navigation[i].label.toString(),
                                  QRectF(i * slot, 0, slot, height()).toAlignedRect(),
                                  int(i) == m_selected, int(i) == m_focused});
                  return items;
                },
                [this](int index) { choose(index); },
                [this](int index) {
                  // The order matters: gaining focus runs focusInEvent, which for this reason
                  // moves to the selected item, so the wanted item has to be set afterwards.
                  setFocus(Qt::OtherFocusReason);
                  focusItem(index);
                }));
}

void CompactNavigationBar::setView(MonitorView view) {
  // The index is optional: for a view without an item it is empty, and no slot is marked.
  m_selected = navigationIndex(view);
  update();
}

std::optional<int> CompactNavigationBar::focusedIndex() const {
  // m_focused keeps its last value while the bar is without focus, so it must not be reported
  // then.
  if (!hasFocus()) return std::nullopt;
  return m_focused;
}

void CompactNavigationBar::focusItem(int index) {
  // Clamping makes the arrow keys stop at the ends: Left on item 0 asks for -1 and stays at 0.
  m_focused = std::clamp(index, 0, int(navigationItems().size()) - 1);
  update();
  if (hasFocus()) delmora::announceItemFocus(this, m_focused);
}

void CompactNavigationBar::choose(int index) {
  const auto& items = navigationItems();
  // Mouse and accessible actions pass indices that were not clamped, so one outside the list is
  // dropped here, as is a choice made without a callback.
  if (index >= 0 && index < int(items.size()) && m_selectView)
    m_selectView(items[std::size_t(index)].view);
}

// Entered forwards at the first item, backwards at the last, otherwise at the selected one.
void CompactNavigationBar::focusInEvent(QFocusEvent* event) {
  const int last = int(navigationItems().size()) - 1;
  if (event->reason() == Qt::TabFocusReason)
    focusItem(0);
  else if (event->reason() == Qt::BacktabFocusReason)
    focusItem(last);
  else
    focusItem(m_selected.value_or(0));
  QWidget::focusInEvent(event);
}

// Tab walks the items before it leaves the bar.
bool CompactNavigationBar::focusNextPrevChild(bool next) {
  // Returning true keeps the focus in the bar. On the last item a forward Tab gives a target past
  // the end, so the base class moves on to the next widget; Shift+Tab on the first item leaves the
  // same way.
  const int target = m_focused + (next ? 1 : -1);
  if (hasFocus() && target >= 0 && target < int(navigationItems().size())) {
    focusItem(target);
    return true;
  }
  return QWidget::focusNextPrevChild(next);
}

void CompactNavigationBar::keyPressEvent(QKeyEvent* event) {
  // Handled keys return before the base class, which would ignore the event and so pass it on to
  // the parent.
  if (shell_paint::isActivationKey(event)) return choose(m_focused);
  if (event->key() == Qt::Key_Left) return focusItem(m_focused - 1);
  if (event->key() == Qt::Key_Right) return focusItem(m_focused + 1);
  QWidget::keyPressEvent(event);
}

void CompactNavigationBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const delmora::Theme& theme = delmora::Theme::of(this);
  const AppDelmoraColors p = DelmoraThemeContext::delmora(this);
  // A theme without a navigation bar style gets one made from the palette, with a label size of
  // 12.
  const auto style = theme.navigationBar.value_or(
      delmora::NavigationBarStyle{p.surface, p.navigationSelected, p.textPrimary, 12});
  painter.fillRect(rect(), style.background);
  const auto& items = navigationItems();
  const qreal slot = width() / qreal(items.size());
  QFont font = theme.text.labelMedium.font();
  // One pixel below the style's size, so the fallback's 12 is drawn at 11.
  font.setPixelSize(int(style.labelSize) - 1);
  for (std::size_t i = 0; i < items.size(); ++i) {
    // An empty m_selected equals no index, so every slot is then painted as not selected.
    const bool selected = int(i) == m_selected;
    const QRectF cell(i * slot, 0, slot, height());
    // The indicator is 48 by 26, centred in the slot from y 8 to 34, just above the label at 38.
    // The icon of 20 is centred on it, and is placed the same when no indicator is drawn.
    const QRectF indicator(cell.center().x() - 24, 8, 48, 26);
    if (selected) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(withOpacity(p.brand, 0.22));
      painter.drawRoundedRect(indicator, 13, 13);
    }
    const QColor color = selected ? p.brand : p.textSecondary;
    painter.drawPixmap(QPointF(indicator.center().x() - 10, indicator.center().y() - 10),
                       delmora::Icons::pixmap(selected ? items[i].selectedIcon : items[i].icon, 20,
                                              color, devicePixelRatioF()));
    shell_paint::elidedText(painter, QRectF(cell.left() + 2, 38, cell.width() - 4, 20),
                            items[i].label.toString(), font,
                            selected ? p.textPrimary : p.textSecondary, Qt::AlignHCenter);
    if (hasFocus() && int(i) == m_focused)
      shell_paint::focusRing(painter, cell.adjusted(1, 3, -1, -3), 8, p.brand);
  }
}

void CompactNavigationBar::mouseReleaseEvent(QMouseEvent* event) {
  // A width of 0 is turned away because the next line divides by it.
  if (event->button() != Qt::LeftButton || width() <= 0) return;
  // The inverse of the slot layout: at a width of 400 with 8 items, x 125 gives 125 * 8 / 400 =
  // 2.5, so index 2. A release past the right edge gives an index that choose() drops.
  choose(int(event->position().x() * navigationItems().size() / width()));
}
