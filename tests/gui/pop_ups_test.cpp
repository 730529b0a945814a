/*
 * Opens real pop-ups over a live window and checks them through Qt's accessibility interfaces. The
 * first test is driven by a table: each row's `open` shows a pop-up and hands back a function, and
 * the test finds the pop-up in the window's accessible tree, compares its entries, presses some,
 * then calls that function for the outcome. The pickers are coroutines, so their tasks are kept
 * until the dialog is confirmed or cancelled, then awaited. The later tests look closer at the
 * theme button's state, the calendar's cells and keys, and the range picker's summary.
 */
#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>

#include "app/helpers/date_text.h"
#include "app/shell/theme_mode_button.h"
#include "app/widgets/app_inputs.h"
#include "app/widgets/dialogs/dialog_kit.h"
#include "gallery/src/overlay/modal_host.h"
#include "gallery/src/selection/dropdown_parts.h"
#include "gallery/tests/recorded_accessible_events.h"
#include "tests/gui/column_window.h"

// What a screen reader finds of the pop-ups the app opens over its window: the theme menu, a
// drop-down's list and the date pickers' calendars, each reached from the window, its entries
// named, the one the keys are on told, and each entry pressed as a click presses it.

using namespace Qt::StringLiterals;

namespace {

// Makes a std::string, so a failed expectation prints readable text.
std::string text(const QString& value) {
  return value.toStdString();
}

std::vector<std::string> texts(const QStringList& values) {
  std::vector<std::string> result;
  for (const QString& value : values) result.push_back(value.toStdString());
  return result;
}

QAccessibleInterface* rootOf(QWidget& window) {
  return QAccessible::queryAccessibleInterface(&window);
}

// The pop-up's entries: a table's cells row by row, else its children of `role`.
QList<QAccessibleInterface*> entriesOf(QAccessibleInterface* popUp, QAccessible::Role role) {
  QList<QAccessibleInterface*> entries;
  // A table is read through its table interface and `role` plays no part: six rows of seven
  // columns give 42 entries, the cell at row 1, column 0 being entry 7.
  if (QAccessibleTableInterface* table = popUp->tableInterface()) {
    for (int row = 0; row < table->rowCount(); ++row)
      for (int column = 0; column < table->columnCount(); ++column)
        entries.append(table->cellAt(row, column));
    return entries;
  }
  // Children of another role are passed over, so an entry's index here may differ from its child
  // index.
  for (int i = 0; i < popUp->childCount(); ++i)
    if (QAccessibleInterface* child = popUp->child(i); child && child->role() == role)
      entries.append(child);
  return entries;
}

QStringList namesOf(const QList<QAccessibleInterface*>& entries) {
  QStringList names;
  for (QAccessibleInterface* entry : entries) names << entry->text(QAccessible::Name);
  return names;
}

// A window the pop-ups open over, the keys on a field of its own.
struct PopUpWindow {
  // Focus reaches a widget only in the active window, so the wait comes before any pop-up opens.
  // EXPECT is used because ASSERT returns from its function, which a constructor does not allow.
  PopUpWindow() {
    window.widget.resize(900, 700);
    window.show();
    window.widget.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window.widget));
  }
  ColumnWindow window;
};

// One kind of pop-up: how it opens over the window, what a reader then finds, and what the
// presses of its entries answered, as text.
struct PopUpCase {
  const char* what;
  // Opens the pop-up and returns the function that gives the answer; that one is called once,
  // after the presses.
  std::function<std::function<QString()>(PopUpWindow&)> open;
  QAccessible::Role role;
  QString name;
  QAccessible::Role entryRole;
  QStringList entries;  // among its entries, in this order
  QString heard;        // where a reader is told the keys are
  // Pressed in this order, each by the name it reads as.
  QStringList presses;
  QString answer;
};

