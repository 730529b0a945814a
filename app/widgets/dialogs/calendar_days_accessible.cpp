/*
 * Replaces the accessible interface of a calendar's inner table view with one that names each day
 * by its full date. readDaysAsDates marks the view with a property, and the factory it installs
 * answers for marked views by making a CalendarGridAccessible. That table creates its cells on
 * demand, caches them by model position and deletes them with itself. Cells hold no date: they
 * work it out through CalendarGrid from the page shown at the time of the question, so turning the
 * page needs no rebuilding. FocusedDayTeller adds a focus event for the current day when the view
 * gains the focus.
 */
#include "app/widgets/dialogs/calendar_days_accessible.h"

#include <QAccessibleWidget>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QHash>
#include <QMouseEvent>
#include <QTableView>
#include <mutex>

#include "app/helpers/date_text.h"

using namespace Qt::StringLiterals;

namespace {

// Dynamic property set on a calendar's view; daysFactory passes over table views that don't carry
// it.
constexpr char kDaysAsDates[] = "tolvaraDaysAsDates";

// Where the calendar's model keeps what: a row of weekdays above the days when the calendar
// shows one, a column of week numbers before them when it shows those, then six weeks of days
// from the end of the month before to the start of the month after.
struct CalendarGrid {
  QTableView* view;
  QCalendarWidget* calendar;

  // Read from the calendar each time, because the header formats may change after the interface
  // exists, as when a caller hides the week numbers later.
  int firstDayRow() const {
    return calendar->horizontalHeaderFormat() == QCalendarWidget::NoHorizontalHeader ? 0 : 1;
  }
  int firstDayColumn() const {
    return calendar->verticalHeaderFormat() == QCalendarWidget::NoVerticalHeader ? 0 : 1;
  }
  // Zero without a model, which makes isDay false for every place and keeps the callers from
  // reaching into a null model.
  int rows() const { return view->model() ? view->model()->rowCount() : 0; }
  int columns() const { return view->model() ? view->model()->columnCount() : 0; }
  bool isDay(int row, int column) const {
    return row >= firstDayRow() && row < rows() && column >= firstDayColumn() && column < columns();
  }
  QString shown(int row, int column) const {
    return view->model()->index(row, column).data().toString();
  }
  // The model gives a day's number alone: its month follows from the week it stands in.
  QDate dateAt(int row, int column) const {
    // Row 0 of the days holds either the end of the month before or days 1 to 7, so a 30 there
    // belongs to the previous month. From the fifth row on (week 4), the shown month's own days
    // are 22 or later, while the next month's reach 13 at most, so a 6 there belongs to the next
    // month. The limits 7 and 15 separate the two cases; a place that is no day, or has no number,
    // gives a null date.
    const int day = view->model()->index(row, column).data().toInt();
    if (!isDay(row, column) || day <= 0) return {};
    const int week = row - firstDayRow();
    QDate month(calendar->yearShown(), calendar->monthShown(), 1);
    if (week == 0 && day > 7)
      month = month.addMonths(-1);
    else if (week >= 4 && day < 15)
      month = month.addMonths(1);
    return QDate(month.year(), month.month(), day);
  }
  bool inBounds(const QDate& date) const {
    return date >= calendar->minimumDate() && date <= calendar->maximumDate();
  }
  // visualRect counts from the viewport, whereas accessibility asks for screen coordinates, so
  // only the corner is mapped and the size kept.
  QRect onScreen(int row, int column) const {
    const QRect shownAt = view->visualRect(view->model()->index(row, column));
    return {view->viewport()->mapToGlobal(shownAt.topLeft()), shownAt.size()};
  }
};

class CalendarGridAccessible;

// One place of the grid in the model's rows and columns: a day, a weekday heading its column, or
// one of the headers Qt keeps hidden on the calendar (row or column -1), read as nothing.
class CalendarCellAccessible final : public QAccessibleInterface,
                                     public QAccessibleTableCellInterface,
                                     public QAccessibleActionInterface {
 public:
  CalendarCellAccessible(CalendarGridAccessible& table, int row, int column)
      : m_table(table), m_row(row), m_column(column) {}

  bool isValid() const override;
  // A cell is a position inside the view, with no QObject of its own; validity and window
  // therefore come from the table.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text kind) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  // Only days offer the cell and action interfaces. Weekdays, week numbers and the hidden header
  // places answer null, so a reader finds nothing to press there.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (!isDay()) return nullptr;
    if (type == QAccessible::TableCellInterface)
      return static_cast<QAccessibleTableCellInterface*>(this);
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }

  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QList<QAccessibleInterface*> columnHeaderCells() const override;
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override;
  int rowIndex() const override;
  bool isSelected() const override { return state().selected; }
  QAccessibleInterface* table() const override;

