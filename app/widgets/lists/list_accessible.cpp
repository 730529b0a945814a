#include "app/widgets/lists/list_accessible.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QHash>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>
#include <mutex>
#include <optional>
#include <type_traits>

#include "app/widgets/lists/list_delegate.h"
#include "app/widgets/lists/tick_all_header.h"

using namespace Qt::StringLiterals;

namespace {

constexpr char kExposed[] = "tolvaraCellControls";

QRect onScreen(const QAbstractItemView& view, const QRect& onViewport) {
  return {view.viewport()->mapToGlobal(onViewport.topLeft()), onViewport.size()};
}

void dropAll(QList<QAccessible::Id>& ids) {
  for (const QAccessible::Id id : std::as_const(ids)) QAccessible::deleteAccessibleInterface(id);
  ids.clear();
}

class ControlAccessible;

// One cell: its text, and the controls its delegate draws as children.
class CellAccessible final : public QAccessibleInterface, public QAccessibleTableCellInterface {
 public:
  CellAccessible(QAbstractItemView& view, QAccessibleInterface* table, const QModelIndex& index)
      : m_view(&view), m_table(table), m_index(index) {}
  ~CellAccessible() override {
    QList<QAccessible::Id> ids = m_controls.values();
    dropAll(ids);
  }

  bool isValid() const override { return m_view && m_index.isValid(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return m_table->window(); }
  QAccessibleInterface* parent() const override { return m_table; }
  QAccessibleInterface* child(int which) const override;
  int childCount() const override { return int(controls().size()); }
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QString text(QAccessible::Text kind) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    return isValid() ? onScreen(*m_view, m_view->visualRect(m_index)) : QRect();
  }
  QAccessible::Role role() const override { return QAccessible::Cell; }
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::TableCellInterface
               ? static_cast<QAccessibleTableCellInterface*>(this)
               : nullptr;
  }

  bool isSelected() const override {
    return isValid() && m_view->selectionModel() && m_view->selectionModel()->isSelected(m_index);
  }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return m_index.column(); }
  int rowIndex() const override { return m_index.row(); }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return m_table; }

  // Read afresh each time: a running operation may put a progress mark in place of buttons.
  QList<ListControl> controls() const {
    ListDelegate* delegate = this->delegate();
    return delegate ? delegate->controlsOf(m_index) : QList<ListControl>();
  }
  bool press(int which) const {
    ListDelegate* delegate = this->delegate();
    return delegate && delegate->pressControl(m_index, which);
  }
  const QAbstractItemView* view() const { return m_view; }

 private:
  ListDelegate* delegate() const {
    return isValid() ? qobject_cast<ListDelegate*>(m_view->itemDelegateForIndex(m_index)) : nullptr;
  }

  QPointer<QAbstractItemView> m_view;
  QAccessibleInterface* m_table;
  QPersistentModelIndex m_index;
  mutable QHash<int, QAccessible::Id> m_controls;
};

