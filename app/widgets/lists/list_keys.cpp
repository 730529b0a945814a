#include "app/widgets/lists/list_keys.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QTableView>
#include <algorithm>

#include "app/widgets/lists/list_delegate.h"
#include "app/widgets/lists/toggle_delegates.h"

using namespace Qt::StringLiterals;

namespace {

bool flowsSideways(const QAbstractItemView& view) {
  const auto* list = qobject_cast<const QListView*>(&view);
  return list && list->flow() == QListView::LeftToRight;
}

}  // namespace

ListKeys::ListKeys(QAbstractItemView& view, int toggleColumn,
                   std::function<void(const QModelIndex&)> open)
    : QObject(&view),
      m_view(view),
      m_viewObject(&view),
      m_toggleColumn(toggleColumn),
      m_open(std::move(open)) {
  view.installEventFilter(this);
  view.viewport()->installEventFilter(this);
  // Tab is this filter's to answer: a table's own would go round its cells for ever.
  view.setTabKeyNavigation(false);
}

const ListKeys* ListKeys::of(const QAbstractItemView& view) {
  return view.findChild<ListKeys*>(QString(), Qt::FindDirectChildrenOnly);
}

int ListKeys::focusedControl(const QAbstractItemView& view, const QModelIndex& index) {
  const ListKeys* keys = of(view);
  if (!keys || keys->m_control < 0 || !index.isValid() || keys->m_cell != index ||
      view.currentIndex() != index)
    return -1;
  return keys->m_control;
}

bool ListKeys::showsFocus(const QAbstractItemView& view) {
  const ListKeys* keys = of(view);
  return keys && keys->m_byKeys && view.hasFocus();
}

void ListKeys::focus(QAbstractItemView& view, const QModelIndex& index, int control) {
  auto* keys = view.findChild<ListKeys*>(QString(), Qt::FindDirectChildrenOnly);
  view.setFocus(Qt::OtherFocusReason);
  if (keys) {
    // Before the cell becomes current, so that what the view tells of it is the control reached.
    keys->m_cell = index;
    keys->m_control = control;
    keys->m_byKeys = true;
  }
  if (view.currentIndex() != index) view.setCurrentIndex(index);
  if (keys) keys->reach(index, control);
}

bool ListKeys::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_viewObject) {
    // A click: the focus is the pointer's, shown as the rows show it.
    if (event->type() == QEvent::MouseButtonPress) {
      m_byKeys = false;
      m_control = -1;
    }
    return false;
  }
  if (event->type() != QEvent::FocusIn && event->type() != QEvent::KeyPress) return false;
  // A control reached belongs to its cell while that cell stays current: the cell the keys come
  // back to starts from itself.
  if (m_cell != m_view.currentIndex()) m_control = -1;
  if (event->type() == QEvent::FocusIn) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    m_byKeys = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
               reason == Qt::ShortcutFocusReason;
    return false;
  }
  auto* key = static_cast<QKeyEvent*>(event);
  if (!m_byKeys) {
    m_byKeys = true;
    m_view.viewport()->update();
  }
  const QModelIndex current = m_view.currentIndex();
  if (key->matches(QKeySequence::Copy)) {
    const QString text = selectedRowsText(m_view);
    if (m_copy)
      m_copy(text);
    else if (!text.isEmpty())
      QGuiApplication::clipboard()->setText(text);
    return true;
  }
  if (!current.isValid()) return false;
  const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
  if (key->key() == Qt::Key_Backtab ||
      (key->key() == Qt::Key_Tab && modifiers == Qt::ShiftModifier))
    return tab(false);
  if (modifiers) return false;
  const bool oneColumn = m_view.model()->columnCount(m_view.rootIndex()) == 1;
  switch (key->key()) {
    case Qt::Key_Tab:
      return tab(true);
    case Qt::Key_Right:
    case Qt::Key_Left:
      // A list of one column has no cell beside to move to: the side arrows stay in the row,
      // unless its items flow side by side (a grid of cards), where they move to the next.
      if (!oneColumn || flowsSideways(m_view)) {
        // The view moves on from the cell in view; a key that finds no cell further (Left on
        // the first) leaves it shown.
        m_view.scrollTo(current);
        return false;
      }
      return step(key->key() == Qt::Key_Right);
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      m_view.scrollTo(current);
      return false;
    case Qt::Key_Space:
      if (pressReached() || pressNamedControl()) return true;
      if (m_toggleColumn < 0) return false;
      ToggleDelegate::toggle(*m_view.model(), current.siblingAtColumn(m_toggleColumn));
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (pressReached()) return true;
      if (!m_open) return false;
      m_open(current);
      return true;
    default:
      return false;
  }
}

int ListKeys::nextControl(bool forward) const {
  const QModelIndex current = m_view.currentIndex();
  const auto* delegate = qobject_cast<ListDelegate*>(m_view.itemDelegateForIndex(current));
  const QList<ListControl> shown = delegate ? delegate->controlsOf(current) : QList<ListControl>();
  int next = focusedControl(m_view, current);
  do next += forward ? 1 : -1;
  while (next >= 0 && next < shown.size() && !shown[next].enabled);
  return next >= 0 && next < shown.size() ? next : -1;
}