  QStringList actionNames() const override;
  void doAction(const QString& name) override;
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  const CalendarGrid& grid() const;
  bool isDay() const;
  QDate date() const;
  void click() const;

  // A plain reference: the table must outlive its cells, which its destructor sees to.
  CalendarGridAccessible& m_table;
  const int m_row, m_column;
};

// The grid as a table of the days shown. Its children are numbered as Qt numbers a table view's,
// its hidden headers first in each row and column, so that the focus Qt reports as the keys move
// lands on the day they moved to.
class CalendarGridAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  CalendarGridAccessible(QTableView& view, QCalendarWidget& calendar)
      : QAccessibleWidget(&view, QAccessible::Table), m_grid{&view, &calendar} {}
  // The cells refer back to this table, so they are removed from Qt's accessibility cache, which
  // owns and deletes them, before the table is gone.
  ~CalendarGridAccessible() override {
    for (QAccessible::Id id : std::as_const(m_cells)) QAccessible::deleteAccessibleInterface(id);
  }

  const CalendarGrid& grid() const { return m_grid; }

  // A name set on the view itself wins; otherwise the table borrows the calendar's, read anew each
  // time.
  QString text(QAccessible::Text kind) const override {
    const QString own = QAccessibleWidget::text(kind);
    if (kind == QAccessible::Name && own.isEmpty()) return m_grid.calendar->accessibleName();
    return own;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // One extra row and one extra column stand for the hidden headers. With 7 model rows and 7
  // columns that is 8 × 8 = 64 children.
  int childCount() const override { return (m_grid.rows() + 1) * (m_grid.columns() + 1); }
  QAccessibleInterface* child(int index) const override {
    const int across = m_grid.columns() + 1;
    if (index < 0 || index >= childCount()) return nullptr;
    // With 8 places across, child 0 is the corner (-1, -1) and child 9 is model place (0, 0): 9 /
    // 8 - 1 = 0 and 9 % 8 - 1 = 0. indexOfChild does the reverse sum, so the two must change
    // together.
    return place(index / across - 1, index % across - 1);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const QAccessible::Id id =
        child ? QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child)) : 0;
    // Searches the cells made so far by their id, as the id is all the cache keeps; an interface
    // that isn't one of them gives -1.
    for (auto at = m_cells.cbegin(); at != m_cells.cend(); ++at)
      if (at.value() == id)
        return (at.key().first + 1) * (m_grid.columns() + 1) + at.key().second + 1;
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QModelIndex index =
        m_grid.view->indexAt(m_grid.view->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? place(index.row(), index.column()) : nullptr;
  }
  // Null unless the view has the keyboard focus and a current index; FocusedDayTeller relies on
  // that to stay silent.
  QAccessibleInterface* focusChild() const override {
    const QModelIndex current = m_grid.view->currentIndex();
    return m_grid.view->hasFocus() && current.isValid() ? place(current.row(), current.column())
                                                        : nullptr;
  }

  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  // Table coordinates count days only, children count model places. With a weekday row and no week
  // numbers, cell (0, 0) is model place (1, 0). The bounds are checked first, since place() would
  // create a cell for any numbers it is given.
  QAccessibleInterface* cellAt(int row, int column) const override {
    if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) return nullptr;
    return place(row + m_grid.firstDayRow(), column + m_grid.firstDayColumn());
  }
  int rowCount() const override { return qMax(0, m_grid.rows() - m_grid.firstDayRow()); }
  int columnCount() const override { return qMax(0, m_grid.columns() - m_grid.firstDayColumn()); }
  // The weekday names are the model's row 0, there only while the calendar shows them; without
  // that row there is no description.
  QString columnDescription(int column) const override {
    return m_grid.firstDayRow() > 0 ? m_grid.shown(0, column + m_grid.firstDayColumn()) : QString();
  }
  QString rowDescription(int) const override { return {}; }
  int selectedCellCount() const override { return int(selectedCells().size()); }
  // Asks each day for its state, so selection means the calendar's chosen date and not the view's
  // own selection model. The walk creates the cells that don't exist yet.
  QList<QAccessibleInterface*> selectedCells() const override {
    QList<QAccessibleInterface*> cells;
    for (int row = 0; row < rowCount(); ++row)
      for (int column = 0; column < columnCount(); ++column)
        if (QAccessibleInterface* cell = cellAt(row, column); cell->state().selected)
          cells.append(cell);
    return cells;
  }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  // The cells read the grid anew at every question: a new page renames them, it makes none.
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

 private:
  // Hands out the same interface for the same place every time, so that ids a reader holds go on
  // meaning the same position. Creation and registration happen together: registering passes
  // ownership to Qt's cache, and only the id is kept here.
  QAccessibleInterface* place(int row, int column) const {
    const QPair<int, int> key(row, column);
    if (const auto found = m_cells.constFind(key); found != m_cells.cend())
      return QAccessible::accessibleInterface(*found);
    auto* cell =
        new CalendarCellAccessible(*const_cast<CalendarGridAccessible*>(this), row, column);
    m_cells.insert(key, QAccessible::registerAccessibleInterface(cell));
    return cell;
  }

  CalendarGrid m_grid;
  mutable QHash<QPair<int, int>, QAccessible::Id> m_cells;
};