// One painted control, pressed or toggled as a click would.
class ControlAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  ControlAccessible(const CellAccessible& cell, int which) : m_cell(cell), m_which(which) {}

  bool isValid() const override { return control().has_value(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return m_cell.window(); }
  QAccessibleInterface* parent() const override { return const_cast<CellAccessible*>(&m_cell); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text kind) const override {
    const std::optional<ListControl> shown = control();
    return shown && kind == QAccessible::Name ? shown->name : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const std::optional<ListControl> shown = control();
    return shown ? onScreen(*m_cell.view(), shown->rect) : QRect();
  }
  QAccessible::Role role() const override {
    const std::optional<ListControl> shown = control();
    return shown && shown->checkable ? QAccessible::CheckBox : QAccessible::Button;
  }
  QAccessible::State state() const override {
    QAccessible::State state;
    const std::optional<ListControl> shown = control();
    if (!shown) {
      state.invalid = true;
      return state;
    }
    state.disabled = !shown->enabled;
    state.checkable = shown->checkable;
    state.checked = shown->checked;
    state.invisible = m_cell.state().invisible;
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }

  QStringList actionNames() const override {
    const std::optional<ListControl> shown = control();
    if (!shown || !shown->enabled) return {};
    return {shown->checkable ? toggleAction() : pressAction()};
  }
  void doAction(const QString& name) override {
    if (actionNames().contains(name)) m_cell.press(m_which);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  std::optional<ListControl> control() const {
    if (!m_cell.isValid()) return std::nullopt;
    const QList<ListControl> shown = m_cell.controls();
    if (m_which >= shown.size()) return std::nullopt;
    return shown[m_which];
  }

  const CellAccessible& m_cell;
  int m_which;
};

QAccessibleInterface* CellAccessible::child(int which) const {
  if (which < 0 || which >= childCount()) return nullptr;
  if (const auto found = m_controls.constFind(which); found != m_controls.cend())
    return QAccessible::accessibleInterface(*found);
  auto* control = new ControlAccessible(*this, which);
  m_controls.insert(which, QAccessible::registerAccessibleInterface(control));
  return control;
}

int CellAccessible::indexOfChild(const QAccessibleInterface* child) const {
  for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it)
    if (QAccessible::accessibleInterface(it.value()) == child) return it.key();
  return -1;
}

QAccessibleInterface* CellAccessible::childAt(int x, int y) const {
  if (!isValid()) return nullptr;
  const QPoint point = m_view->viewport()->mapFromGlobal(QPoint(x, y));
  const QList<ListControl> shown = controls();
  for (int i = 0; i < shown.size(); ++i)
    if (shown[i].rect.contains(point)) return child(i);
  return nullptr;
}

QString CellAccessible::text(QAccessible::Text kind) const {
  if (!isValid()) return {};
  switch (kind) {
    case QAccessible::Name: {
      QString name = m_index.data(Qt::AccessibleTextRole).toString();
      if (name.isEmpty()) name = m_index.data().toString();
      return name.replace(u'\n', u", "_s);
    }
    case QAccessible::Description: {
      const QString description = m_index.data(Qt::AccessibleDescriptionRole).toString();
      return description.isEmpty() ? m_index.data(Qt::ToolTipRole).toString() : description;
    }
    default:
      return {};
  }
}

QAccessible::State CellAccessible::state() const {
  QAccessible::State state;
  if (!isValid()) {
    state.invalid = true;
    return state;
  }
  const Qt::ItemFlags flags = m_index.flags();
  state.disabled = !(flags & Qt::ItemIsEnabled);
  state.selectable = bool(flags & Qt::ItemIsSelectable);
  state.selected = isSelected();
  state.focusable = true;
  state.focused = m_view->hasFocus() && m_view->currentIndex() == m_index;
  state.invisible = !m_view->viewport()->rect().intersects(m_view->visualRect(m_index));
  return state;
}

// The header's tick-all box, as the check box it draws: named by the model's AccessibleTextRole
// of its column (else the header's own name), ticked, partly ticked or empty.
class TickAllAccessible final : public QAccessibleWidget {
 public:
  explicit TickAllAccessible(TickAllHeader& header)
      : QAccessibleWidget(&header, QAccessible::CheckBox), m_header(header) {}

  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text kind) const override {
    if (kind != QAccessible::Name) return QAccessibleWidget::text(kind);
    const QString own = m_header.model() ? m_header.model()
                                               ->headerData(m_header.tickColumn(), Qt::Horizontal,
                                                            Qt::AccessibleTextRole)
                                               .toString()
                                         : QString();
    return own.isEmpty() ? m_header.accessibleName() : own;
  }
  QRect rect() const override {
    const QRect box = m_header.tickRect();
    return {m_header.viewport()->mapToGlobal(box.topLeft()), box.size()};
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = m_header.tickState() != Qt::Unchecked;
    state.checkStateMixed = m_header.tickState() == Qt::PartiallyChecked;
    state.disabled = state.disabled || !m_header.tickEnabled();
    return state;
  }
  QStringList actionNames() const override {
    return m_header.tickEnabled() ? QStringList{toggleAction()} : QStringList();
  }
  void doAction(const QString& name) override {
    if (name == toggleAction()) m_header.requestToggle();
  }

 private:
  TickAllHeader& m_header;
};

