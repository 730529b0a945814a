#include "app/widgets/lists/list_accessible.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QHash>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QWindow>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

#include "app/widgets/lists/cell_editor_accessible.h"
#include "app/widgets/lists/cell_text_access.h"
#include "app/widgets/lists/list_delegate.h"
#include "app/widgets/lists/list_keys.h"
#include "app/widgets/lists/list_layout_watch.h"
#include "app/widgets/lists/page_list.h"
#include "app/widgets/lists/tick_all_header.h"

using namespace Qt::StringLiterals;

namespace {

constexpr char kExposed[] = "tolvaraCellControls";

// A cell's lines read as one, a pause between them.
QString spoken(QString text) {
  return text.replace(u'\n', u", "_s);
}

QRect onScreen(const QAbstractItemView& view, const QRect& onViewport) {
  return {view.viewport()->mapToGlobal(onViewport.topLeft()), onViewport.size()};
}

bool columnHidden(const QAbstractItemView& view, int column) {
  const auto* table = qobject_cast<const QTableView*>(&view);
  return table && table->isColumnHidden(column);
}

// An interface this file made and registered, by the id Qt gave it.
template <class Interface>
struct Registered {
  QAccessible::Id id = 0;
  Interface* iface = nullptr;
};

// Deletes the interface when Qt still holds it under its id: an id once given back may have gone
// to another interface since.
template <class Interface>
void drop(const Registered<Interface>& made) {
  if (QAccessible::accessibleInterface(made.id) == made.iface)
    QAccessible::deleteAccessibleInterface(made.id);
}

template <class Interface>
void dropAll(QList<Registered<Interface>>& made) {
  const QList<Registered<Interface>> going = std::exchange(made, {});
  for (const Registered<Interface>& one : going) drop(one);
}

// What a cell's interface and its controls' interfaces stand for: the view's cell at `index`,
// until its rows change. Once retired it stands for nothing, and every interface of it a client
// still holds reads invalid.
struct CellStand {
  QPointer<QAbstractItemView> view;
  QPersistentModelIndex index;
  QPointer<ListLayoutWatch> layout;
  bool retired = false;
  QAccessibleInterface* cell = nullptr;  // its interface, there for as long as it is not retired

  // A cell of a column the view hides stands for nothing while it is hidden.
  bool holds() const {
    return !retired && view && index.isValid() && !columnHidden(*view, index.column());
  }
  ListDelegate* delegate() const {
    return holds() ? qobject_cast<ListDelegate*>(view->itemDelegateForIndex(index)) : nullptr;
  }
  // The controls as the delegate last gave them while the cell stands where it stood then and
  // the view is laid out as it was: a reader reads each control's name, place, role, state and
  // actions one by one, and a delegate lays the whole cell out for every answer.
  QList<ListControl> controls() const {
    ListDelegate* shown = delegate();
    if (!shown) return {};
    if (!layout) return shown->controlsOf(index);
    layout->follow(*shown);
    const Read now{shown, view->visualRect(index), layout->generation(), {}};
    if (!read || !read->sameAs(now)) {
      read = now;
      read->controls = shown->controlsOf(index);
    }
    return read->controls;
  }
  // Its row's data changed: the controls are asked for anew.
  void forgetControls() const { read.reset(); }
  bool focused() const { return holds() && view->hasFocus() && view->currentIndex() == index; }
  // The editor the view opened on the cell, none while it is closed.
  QWidget* editor() const { return holds() ? view->indexWidget(index) : nullptr; }
  // Out of sight: off the viewport, or, for a list laid out whole on a page, off what the page
  // shows of it.
  bool invisible() const {
    if (!holds()) return true;
    const QRect rect = view->visualRect(index);
    if (const auto* onPage = qobject_cast<const PageList*>(view.data()))
      return onPage->inSight(rect).isEmpty();
    return !view->viewport()->rect().intersects(rect);
  }