const CalendarGrid& CalendarCellAccessible::grid() const {
  return m_table.grid();
}

bool CalendarCellAccessible::isValid() const {
  // The order matters: the table turns invalid when its view is destroyed, and only after that
  // check may the raw view pointer be followed.
  return m_table.isValid() && grid().view->model();
}

QWindow* CalendarCellAccessible::window() const {
  return m_table.window();
}

QAccessibleInterface* CalendarCellAccessible::parent() const {
  return &m_table;
}

bool CalendarCellAccessible::isDay() const {
  return isValid() && grid().isDay(m_row, m_column);
}

QDate CalendarCellAccessible::date() const {
  return isDay() ? grid().dateAt(m_row, m_column) : QDate();
}

QString CalendarCellAccessible::text(QAccessible::Text kind) const {
  // Only the name is answered. The hidden header places, at row or column -1, have no model text
  // to read.
  if (kind != QAccessible::Name || !isValid() || m_row < 0 || m_column < 0) return {};
  // A day is read as its full date; what remains below is a weekday or a week number, read as the
  // calendar shows it.
  if (isDay()) return dateLabel(date());
  return grid().shown(m_row, m_column);
}

QRect CalendarCellAccessible::rect() const {
  if (!isValid() || m_row < 0 || m_column < 0) return {};
  return grid().onScreen(m_row, m_column);
}

QAccessible::Role CalendarCellAccessible::role() const {
  // An invalid cell gets a plain role before the grid is touched, since grid() may then point to a
  // view that no longer exists.
  if (!isValid() || isDay()) return QAccessible::Cell;
  return m_row < grid().firstDayRow() ? QAccessible::ColumnHeader : QAccessible::RowHeader;
}

QAccessible::State CalendarCellAccessible::state() const {
  QAccessible::State state;
  // The isVisible test comes last because it follows the view pointer, which isValid has to vouch
  // for first.
  if (!isValid() || m_row < 0 || m_column < 0 || !grid().view->isVisible()) {
    state.invisible = true;
    return state;
  }
  if (!isDay()) return state;
  const QDate day = date();
  const QModelIndex index = grid().view->model()->index(m_row, m_column);
  state.focusable = true;
  state.selectable = true;
  // Compared by date rather than by number, so the 30 of the month before isn't selected when the
  // 30 of the month shown is.
  state.selected = day == grid().calendar->selectedDate();
  state.focused = grid().view->hasFocus() && grid().view->currentIndex() == index;
  // actionNames reads this flag, so a day out of bounds, or one in a disabled calendar, offers no
  // action and doAction ignores it.
  state.disabled = !grid().inBounds(day) || !grid().calendar->isEnabled();
  return state;
}