// Its answer once its confirming button is pressed as a reader presses it.
template <class T>
std::function<QString()> confirmedAnswer(QWidget& window, QCoro::Task<std::optional<T>> task,
                                         std::function<QString(const T&)> written) {
  // std::function needs a copyable target and the task can only be moved, so the closure holds it
  // through a shared pointer. `window` is held by reference and must outlive the closure.
  auto shared = std::make_shared<QCoro::Task<std::optional<T>>>(std::move(task));
  return [&window, shared, written] {
    // Looked up when the answer is asked for, not when the dialog opens: had a press on a day
    // already closed it, the case would fail with "no dialog" instead of reading a null card.
    delmora::ModalCard* card = delmora::ModalHost::of(&window).current();
    if (!card) return u"no dialog"_s;
    QAccessible::queryAccessibleInterface(card->findChild<QWidget*>(u"dialogConfirm"_s))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    // Runs the event loop until the picker's coroutine ends. The task is moved out here, so a
    // second call would have nothing left to await.
    const std::optional<T> value = QCoro::waitFor(std::move(*shared));
    return value ? written(*value) : u"none"_s;
  };
}

QString isoDay(const QDate& day) {
  return day.toString(Qt::ISODate);
}

QStringList daysOf(int year, int month) {
  QStringList days;
  // Stops at the first day of another month, so the length needs no table: March 2025 gives 31
  // labels, from 01/03/2025 to 31/03/2025.
  for (QDate d(year, month, 1); d.month() == month; d = d.addDays(1)) days << dateLabel(d);
  return days;
}

const PopUpCase kPopUps[] = {
    {"the theme menu",
     [](PopUpWindow& w) -> std::function<QString()> {
       // Shared by the button's callback and the returned function, both of which outlive this
       // lambda. It starts as "none", so a press that chose nothing shows in the answer.
       auto chosen = std::make_shared<QString>(u"none"_s);
       auto* button = w.window.add(new ThemeModeButton(
           [chosen](ThemeMode mode) { *chosen = ThemeModeButton::label(mode); }));
       button->setThemeMode(ThemeMode::Light);
       // The window is already on screen when the button is added, so the button is shown
       // explicitly before it is given the focus and the key.
       button->show();
       button->setFocus(Qt::TabFocusReason);
       QTest::keyClick(button, Qt::Key_Space);
       return [chosen] { return *chosen; };
     },
     QAccessible::PopupMenu, u"Tema"_s, QAccessible::MenuItem,
     QStringList{u"Escuro"_s, u"Claro"_s, u"Sistema"_s}, u"Claro"_s, QStringList{u"Escuro"_s},
     u"Escuro"_s},
    {"a drop-down's list",
     [](PopUpWindow& w) -> std::function<QString()> {
       auto picked = std::make_shared<QString>(u"none"_s);
       auto* group = w.window.add(new AppDropdown(u"Grupo"_s));
       group->setItems(
           {{u"all"_s, u"Todos"_s, {}}, {u"10"_s, u"Bebidas"_s, {}}, {u"20"_s, u"Limpeza"_s, {}}});
       group->setValue(u"all"_s);
       // Connected after the first value is set, so `picked` can only hold a later change. The
       // answer is the item's value, "20", not its label, "Limpeza".
       QObject::connect(group, &AppDropdown::changed,
                        [picked](const QString& value) { *picked = value; });
       group->show();
       group->dropdown()->field()->setFocus(Qt::TabFocusReason);
       QTest::keyClick(group->dropdown()->field(), Qt::Key_Space);
       return [picked] { return *picked; };
     },
     QAccessible::List, u"Grupo"_s, QAccessible::ListItem,
     QStringList{u"Todos"_s, u"Bebidas"_s, u"Limpeza"_s}, u"Todos"_s, QStringList{u"Limpeza"_s},
     u"20"_s},
    {"the date picker's calendar",
     [](PopUpWindow& w) {
       // The 1st of March 2025 is a Saturday, so the grid also shows the end of February:
       // 28/02/2025 must come before the month's own days. Pressing the 3rd replaces the initial
       // 5th, and confirming gives 2025-03-03.
       return confirmedAnswer<QDate>(
           w.window.widget,
           datePicker(&w.window.widget, DatePickRequest(u"Data inicial"_s, QDate(2025, 3, 5),
                                                        QDate(2020, 1, 1), QDate(2025, 3, 31))),
           isoDay);
     },
     QAccessible::Table, u"Data inicial"_s, QAccessible::Cell,
     QStringList{u"28/02/2025"_s} + daysOf(2025, 3), u"05/03/2025"_s, QStringList{u"03/03/2025"_s},
     u"2025-03-03"_s},
    {"the date range picker's calendar",
     [](PopUpWindow& w) {
       // The later day is pressed first, the 20th and then the 2nd, yet the answer must run from
       // the 2nd to the 20th, so the picker has to put the two in order. With weeks starting on
       // Sunday or Monday, the six rows reach 05/04/2025.
       return confirmedAnswer<DateRange>(
           w.window.widget,
           dateRangePicker(
               &w.window.widget,
               DateRangeRequest(QString(), DateRange(QDate(2025, 3, 1), QDate(2025, 3, 5)),
                                QDate(2020, 1, 1), QDate(2025, 12, 31))),
           [](const DateRange& range) -> QString {
             return isoDay(range.start) + u'/' + isoDay(range.end);
           });
     },
     QAccessible::Table, u"Select range"_s, QAccessible::Cell,
     daysOf(2025, 3) + QStringList{u"05/04/2025"_s}, u"01/03/2025"_s,
     QStringList{u"20/03/2025"_s, u"02/03/2025"_s}, u"2025-03-02/2025-03-20"_s},
};

}  // namespace