 private:
  struct Read {
    const ListDelegate* delegate = nullptr;
    QRect rect;
    quint64 generation = 0;
    QList<ListControl> controls;
    bool sameAs(const Read& other) const {
      return delegate == other.delegate && rect == other.rect && generation == other.generation;
    }
  };
  mutable std::optional<Read> read;
};

// One painted control, pressed or toggled as a click would. It stands for the control of its
// cell at its place with its name: once another stands there, or none, it reads invalid.
class ControlAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  ControlAccessible(std::shared_ptr<const CellStand> cell, int which, QString name)
      : m_cell(std::move(cell)), m_which(which), m_name(std::move(name)) {}

  void retire() { m_retired = true; }

  bool isValid() const override { return control().has_value(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    return m_cell->view ? m_cell->view->window()->windowHandle() : nullptr;
  }
  QAccessibleInterface* parent() const override { return m_cell->holds() ? m_cell->cell : nullptr; }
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
    return shown ? onScreen(*m_cell->view, shown->rect) : QRect();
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
    state.focusable = shown->enabled;
    state.focused =
        m_cell->focused() && ListKeys::focusedControl(*m_cell->view, m_cell->index) == m_which;
    state.checkable = shown->checkable;
    state.checked = shown->checked;
    state.invisible = m_cell->invisible();
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }

  QStringList actionNames() const override {
    const std::optional<ListControl> shown = control();
    if (!shown || !shown->enabled) return {};
    return {shown->checkable ? toggleAction() : pressAction(), setFocusAction()};
  }
  void doAction(const QString& name) override {
    if (!actionNames().contains(name)) return;
    if (name == setFocusAction())
      ListKeys::focus(*m_cell->view, m_cell->index, m_which);
    else if (ListDelegate* delegate = m_cell->delegate())
      delegate->pressControl(m_cell->index, m_which);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  std::optional<ListControl> control() const {
    if (m_retired) return std::nullopt;
    const QList<ListControl> shown = m_cell->controls();
    if (m_which >= shown.size() || shown[m_which].name != m_name) return std::nullopt;
    return shown[m_which];
  }

  std::shared_ptr<const CellStand> m_cell;
  int m_which;
  QString m_name;
  bool m_retired = false;
};

// One cell: its name, its text and value (edited where the cell is editable), and as children
// the editor open on it, then the controls its delegate draws.
class CellAccessible final : public QAccessibleInterface,
                             public QAccessibleTableCellInterface,
                             public QAccessibleActionInterface,
                             public CellTextAccess {
 public:
  CellAccessible(QAbstractItemView& view, const QModelIndex& index, QAccessible::Role role,
                 ListLayoutWatch& layout)
      : m_stand(std::make_shared<CellStand>()), m_role(role) {
    m_stand->view = &view;
    m_stand->index = index;
    m_stand->layout = &layout;
    m_stand->cell = this;
  }
  ~CellAccessible() override {
    retire();
    QList<Registered<ControlAccessible>> controls = m_controls.values();
    m_controls.clear();
    dropAll(controls);
    dropAll(m_retiredControls);
  }

  // Its row changed: from now on it stands for nothing.
  void retire() {
    m_stand->retired = true;
    m_stand->cell = nullptr;
  }
  // Its row's data changed: lets go of the controls no longer shown as they were handed out;
  // they go on the next turn of the loop. True when the cell's controls changed since they were
  // last read.
  bool settleControls() {
    m_stand->forgetControls();
    const int shown = int(m_stand->controls().size());
    bool changed = shown != m_shownCount;
    for (auto it = m_controls.begin(); it != m_controls.end();) {
      if (it->iface->isValid()) {
        ++it;
        continue;
      }
      retireControl(*it);
      it = m_controls.erase(it);
      changed = true;
    }
    m_shownCount = shown;
    return changed;
  }

  bool isValid() const override { return m_stand->holds(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    return m_stand->view ? m_stand->view->window()->windowHandle() : nullptr;
  }
  QAccessibleInterface* parent() const override {
    return m_stand->view ? QAccessible::queryAccessibleInterface(m_stand->view.data()) : nullptr;
  }
  QAccessibleInterface* child(int which) const override;
  int childCount() const override {
    m_shownCount = int(m_stand->controls().size());
    return editorCount() + m_shownCount;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (QAccessibleInterface* editor = editorInterface(); editor && child == editor) return 0;
    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it)
      if (it->iface == child && it->iface->isValid()) return editorCount() + it.key();
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    if (!isValid()) return nullptr;
    const QPoint point = m_stand->view->viewport()->mapFromGlobal(QPoint(x, y));
    if (const QWidget* editor = m_stand->editor(); editor && editor->geometry().contains(point))
      return editorInterface();
    const QList<ListControl> shown = m_stand->controls();
    for (int i = 0; i < shown.size(); ++i)
      if (shown[i].rect.contains(point)) return control(i);
    return nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    if (const QWidget* editor = m_stand->editor(); editor && editor->hasFocus())
      return editorInterface();
    if (!m_stand->focused()) return nullptr;
    const int focused = ListKeys::focusedControl(*m_stand->view, m_stand->index);
    return focused >= 0 ? control(focused) : nullptr;
  }
  QString text(QAccessible::Text kind) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    return isValid() ? onScreen(*m_stand->view, m_stand->view->visualRect(m_stand->index))
                     : QRect();
  }
  QAccessible::Role role() const override { return m_role; }
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override {
    switch (type) {
      case QAccessible::TableCellInterface:
        return static_cast<QAccessibleTableCellInterface*>(this);
      case QAccessible::ActionInterface:
        return static_cast<QAccessibleActionInterface*>(this);
      case QAccessible::TextInterface:
        return cellEditable() || !cellText().isEmpty()
                   ? static_cast<QAccessibleTextInterface*>(this)
                   : nullptr;
      case QAccessible::EditableTextInterface:
        return cellEditable() ? static_cast<QAccessibleEditableTextInterface*>(this) : nullptr;
      default:
        return nullptr;
    }
  }