// The view as a table of its model's cells, row by row, after its tick-all header when it has
// one.
class TableAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit TableAccessible(QAbstractItemView& view)
      : QAccessibleWidget(&view, QAccessible::Table), m_view(view) {
    QAbstractItemModel* model = view.model();
    if (!model) return;
    const auto forget = [this] { forgetCells(); };
    QObject::connect(model, &QAbstractItemModel::modelReset, &m_guard, forget);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, &m_guard, forget);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, &m_guard, forget);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, &m_guard, forget);
    QObject::connect(model, &QAbstractItemModel::columnsInserted, &m_guard, forget);
    QObject::connect(model, &QAbstractItemModel::columnsRemoved, &m_guard, forget);
  }
  ~TableAccessible() override {
    QList<QAccessible::Id> ids = m_cells.values();
    dropAll(ids);
    dropAll(m_forgotten);
  }

  QAccessibleInterface* child(int which) const override {
    QAccessibleInterface* header = tickAllHeader();
    if (header && which == 0) return header;
    which -= header ? 1 : 0;
    const int columns = columnCount();
    return columns > 0 && which >= 0 ? cellAt(which / columns, which % columns) : nullptr;
  }
  int childCount() const override { return (tickAllHeader() ? 1 : 0) + rowCount() * columnCount(); }
  int indexOfChild(const QAccessibleInterface* child) const override {
    QAccessibleInterface* header = tickAllHeader();
    if (header && child == header) return 0;
    auto* cell = child ? const_cast<QAccessibleInterface*>(child)->tableCellInterface() : nullptr;
    if (!cell || cell->table() != this) return -1;
    return (header ? 1 : 0) + cell->rowIndex() * columnCount() + cell->columnIndex();
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QModelIndex index = m_view.indexAt(m_view.viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? cellAt(index.row(), index.column()) : nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    const QModelIndex current = m_view.currentIndex();
    return current.isValid() ? cellAt(current.row(), current.column()) : nullptr;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override {
    if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) return nullptr;
    const quint64 key = (quint64(row) << 32) | quint32(column);
    if (const auto found = m_cells.constFind(key); found != m_cells.cend())
      return QAccessible::accessibleInterface(*found);
    auto* cell = new CellAccessible(m_view, const_cast<TableAccessible*>(this),
                                    m_view.model()->index(row, column, m_view.rootIndex()));
    m_cells.insert(key, QAccessible::registerAccessibleInterface(cell));
    return cell;
  }
  int selectedCellCount() const override { return int(selectedIndexes().size()); }
  QList<QAccessibleInterface*> selectedCells() const override {
    QList<QAccessibleInterface*> cells;
    for (const QModelIndex& index : selectedIndexes())
      cells.append(cellAt(index.row(), index.column()));
    return cells;
  }
  QString columnDescription(int column) const override {
    return m_view.model() ? m_view.model()->headerData(column, Qt::Horizontal).toString()
                          : QString();
  }
  QString rowDescription(int) const override { return {}; }
  int selectedColumnCount() const override { return int(selectedColumns().size()); }
  int selectedRowCount() const override { return int(selectedRows().size()); }
  int columnCount() const override {
    return m_view.model() ? m_view.model()->columnCount(m_view.rootIndex()) : 0;
  }
  int rowCount() const override {
    return m_view.model() ? m_view.model()->rowCount(m_view.rootIndex()) : 0;
  }
  QList<int> selectedColumns() const override {
    QList<int> columns;
    if (QItemSelectionModel* selection = m_view.selectionModel())
      for (const QModelIndex& index : selection->selectedColumns()) columns.append(index.column());
    return columns;
  }
  QList<int> selectedRows() const override {
    QList<int> rows;
    if (QItemSelectionModel* selection = m_view.selectionModel())
      for (const QModelIndex& index : selection->selectedRows()) rows.append(index.row());
    return rows;
  }
  bool isColumnSelected(int column) const override {
    return m_view.selectionModel() &&
           m_view.selectionModel()->isColumnSelected(column, m_view.rootIndex());
  }
  bool isRowSelected(int row) const override {
    return m_view.selectionModel() &&
           m_view.selectionModel()->isRowSelected(row, m_view.rootIndex());
  }
  bool selectRow(int row) override { return select(row, -1, QItemSelectionModel::Select); }
  bool selectColumn(int column) override { return select(-1, column, QItemSelectionModel::Select); }
  bool unselectRow(int row) override { return select(row, -1, QItemSelectionModel::Deselect); }
  bool unselectColumn(int column) override {
    return select(-1, column, QItemSelectionModel::Deselect);
  }
  void modelChange(QAccessibleTableModelChangeEvent*) override { forgetCells(); }

 private:
  QAccessibleInterface* tickAllHeader() const {
    const auto* table = qobject_cast<const QTableView*>(&m_view);
    auto* header = table ? qobject_cast<TickAllHeader*>(table->horizontalHeader()) : nullptr;
    return header && header->isVisibleTo(&m_view) ? QAccessible::queryAccessibleInterface(header)
                                                  : nullptr;
  }
  QModelIndexList selectedIndexes() const {
    return m_view.selectionModel() ? m_view.selectionModel()->selectedIndexes() : QModelIndexList();
  }
  bool select(int row, int column, QItemSelectionModel::SelectionFlags how) {
    QItemSelectionModel* selection = m_view.selectionModel();
    if (!selection || !m_view.model()) return false;
    const bool wholeRow = row >= 0;
    const QModelIndex index =
        m_view.model()->index(wholeRow ? row : 0, wholeRow ? 0 : column, m_view.rootIndex());
    if (!index.isValid()) return false;
    selection->select(index,
                      how | (wholeRow ? QItemSelectionModel::Rows : QItemSelectionModel::Columns));
    return true;
  }
  // The cells stand for indexes that no longer hold. They go on the next turn of the loop: a
  // press through one of their controls may be what changed the rows.
  void forgetCells() {
    m_forgotten.append(m_cells.values());
    m_cells.clear();
    QMetaObject::invokeMethod(
        &m_guard, [this] { dropAll(m_forgotten); }, Qt::QueuedConnection);
  }

  QAbstractItemView& m_view;
  mutable QHash<quint64, QAccessible::Id> m_cells;
  QList<QAccessible::Id> m_forgotten;
  QObject m_guard;
};