TEST(PopUps, EachIsReachedFromItsWindowItsEntriesNamedTheKeysToldAndAnEntryPressedByAReader) {
  for (const PopUpCase& c : kPopUps) {
    SCOPED_TRACE(c.what);
    PopUpWindow w;
    // Created before the pop-up opens, since the focus events it must record are sent during the
    // opening.
    RecordedAccessibleEvents events;
    const std::function<QString()> answer = c.open(w);
    // Reached as a reader reaches it: down from the window, through what is shown.
    QAccessibleInterface* popUp = findAccessible(rootOf(w.window.widget), [&](auto* node) {
      // A node with the table role must also offer a table interface, as otherwise `entriesOf`
      // would fall back to walking its children.
      return node->role() == c.role && node->text(QAccessible::Name) == c.name &&
             (c.role != QAccessible::Table || node->tableInterface());
    });
    ASSERT_NE(popUp, nullptr);
    const QList<QAccessibleInterface*> entries = entriesOf(popUp, c.entryRole);
    const QStringList names = namesOf(entries);
    // Each search starts from the last match, which checks the order while letting other entries
    // stand between. The position is not moved past the match, so a name listed twice in a row
    // would be satisfied by one entry.
    qsizetype at = 0;
    for (const QString& expected : c.entries) {
      at = names.indexOf(expected, at);
      ASSERT_GE(at, 0) << text(expected) << " among " << testing::PrintToString(texts(names));
    }
    for (QAccessibleInterface* entry : entries) {
      EXPECT_EQ(entry->role(), c.entryRole) << text(entry->text(QAccessible::Name));
      EXPECT_FALSE(entry->rect().isEmpty()) << text(entry->text(QAccessible::Name));
    }
    // Empty until something is heard, so the wait below can poll it from the start.
    const auto lastHeard = [&] {
      return events.focusedNames().isEmpty() ? QString() : events.focusedNames().last();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return lastHeard() == c.heard; }))
        << text(lastHeard()) << " in place of " << text(c.heard);
    for (const QString& press : c.presses) {
      // Entries are fetched anew for each press, since an earlier press may have changed what the
      // pop-up shows; the range case presses two days in a row.
      const qsizetype index = namesOf(entriesOf(popUp, c.entryRole)).indexOf(press);
      ASSERT_GE(index, 0) << text(press);
      QAccessibleActionInterface* actions = entriesOf(popUp, c.entryRole)[index]->actionInterface();
      ASSERT_NE(actions, nullptr) << text(press);
      ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
      actions->doAction(QAccessibleActionInterface::pressAction());
    }
    // For the pickers this call also presses the confirming button, so it has to follow the
    // presses.
    EXPECT_EQ(text(answer()), text(c.answer));
  }
}

