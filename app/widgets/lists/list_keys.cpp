#include "app/widgets/lists/list_keys.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <algorithm>

#include "app/widgets/lists/toggle_delegates.h"

using namespace Qt::StringLiterals;

ListKeys::ListKeys(QAbstractItemView& view, int toggleColumn,
                   std::function<void(const QModelIndex&)> open)
    : QObject(&view), m_view(view), m_toggleColumn(toggleColumn), m_open(std::move(open)) {
  view.installEventFilter(this);
}

bool ListKeys::eventFilter(QObject*, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const QModelIndex current = m_view.currentIndex();
  if (key->matches(QKeySequence::Copy)) {
    const QString text = selectedRowsText(m_view);
    if (m_copy)
      m_copy(text);
    else if (!text.isEmpty())
      QGuiApplication::clipboard()->setText(text);
    return true;
  }
  if (!current.isValid() || key->modifiers() & ~Qt::KeypadModifier) return false;
  if (key->key() == Qt::Key_Space && m_toggleColumn >= 0) {
    ToggleDelegate::toggle(*m_view.model(), current.siblingAtColumn(m_toggleColumn));
    return true;
  }
  if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && m_open) {
    m_open(current);
    return true;
  }
  return false;
}

namespace {

// The columns shown, in the order they stand.
QList<int> shownColumns(const QAbstractItemView& view) {
  const QAbstractItemModel& model = *view.model();
  QList<int> columns;
  const auto* table = qobject_cast<const QTableView*>(&view);
  for (int visual = 0; visual < model.columnCount(); ++visual) {
    const int column = table ? table->horizontalHeader()->logicalIndex(visual) : visual;
    if (table && table->isColumnHidden(column)) continue;
    if (model.columnCount() > 1 && model.headerData(column, Qt::Horizontal).toString().isEmpty())
      continue;
    columns.append(column);
  }
  return columns;
}

}  // namespace

QString selectedRowsText(const QAbstractItemView& view) {
  if (!view.model() || !view.selectionModel()) return {};
  QList<int> rows;
  for (const QModelIndex& index : view.selectionModel()->selectedIndexes())
    if (!rows.contains(index.row())) rows.append(index.row());
  std::sort(rows.begin(), rows.end());
  const QList<int> columns = shownColumns(view);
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