QList<QAccessibleInterface*> CalendarCellAccessible::columnHeaderCells() const {
  if (!isDay() || grid().firstDayRow() == 0) return {};
  // Child numbers include the hidden places, so the weekday row (model row 0) starts after one
  // full row of them. With 8 across, column 2 gives child 8 + 2 + 1 = 11, which child() turns back
  // into model place (0, 2).
  const int across = grid().columns() + 1;
  return {m_table.child(across + m_column + 1)};
}

int CalendarCellAccessible::columnIndex() const {
  return m_column - grid().firstDayColumn();
}

// Undoes the offset cellAt adds, so a cell reports the coordinates it can be fetched by.
int CalendarCellAccessible::rowIndex() const {
  return m_row - grid().firstDayRow();
}

QAccessibleInterface* CalendarCellAccessible::table() const {
  return &m_table;
}

QStringList CalendarCellAccessible::actionNames() const {
  if (!isDay() || state().disabled) return {};
  return {pressAction(), setFocusAction()};
}

void CalendarCellAccessible::doAction(const QString& name) {
  // Also rejects days that are disabled, as their list of actions is empty.
  if (!actionNames().contains(name)) return;
  if (name == pressAction()) return click();
  // The remaining action is the focus one. Selecting the date doesn't emit the calendar's clicked
  // signal, so moving the focus picks nothing in code that listens for clicks.
  grid().view->setFocus(Qt::OtherFocusReason);
  grid().calendar->setSelectedDate(date());
}

// The calendar takes a day from the pointer alone: the press is handed to it as one.
void CalendarCellAccessible::click() const {
  QWidget* viewport = grid().view->viewport();
  const QModelIndex index = grid().view->model()->index(m_row, m_column);
  // The point is worked out once, before the press, so the release lands on the same spot even if
  // handling the press changes the view.
  const QPointF at = QRectF(grid().view->visualRect(index)).center();
  const QPointF global = viewport->mapToGlobal(at);
  // The release names the left button as the one that changed but reports none as held, as a real
  // mouse does. sendEvent delivers at once, so an event on the stack is enough.
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, at, global, Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &event);
  }
}

// Qt tells a reader the grid took the focus, not which day of it the keys are on: that is told
// after, once the grid's own news is out.
class FocusedDayTeller final : public QObject {
 public:
  explicit FocusedDayTeller(QTableView& view) : QObject(&view), m_view(view) {
    // The view is both parent and filtered object, so teller and view end together.
    view.installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FocusIn)
      QMetaObject::invokeMethod(this, &FocusedDayTeller::tell, Qt::QueuedConnection);
    return false;
  }

 private:
  void tell() {
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(&m_view);
    // Asked again here because the focus may have moved on before the queued call ran.
    QAccessibleInterface* day = grid && m_view.hasFocus() ? grid->focusChild() : nullptr;
    if (!day) return;
    QAccessibleEvent focus(day, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
  }

  QTableView& m_view;
};

// Qt asks this for objects of every kind; null leaves the object to other factories or to Qt's own
// interface. The calendar has to be the view's direct parent, the same relation readDaysAsDates
// looks for.
QAccessibleInterface* daysFactory(const QString&, QObject* object) {
  auto* view = qobject_cast<QTableView*>(object);
  if (!view || !view->property(kDaysAsDates).toBool()) return nullptr;
  auto* calendar = qobject_cast<QCalendarWidget*>(view->parentWidget());
  return calendar ? new CalendarGridAccessible(*view, *calendar) : nullptr;
}

}  // namespace

void readDaysAsDates(QCalendarWidget& calendar) {
  // Factories are installed for the whole process, so one is enough for all calendars; a second
  // would only repeat the same test.
  static std::once_flag installed;
  std::call_once(installed, [] { QAccessible::installFactory(&daysFactory); });
  auto* view = calendar.findChild<QTableView*>(QString(), Qt::FindDirectChildrenOnly);
  if (!view) return;
  // The mark must be set before the query below: that query may create the interface, and the
  // factory recognises the view by this property alone.
  view->setProperty(kDaysAsDates, true);
  // Each call adds a teller, so one call per calendar keeps the focus from being announced twice.
  new FocusedDayTeller(*view);
  // An interface Qt made before would stand in the cache in place of this one.
  if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(view);
      made && !dynamic_cast<CalendarGridAccessible*>(made))
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}