// While the menu is open the keys are in it: the button reads open and not focused, and takes
// the focus back closed once the menu goes, which a reader hears.
TEST(PopUps, TheThemeButtonHoldsItsOpenMenuAndReadsOpenWhileItShows) {
  PopUpWindow w;
  auto* button = w.window.add(new ThemeModeButton([](ThemeMode) {}));
  button->show();
  button->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(QTest::qWaitFor([&] { return button->hasFocus(); }));
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
  // The count while closed is the baseline: the open menu must add exactly one child, in last
  // place, and closing must take it away again.
  const int children = face->childCount();
  EXPECT_TRUE(face->state().expandable);
  EXPECT_FALSE(face->state().expanded);
  EXPECT_TRUE(face->state().focused);
  // Starts after the button has the focus, so the names recorded come from opening and closing the
  // menu, not from the first focus.
  RecordedAccessibleEvents events;
  QTest::keyClick(button, Qt::Key_Space);
  ASSERT_TRUE(button->menu()->isVisible());
  EXPECT_TRUE(face->state().expanded);
  EXPECT_FALSE(face->state().focused);
  EXPECT_TRUE(events.sent(button, QAccessible::StateChanged));
  ASSERT_EQ(face->childCount(), children + 1);
  QAccessibleInterface* menu = face->child(children);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->object(), button->menu());
  EXPECT_EQ(face->indexOfChild(menu), children);
  // Sent to the menu, which holds the keys while it is open.
  QTest::keyClick(button->menu(), Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !button->menu()->isVisible(); }));
  EXPECT_FALSE(face->state().expanded);
  EXPECT_EQ(face->childCount(), children);
  EXPECT_TRUE(QTest::qWaitFor([&] { return face->state().focused; }));
  EXPECT_TRUE(QTest::qWaitFor([&] {
    return !events.focusedNames().isEmpty() && events.focusedNames().last() == u"Tema: Claro"_s;
  })) << events.focusedNames().join(u", "_s).toStdString();
}

// Qt's calendar gives a day's number alone; each day of the grid reads as the whole date a
// click on it chooses, on pages that start on any weekday, in a leap February and across a year.
TEST(DatePicker, EachDayOfTheGridReadsAsTheDateAClickOnItChooses) {
  // February 2026 and June 2025 start on a Sunday and March 2025 on a Saturday, so the 1st falls
  // at different places in a week. December 2026 and January 2027 show days of the neighbouring
  // year.
  const QDate pages[] = {QDate(2026, 2, 1),  QDate(2024, 2, 1), QDate(2025, 6, 1),
                         QDate(2026, 12, 1), QDate(2027, 1, 1), QDate(2025, 3, 1)};
  PopUpWindow w;
  auto answer = datePicker(&w.window.widget, DatePickRequest(u"Data final"_s, pages[0],
                                                             QDate(2020, 1, 1), QDate(2030, 1, 1)));
  delmora::ModalCard* card = delmora::ModalHost::of(&w.window.widget).current();
  ASSERT_NE(card, nullptr);
  auto* calendar = card->findChild<QCalendarWidget*>(u"dialogCalendar"_s);
  auto* grid = calendar->findChild<QTableView*>();
  QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(grid)->tableInterface();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->rowCount(), 6);
  ASSERT_EQ(table->columnCount(), 7);
  // The weekdays head the columns.
  QStringList weekdays, heads;
  for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
    weekdays << calendar->locale().dayName(day, QLocale::ShortFormat);
  for (int column = 0; column < table->columnCount(); ++column)
    heads << table->columnDescription(column);
  EXPECT_EQ(QSet<QString>(heads.begin(), heads.end()),
            QSet<QString>(weekdays.begin(), weekdays.end()));
  for (const QDate& page : pages) {
    SCOPED_TRACE(text(isoDay(page)));
    for (int row = 0; row < table->rowCount(); ++row) {
      for (int column = 0; column < table->columnCount(); ++column) {
        // Reset for every cell, because a click on a day of a neighbouring month turns the page,
        // and the next row and column would then stand for another date.
        calendar->setSelectedDate(page);
        QAccessibleInterface* cell = table->cellAt(row, column);
        // Read before the click, since the same cell may show another date once the page has
        // turned.
        const QString read = cell->text(QAccessible::Name);
        // An accessible rectangle is in screen coordinates, while the click needs those of the
        // viewport.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->viewport()->mapFromGlobal(cell->rect().center()));
        EXPECT_EQ(text(read), text(dateLabel(calendar->selectedDate())));
        // Exactly one cell is selected and it carries the name read before the click, even when
        // the page turned and the day moved to another cell.
        EXPECT_EQ(texts(namesOf(table->selectedCells())), texts({read}));
      }
    }
  }
  // Outside the bounds a day reads out of use and takes no press.
  calendar->setDateRange(QDate(2025, 3, 5), QDate(2025, 3, 20));
  // Brings March 2025 into view with a day inside the bounds. Of the 42 cells, the 16 from the 5th
  // to the 20th must be enabled and the other 26 disabled.
  calendar->setSelectedDate(QDate(2025, 3, 10));
  for (int row = 0; row < table->rowCount(); ++row) {
    for (int column = 0; column < table->columnCount(); ++column) {
      QAccessibleInterface* cell = table->cellAt(row, column);
      // The bounds are checked against the date the cell reads as. A name in another form would
      // parse to an invalid date, which sorts before valid ones and so counts as out of bounds.
      const QDate day = QDate::fromString(cell->text(QAccessible::Name), u"dd/MM/yyyy"_s);
      const bool inBounds = day >= QDate(2025, 3, 5) && day <= QDate(2025, 3, 20);
      EXPECT_EQ(cell->state().disabled, !inBounds) << text(cell->text(QAccessible::Name));
      EXPECT_EQ(cell->actionInterface()->actionNames().isEmpty(), !inBounds);
    }
  }
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  // Cancelling must give no date, although one is selected. Awaiting the task lets the coroutine
  // finish while the window still exists.
  EXPECT_EQ(QCoro::waitFor(std::move(answer)), std::nullopt);
}