QAccessibleInterface* tableFactory(const QString& className, QObject* object) {
  if (auto* header = qobject_cast<TickAllHeader*>(object))
    return header->property(kExposed).toBool() && className == u"TickAllHeader"_s
               ? new TickAllAccessible(*header)
               : nullptr;
  auto* view = qobject_cast<QAbstractItemView*>(object);
  if (!view || !view->property(kExposed).toBool() ||
      className != QLatin1StringView(object->metaObject()->className()))
    return nullptr;
  return new TableAccessible(*view);
}

}  // namespace

void exposeCellControls(QAbstractItemView& view) {
  static std::once_flag installed;
  std::call_once(installed, [] { QAccessible::installFactory(&tableFactory); });
  // An interface Qt made earlier (a name set while the view was built asks for one) would stand
  // in the cache in place of this one.
  const auto expose = [](QWidget& widget, const auto* wanted) {
    widget.setProperty(kExposed, true);
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&widget);
    using Wanted = std::remove_const_t<std::remove_pointer_t<decltype(wanted)>>;
    if (made && !dynamic_cast<Wanted*>(made))
      QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
  };
  expose(view, static_cast<const TableAccessible*>(nullptr));
  if (auto* table = qobject_cast<QTableView*>(&view))
    if (auto* header = qobject_cast<TickAllHeader*>(table->horizontalHeader()))
      expose(*header, static_cast<const TickAllAccessible*>(nullptr));
}