bool ListKeys::step(bool forward) {
  const QModelIndex current = m_view.currentIndex();
  const int next = nextControl(forward);
  if (next >= 0)
    reach(current, next);
  else if (!forward)
    reach(current, -1);  // past the first control, back to the cell itself
  return true;
}

bool ListKeys::tab(bool forward) {
  const QModelIndex current = m_view.currentIndex();
  const int from = focusedControl(m_view, current);
  if (const int next = nextControl(forward); next >= 0) {
    reach(current, next);
    return true;
  }
  if (!forward && from >= 0) {
    reach(current, -1);
    return true;
  }
  if (const QModelIndex beside = besideInRow(forward); beside.isValid()) {
    m_view.setCurrentIndex(beside);
    reach(beside, -1);
    return true;
  }
  // Out of the view; coming back, the keys start from the cell itself.
  reach(current, -1);
  return false;
}

QModelIndex ListKeys::besideInRow(bool forward) const {
  const auto* table = qobject_cast<const QTableView*>(&m_view);
  const QModelIndex current = m_view.currentIndex();
  if (!table) return {};
  const QHeaderView& header = *table->horizontalHeader();
  for (int visual = header.visualIndex(current.column()) + (forward ? 1 : -1);
       visual >= 0 && visual < header.count(); visual += forward ? 1 : -1) {
    const int column = header.logicalIndex(visual);
    const QModelIndex cell = current.siblingAtColumn(column);
    if (!table->isColumnHidden(column) && (cell.flags() & Qt::ItemIsEnabled)) return cell;
  }
  return {};
}

void ListKeys::reach(const QModelIndex& cell, int control) {
  m_cell = cell;
  m_control = control;
  m_view.scrollTo(cell);
  m_view.viewport()->update(m_view.visualRect(cell));
  if (!QAccessible::isActive()) return;
  // A screen reader follows the focus into the cell and onto its control: the list's focused
  // child, as the list layer tells it.
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&m_view);
  QAccessibleInterface* reached = list ? list->focusChild() : nullptr;
  if (!reached) return;
  QAccessibleEvent focus(reached, QAccessible::Focus);
  QAccessible::updateAccessibility(&focus);
}

bool ListKeys::pressNamedControl() {
  const QModelIndex current = m_view.currentIndex();
  const QString name = current.data(Qt::AccessibleTextRole).toString();
  auto* delegate = qobject_cast<ListDelegate*>(m_view.itemDelegateForIndex(current));
  if (name.isEmpty() || !delegate) return false;
  const QList<ListControl> shown = delegate->controlsOf(current);
  for (int i = 0; i < shown.size(); ++i)
    if (shown[i].name == name) {
      // An unusable one takes the key too: it never flips another column's box instead.
      delegate->pressControl(current, i);
      return true;
    }
  return false;
}

bool ListKeys::pressReached() {
  const QModelIndex current = m_view.currentIndex();
  const int control = focusedControl(m_view, current);
  if (control < 0) return false;
  if (auto* delegate = qobject_cast<ListDelegate*>(m_view.itemDelegateForIndex(current)))
    delegate->pressControl(current, control);
  return true;
}

QList<int> shownColumns(const QAbstractItemView& view) {
  const QAbstractItemModel* model = view.model();
  if (!model) return {};
  const int count = model->columnCount(view.rootIndex());
  QList<int> columns;
  columns.reserve(count);
  const auto* table = qobject_cast<const QTableView*>(&view);
  for (int visual = 0; visual < count; ++visual) {
    const int column = table ? table->horizontalHeader()->logicalIndex(visual) : visual;
    if (column < 0 || (table && table->isColumnHidden(column))) continue;
    columns.append(column);
  }
  return columns;
}

QString selectedRowsText(const QAbstractItemView& view) {
  if (!view.model() || !view.selectionModel()) return {};
  QList<int> rows;
  for (const QModelIndex& index : view.selectionModel()->selectedIndexes())
    if (!rows.contains(index.row())) rows.append(index.row());
  std::sort(rows.begin(), rows.end());
  // The columns shown with a title: a tick box's column copies nothing.
  QList<int> columns = shownColumns(view);
  if (view.model()->columnCount(view.rootIndex()) > 1)
    columns.removeIf([&view](int column) {
      return view.model()->headerData(column, Qt::Horizontal).toString().isEmpty();
    });
  QStringList lines;
  for (const int row : std::as_const(rows)) {
    QStringList cells;
    for (const int column : columns) {
      const QModelIndex cell = view.model()->index(row, column);
      if (view.selectionModel()->isSelected(cell))
        cells.append(cell.data().toString().replace(u'\n', u' '));
    }
    if (!cells.isEmpty()) lines.append(cells.join(u'\t'));
  }
  return lines.join(u'\n');
}