// The keys move the day and a reader hears the whole date they reached.
TEST(DatePicker, TheArrowsTellAReaderTheWholeDateTheyReach) {
  PopUpWindow w;
  RecordedAccessibleEvents events;
  auto answer = datePicker(&w.window.widget, DatePickRequest(u"Data final"_s, QDate(2025, 2, 28),
                                                             QDate(2020, 1, 1), QDate(2030, 1, 1)));
  // The keys below go to whatever widget has the focus, so there must be one first.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != nullptr; }));
  // Each step starts from the day before it: one day on from 28/02/2025 crosses into March, a week
  // up gives 22/02/2025, and a page down keeps the day and moves one month, to 22/03/2025.
  const std::pair<Qt::Key, const char*> steps[] = {
      {Qt::Key_Right, "01/03/2025"}, {Qt::Key_Up, "22/02/2025"}, {Qt::Key_PageDown, "22/03/2025"}};
  for (const auto& [key, heard] : steps) {
    QTest::keyClick(QApplication::focusWidget(), key);
    ASSERT_FALSE(events.focusedNames().isEmpty());
    EXPECT_EQ(text(events.focusedNames().last()), heard);
  }
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  // The date confirmed is the last one heard, not the one the picker opened with.
  EXPECT_EQ(QCoro::waitFor(std::move(answer)), std::optional<QDate>(QDate(2025, 3, 22)));
}

// The chosen days read as the app writes dates, whatever locale the program runs in: in the
// English one of the United States a short date is month first, 12/1/26 for the 1st of December.
TEST(DateRangePicker, TheChosenDaysReadDayFirstWhateverTheLocale) {
  // Takes the default locale in force now and puts it back on leaving the test, also when an
  // ASSERT returns early, so later tests are not affected.
  struct DefaultLocaleKept {
    QLocale before;
    ~DefaultLocaleKept() { QLocale::setDefault(before); }
  } kept;
  for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates),
                                QLocale(QLocale::Portuguese, QLocale::Brazil),
                                QLocale(QLocale::German, QLocale::Germany)}) {
    SCOPED_TRACE(text(locale.name()));
    // Set before the window and the picker are built, since a default QLocale takes its value when
    // it is constructed.
    QLocale::setDefault(locale);
    PopUpWindow w;
    auto answer = dateRangePicker(
        &w.window.widget,
        DateRangeRequest(QString(), DateRange(QDate(2026, 12, 1), QDate(2026, 12, 18)),
                         QDate(2020, 1, 1), QDate(2027, 12, 31)));
    delmora::ModalCard* card = delmora::ModalHost::of(&w.window.widget).current();
    ASSERT_NE(card, nullptr);
    auto* summary = card->findChild<QLabel*>(u"dateRangeSummary"_s);
    ASSERT_NE(summary, nullptr);
    // The same text is expected in all three locales. The 1st of December tells the orders apart,
    // as month first it would start with 12.
    EXPECT_EQ(text(summary->text()), "Start date 01/12/2026  ·  End date 18/12/2026");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(QCoro::waitFor(std::move(answer)), std::nullopt);
  }
}