  // A reader moves the keys to the cell as the keys would go there.
  QStringList actionNames() const override {
    return isValid() && (m_stand->index.flags() & Qt::ItemIsEnabled) ? QStringList{setFocusAction()}
                                                                     : QStringList();
  }
  void doAction(const QString& name) override {
    if (actionNames().contains(name)) ListKeys::focus(*m_stand->view, m_stand->index, -1);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  bool isSelected() const override {
    const QItemSelectionModel* selection = isValid() ? m_stand->view->selectionModel() : nullptr;
    return selection && selection->isSelected(m_stand->index);
  }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  // Its place among the columns shown.
  int columnIndex() const override {
    return isValid() ? int(shownColumns(*m_stand->view).indexOf(m_stand->index.column())) : -1;
  }
  int rowIndex() const override { return isValid() ? m_stand->index.row() : -1; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

 private:
  // The interface of the editor open on the cell; the list layer's own for a line editor.
  QAccessibleInterface* editorInterface() const {
    QWidget* editor = m_stand->editor();
    return editor ? QAccessible::queryAccessibleInterface(editor) : nullptr;
  }
  int editorCount() const { return m_stand->editor() ? 1 : 0; }
  // The `which`th control, after the editor among the children.
  QAccessibleInterface* control(int which) const;

  void retireControl(const Registered<ControlAccessible>& control) const {
    control.iface->retire();
    m_retiredControls.append(control);
    // Not at once: a press through it may be what changed the cell.
    QMetaObject::invokeMethod(
        &m_guard, [this] { dropAll(m_retiredControls); }, Qt::QueuedConnection);
  }

  QModelIndex textIndex() const override {
    return m_stand->holds() ? QModelIndex(m_stand->index) : QModelIndex();
  }

  std::shared_ptr<CellStand> m_stand;
  QAccessible::Role m_role;
  mutable QHash<int, Registered<ControlAccessible>> m_controls;
  mutable QList<Registered<ControlAccessible>> m_retiredControls;
  mutable int m_shownCount = 0;
  mutable QObject m_guard;
};

QAccessibleInterface* CellAccessible::child(int which) const {
  if (QAccessibleInterface* editor = editorInterface()) {
    if (which == 0) return editor;
    --which;
  }
  return control(which);
}

QAccessibleInterface* CellAccessible::control(int which) const {
  const QList<ListControl> shown = m_stand->controls();
  if (which < 0 || which >= shown.size()) return nullptr;
  if (const auto found = m_controls.constFind(which); found != m_controls.cend()) {
    if (found->iface->isValid()) return found->iface;
    retireControl(*found);
    m_controls.erase(found);
  }
  auto* control = new ControlAccessible(m_stand, which, shown[which].name);
  m_controls.insert(which, {QAccessible::registerAccessibleInterface(control), control});
  return control;
}

QString CellAccessible::text(QAccessible::Text kind) const {
  if (!isValid()) return {};
  const QPersistentModelIndex& index = m_stand->index;
  const QString shown = index.data().toString();
  switch (kind) {
    case QAccessible::Name: {
      // A name of its own (a tick box's "Selecionar ...", a field's label), else what its
      // column is titled, else what it shows.
      QString name = index.data(Qt::AccessibleTextRole).toString();
      if (name.isEmpty() || name == shown) {
        const QString column =
            m_role == QAccessible::Cell
                ? index.model()->headerData(index.column(), Qt::Horizontal).toString()
                : QString();
        name = column.isEmpty() ? shown : column;
      }
      return spoken(name);
    }
    case QAccessible::Value:
      return m_role == QAccessible::Cell ? spoken(cellText()) : QString();
    case QAccessible::Description: {
      const ListDelegate* delegate = m_stand->delegate();
      return delegate ? delegate->description(index) : ListDelegate::modelDescription(index);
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
  const Qt::ItemFlags flags = m_stand->index.flags();
  state.disabled = !(flags & Qt::ItemIsEnabled);
  state.selectable = bool(flags & Qt::ItemIsSelectable);
  state.selected = isSelected();
  state.editable = bool(flags & Qt::ItemIsEditable);
  state.checkable = bool(flags & Qt::ItemIsUserCheckable);
  state.checked = state.checkable && m_stand->index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
  state.focusable = true;
  state.focused =
      m_stand->focused() && ListKeys::focusedControl(*m_stand->view, m_stand->index) < 0;
  state.invisible = m_stand->invisible();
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

// Calls `took` on the next turn of the loop whenever `view` takes the focus: after the view has
// told a client it has it.
class FocusTaken final : public QObject {
 public:
  FocusTaken(QAbstractItemView& view, std::function<void()> took)
      : m_view(&view), m_took(std::move(took)) {
    view.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == m_view && event->type() == QEvent::FocusIn)
      QMetaObject::invokeMethod(this, m_took, Qt::QueuedConnection);
    return false;
  }

 private:
  const QObject* m_view;
  std::function<void()> m_took;
};

// The view as a table of the cells of the columns it shows, row by row, after its tick-all header
// when it has one; a list view reads as a list of its items. The cells stand for their rows as
// they were when read: any change of the rows retires them all (the view tells a client so), and
// a cell whose controls changed lets go of those it handed out and tells a client its children
// changed. A table view tells of its current and its selected cells by child numbers of its own
// counting, which are read here as those cells, and of itself alone when it takes the focus: the
// focus, wherever it went in the view, is told again as it is.
class TableAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit TableAccessible(QAbstractItemView& view)
      : QAccessibleWidget(&view,
                          qobject_cast<QListView*>(&view) ? QAccessible::List : QAccessible::Table),
        m_view(view),
        m_layout(view),
        m_focusTaken(view, [this] { tellFocus(); }) {
    follow(view.model());
    followCurrent(view.selectionModel());
  }
  ~TableAccessible() override {
    QList<Registered<CellAccessible>> cells = m_cells.values();
    m_cells.clear();
    dropAll(cells);
    dropAll(m_retired);
  }

  QAccessibleInterface* child(int which) const override {
    if (QAccessibleInterface* told = toldByTheView(which)) return told;
    QAccessibleInterface* header = tickAllHeader();
    if (header && which == 0) return header;
    which -= header ? 1 : 0;
    const QList<int> shown = columns();
    const int cells = rowCount() * int(shown.size());
    if (which >= cells) {
      const QList<QScrollBar*> bars = scrollBars();
      return which - cells < bars.size()
                 ? QAccessible::queryAccessibleInterface(bars[which - cells])
                 : nullptr;
    }
    return which >= 0 ? cellOf(which / shown.size(), shown[which % shown.size()]) : nullptr;
  }
  int childCount() const override {
    return (tickAllHeader() ? 1 : 0) + rowCount() * columnCount() + int(scrollBars().size());
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    QAccessibleInterface* header = tickAllHeader();
    const int before = header ? 1 : 0;
    if (header && child == header) return 0;
    // Looked up by its place, not by a walk over the cells: a reader asks each cell it reads for
    // its index, and a walk would make reading a long list quadratic.
    auto* cell = child ? const_cast<QAccessibleInterface*>(child)->tableCellInterface() : nullptr;
    if (!cell) {
      const QList<QScrollBar*> bars = scrollBars();
      for (int i = 0; child && i < bars.size(); ++i)
        if (child->object() == bars[i]) return before + rowCount() * columnCount() + i;
      return -1;
    }
    if (!child->isValid()) return -1;
    const QList<int> shown = columns();
    const int row = cell->rowIndex();
    const int place = cell->columnIndex();
    if (place < 0) return -1;
    const auto found = m_cells.constFind(cellKey(row, shown[place]));
    if (found == m_cells.cend() || found->iface != child) return -1;
    return before + row * int(shown.size()) + place;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    for (QScrollBar* bar : scrollBars())
      if (bar->rect().contains(bar->mapFromGlobal(QPoint(x, y))))
        return QAccessible::queryAccessibleInterface(bar);
    const QModelIndex index = m_view.indexAt(m_view.viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? cellOf(index.row(), index.column()) : nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    const QModelIndex current = m_view.currentIndex();
    QAccessibleInterface* cell =
        current.isValid() ? cellOf(current.row(), current.column()) : nullptr;
    QAccessibleInterface* inside = cell ? cell->focusChild() : nullptr;
    return inside ? inside : cell;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // The cell of `row` and the model's `column`, none for a column hidden.
  QAccessibleInterface* cellOf(int row, int column) const {
    if (row < 0 || column < 0 || row >= rowCount() ||
        column >= m_view.model()->columnCount(m_view.rootIndex()) || columnHidden(m_view, column))
      return nullptr;
    const quint64 key = cellKey(row, column);
    if (const auto found = m_cells.constFind(key); found != m_cells.cend()) return found->iface;
    auto* cell = new CellAccessible(
        m_view, m_view.model()->index(row, column, m_view.rootIndex()),
        role() == QAccessible::List ? QAccessible::ListItem : QAccessible::Cell, m_layout);
    m_cells.insert(key, {QAccessible::registerAccessibleInterface(cell), cell});
    return cell;
  }
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override {
    const QList<int> shown = columns();
    return column >= 0 && column < shown.size() ? cellOf(row, shown[column]) : nullptr;
  }
  int selectedCellCount() const override { return int(selectedIndexes().size()); }
  QList<QAccessibleInterface*> selectedCells() const override {
    QList<QAccessibleInterface*> cells;
    for (const QModelIndex& index : selectedIndexes())
      cells.append(cellOf(index.row(), index.column()));
    return cells;
  }
  QString columnDescription(int column) const override {
    const QList<int> shown = columns();
    return column >= 0 && column < shown.size()
               ? m_view.model()->headerData(shown[column], Qt::Horizontal).toString()
               : QString();
  }
  QString rowDescription(int) const override { return {}; }
  int selectedColumnCount() const override { return int(selectedColumns().size()); }
  int selectedRowCount() const override { return int(selectedRows().size()); }
  int columnCount() const override { return int(columns().size()); }
  int rowCount() const override {
    return model() ? m_view.model()->rowCount(m_view.rootIndex()) : 0;
  }
  QList<int> selectedColumns() const override {
    const QList<int> shown = columns();
    QList<int> places;
    if (QItemSelectionModel* selection = m_view.selectionModel())
      for (const QModelIndex& index : selection->selectedColumns())
        if (const qsizetype place = shown.indexOf(index.column()); place >= 0)
          places.append(int(place));
    return places;
  }
  QList<int> selectedRows() const override {
    QList<int> rows;
    if (QItemSelectionModel* selection = m_view.selectionModel())
      for (const QModelIndex& index : selection->selectedRows()) rows.append(index.row());
    return rows;
  }
  bool isColumnSelected(int column) const override {
    const QList<int> shown = columns();
    return m_view.selectionModel() && column >= 0 && column < shown.size() &&
           m_view.selectionModel()->isColumnSelected(shown[column], m_view.rootIndex());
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
  void modelChange(QAccessibleTableModelChangeEvent* event) override {
    if (event->modelChangeType() == QAccessibleTableModelChangeEvent::DataChanged)
      settleCells(event->firstRow(), event->lastRow());
    else
      retireCells();
  }

 private:
  // The model the cells are read from, followed anew when the view was given another, as is the
  // selection whose current cell the view tells of.
  QAbstractItemModel* model() const {
    auto* self = const_cast<TableAccessible*>(this);
    if (m_view.model() != m_model) self->follow(m_view.model());
    if (m_view.selectionModel() != m_selection) self->followCurrent(m_view.selectionModel());
    return m_model;
  }
  void follow(QAbstractItemModel* model) {
    retireCells();
    m_model = model;
    // Its connections go with it.
    m_watch = std::make_unique<QObject>();
    if (!model) return;
    // The view itself tells a client of every such change (a move or a new order as a reset).
    QObject* watch = m_watch.get();
    // The selection model heard the change first and may have changed the selection silently.
    const auto retire = [this] {
      retireCells();
      hearSelection();
    };
    QObject::connect(model, &QAbstractItemModel::modelReset, watch, retire);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, watch, retire);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, watch, retire);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, watch, retire);
    QObject::connect(model, &QAbstractItemModel::rowsMoved, watch, retire);
    QObject::connect(model, &QAbstractItemModel::columnsInserted, watch, retire);
    QObject::connect(model, &QAbstractItemModel::columnsRemoved, watch, retire);
    QObject::connect(model, &QAbstractItemModel::columnsMoved, watch, retire);
    QObject::connect(model, &QAbstractItemModel::dataChanged, watch,
                     [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                       settleCells(topLeft.row(), bottomRight.row());
                     });
  }
  void followCurrent(QItemSelectionModel* selection) {
    m_selection = selection;
    m_toldCurrent = m_view.currentIndex();
    hearSelection();
    m_currentWatch = std::make_unique<QObject>();
    if (!selection) return;
    // Heard after the view's own telling, which ends there.
    QObject::connect(selection, &QItemSelectionModel::currentChanged, m_currentWatch.get(),
                     [this](const QModelIndex& current) {
                       m_toldCurrent = current;
                       tellFocus();
                     });
    QObject::connect(selection, &QItemSelectionModel::selectionChanged, m_currentWatch.get(),
                     [this] { hearSelection(); });
  }
  void hearSelection() {
    m_heardSelection = m_selection ? m_selection->selection() : QItemSelection();
  }
  // While a table view tells of a change this table has not yet heard of, a selection changed or
  // a new current cell, the child number it gives is of its own counting: a row and a column of
  // headers before the cells, hidden columns counted. It names the cell it counts there (the
  // row's first cell shown for a hidden column), or, telling of the new current cell, what has
  // the focus in it; none otherwise.
  QAccessibleInterface* toldByTheView(int which) const {
    if (!qobject_cast<const QTableView*>(&m_view) || !model()) return nullptr;
    const bool selecting = m_selection && m_selection->selection() != m_heardSelection;
    const QModelIndex current = m_view.currentIndex();
    if (!selecting && (!current.isValid() || current == m_toldCurrent)) return nullptr;
    const int counted = m_model->columnCount(m_view.rootIndex()) + 1;
    const QModelIndex told =
        m_model->index(which / counted - 1, which % counted - 1, m_view.rootIndex());
    if (!told.isValid()) return nullptr;
    if (!selecting && told == current) return focusChild();
    const QList<int> shown = columns();
    if (shown.isEmpty()) return nullptr;
    return cellOf(told.row(), shown.contains(told.column()) ? told.column() : shown.first());
  }
  // The current cell, or the control or editor in it, as what has the focus, while the view
  // has it.
  void tellFocus() const {
    if (!QAccessible::isActive() || !m_view.hasFocus()) return;
    if (QAccessibleInterface* focused = focusChild()) {
      QAccessibleEvent focus(focused, QAccessible::Focus);
      QAccessible::updateAccessibility(&focus);
    }
  }
  // The scroll bars shown, after the cells: a reader moves the rows out of sight into view.
  QList<QScrollBar*> scrollBars() const {
    QList<QScrollBar*> bars;
    for (QScrollBar* bar : {m_view.verticalScrollBar(), m_view.horizontalScrollBar()})
      if (bar && bar->isVisibleTo(&m_view)) bars.append(bar);
    return bars;
  }
  static quint64 cellKey(int row, int column) { return (quint64(row) << 32) | quint32(column); }
  QAccessibleInterface* tickAllHeader() const {
    const auto* table = qobject_cast<const QTableView*>(&m_view);
    auto* header = table ? qobject_cast<TickAllHeader*>(table->horizontalHeader()) : nullptr;
    return header && header->isVisibleTo(&m_view) ? QAccessible::queryAccessibleInterface(header)
                                                  : nullptr;
  }
  // The model's columns shown, in the order they stand.
  QList<int> columns() const { return model() ? shownColumns(m_view) : QList<int>(); }
  // The selected cells of the columns shown.
  QModelIndexList selectedIndexes() const {
    QModelIndexList selected =
        m_view.selectionModel() ? m_view.selectionModel()->selectedIndexes() : QModelIndexList();
    selected.removeIf(
        [this](const QModelIndex& index) { return columnHidden(m_view, index.column()); });
    return selected;
  }
  // Selects or deselects row `row`, or else the column shown at `column`.
  bool select(int row, int column, QItemSelectionModel::SelectionFlags how) {
    QItemSelectionModel* selection = m_view.selectionModel();
    if (!selection || !m_view.model()) return false;
    const bool wholeRow = row >= 0;
    const QList<int> shown = columns();
    if (!wholeRow && (column < 0 || column >= shown.size())) return false;
    const QModelIndex index =
        m_view.model()->index(wholeRow ? row : 0, wholeRow ? 0 : shown[column], m_view.rootIndex());
    if (!index.isValid()) return false;
    selection->select(index,
                      how | (wholeRow ? QItemSelectionModel::Rows : QItemSelectionModel::Columns));
    return true;
  }
  // The cells stand for rows that no longer hold: retired at once, so that whatever a client
  // still holds reads invalid, and deleted on the next turn of the loop, since a press through
  // one of their controls may be what changed the rows.
  void retireCells() {
    if (m_cells.isEmpty()) return;
    for (const Registered<CellAccessible>& cell : std::as_const(m_cells)) {
      cell.iface->retire();
      m_retired.append(cell);
    }
    m_cells.clear();
    QMetaObject::invokeMethod(
        &m_guard, [this] { dropAll(m_retired); }, Qt::QueuedConnection);
  }
  // The cells of rows `first` to `last` whose controls changed let go of those they handed out;
  // a client hears that their children changed.
  void settleCells(int first, int last) {
    QList<QAccessibleInterface*> changed;
    for (const Registered<CellAccessible>& cell : std::as_const(m_cells)) {
      const int row = cell.iface->rowIndex();
      if (row >= first && (last < 0 || row <= last) && cell.iface->settleControls())
        changed.append(cell.iface);
    }
    for (QAccessibleInterface* cell : std::as_const(changed)) {
      QAccessibleEvent reordered(cell, QAccessible::ObjectReorder);
      QAccessible::updateAccessibility(&reordered);
    }
  }

  QAbstractItemView& m_view;
  // Declared before the cells, so that it outlives them.
  mutable ListLayoutWatch m_layout;
  QPointer<QAbstractItemModel> m_model;
  std::unique_ptr<QObject> m_watch;
  QPointer<QItemSelectionModel> m_selection;
  std::unique_ptr<QObject> m_currentWatch;
  // The current cell and the selection as this table last heard of them.
  QPersistentModelIndex m_toldCurrent;
  QItemSelection m_heardSelection;
  mutable QHash<quint64, Registered<CellAccessible>> m_cells;
  QList<Registered<CellAccessible>> m_retired;
  FocusTaken m_focusTaken;
  QObject m_guard;
};

// The list whose cell `editor` is opened over: a line editor on the viewport of a list the layer
// exposes.
QAbstractItemView* editedList(QLineEdit& editor) {
  QWidget* viewport = editor.parentWidget();
  auto* view = viewport ? qobject_cast<QAbstractItemView*>(viewport->parentWidget()) : nullptr;
  return view && view->viewport() == viewport && view->property(kExposed).toBool() ? view : nullptr;
}

// The cell `editor` is open on, none once it stands over none.
QAccessibleInterface* editedCell(QAbstractItemView& view, QWidget& editor) {
  QModelIndex index = view.currentIndex();
  if (view.indexWidget(index) != &editor) index = view.indexAt(editor.geometry().center());
  if (!index.isValid() || view.indexWidget(index) != &editor) return nullptr;
  auto* table = dynamic_cast<TableAccessible*>(QAccessible::queryAccessibleInterface(&view));
  return table ? table->cellOf(index.row(), index.column()) : nullptr;
}

QAccessibleInterface* tableFactory(const QString& className, QObject* object) {
  // Only for the class the object is: Qt asks again for each class it derives from, its own
  // interfaces among them.
  if (className != QLatin1StringView(object->metaObject()->className())) return nullptr;
  if (auto* header = qobject_cast<TickAllHeader*>(object))
    return header->property(kExposed).toBool() ? new TickAllAccessible(*header) : nullptr;
  if (auto* editor = qobject_cast<QLineEdit*>(object)) {
    QAbstractItemView* view = editedList(*editor);
    if (!view) return nullptr;
    return new CellEditorAccessible(
        *editor, [view = QPointer<QAbstractItemView>(view), editor = QPointer<QLineEdit>(editor)] {
          return view && editor ? editedCell(*view, *editor) : nullptr;
        });
  }
  auto* view = qobject_cast<QAbstractItemView*>(object);
  return view && view->property(kExposed).toBool() ? new TableAccessible(*view) : nullptr;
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
