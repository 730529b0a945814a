#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <functional>
#include <memory>

#include "app/shell/theme_mode_button.h"
#include "app/widgets/app_inputs.h"
#include "gallery/src/selection/dropdown_parts.h"
#include "gallery/tests/recorded_accessible_events.h"
#include "tests/gui/column_window.h"

// What a screen reader finds of the pop-ups the app opens over its window: the theme menu and a
// drop-down's list, each reached from the window, its entries named, the one the keys are on
// told, and each entry pressed as a click presses it.

using namespace Qt::StringLiterals;

namespace {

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
  if (QAccessibleTableInterface* table = popUp->tableInterface()) {
    for (int row = 0; row < table->rowCount(); ++row)
      for (int column = 0; column < table->columnCount(); ++column)
        entries.append(table->cellAt(row, column));
    return entries;
  }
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
  std::function<std::function<QString()>(PopUpWindow&)> open;
  QAccessible::Role role;
  QString name;
  QAccessible::Role entryRole;
  QStringList entries;  // among its entries, in this order
  QString heard;        // where a reader is told the keys are
  QStringList presses;
  QString answer;
};

const PopUpCase kPopUps[] = {
    {"the theme menu",
     [](PopUpWindow& w) -> std::function<QString()> {
       auto chosen = std::make_shared<QString>(u"none"_s);
       auto* button = w.window.add(new ThemeModeButton(
           [chosen](ThemeMode mode) { *chosen = ThemeModeButton::label(mode); }));
       button->setThemeMode(ThemeMode::Light);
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
};

}  // namespace

TEST(PopUps, EachIsReachedFromItsWindowItsEntriesNamedTheKeysToldAndAnEntryPressedByAReader) {
  for (const PopUpCase& c : kPopUps) {
    SCOPED_TRACE(c.what);
    PopUpWindow w;
    RecordedAccessibleEvents events;
    const std::function<QString()> answer = c.open(w);
    // Reached as a reader reaches it: down from the window, through what is shown.
    QAccessibleInterface* popUp = findAccessible(rootOf(w.window.widget), [&](auto* node) {
      return node->role() == c.role && node->text(QAccessible::Name) == c.name &&
             (c.role != QAccessible::Table || node->tableInterface());
    });
    ASSERT_NE(popUp, nullptr);
    const QList<QAccessibleInterface*> entries = entriesOf(popUp, c.entryRole);
    const QStringList names = namesOf(entries);
    qsizetype at = 0;
    for (const QString& expected : c.entries) {
      at = names.indexOf(expected, at);
      ASSERT_GE(at, 0) << text(expected) << " among " << testing::PrintToString(texts(names));
    }
    for (QAccessibleInterface* entry : entries) {
      EXPECT_EQ(entry->role(), c.entryRole) << text(entry->text(QAccessible::Name));
      EXPECT_FALSE(entry->rect().isEmpty()) << text(entry->text(QAccessible::Name));
    }
    const auto lastHeard = [&] {
      return events.focusedNames().isEmpty() ? QString() : events.focusedNames().last();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return lastHeard() == c.heard; }))
        << text(lastHeard()) << " in place of " << text(c.heard);
    for (const QString& press : c.presses) {
      const qsizetype index = namesOf(entriesOf(popUp, c.entryRole)).indexOf(press);
      ASSERT_GE(index, 0) << text(press);
      QAccessibleActionInterface* actions = entriesOf(popUp, c.entryRole)[index]->actionInterface();
      ASSERT_NE(actions, nullptr) << text(press);
      ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
      actions->doAction(QAccessibleActionInterface::pressAction());
    }
    EXPECT_EQ(text(answer()), text(c.answer));
  }
}

// While the menu is open the keys are in it: the button reads open and not focused, and takes
// the focus back closed once the menu goes.
TEST(PopUps, TheThemeButtonHoldsItsOpenMenuAndReadsOpenWhileItShows) {
  PopUpWindow w;
  auto* button = w.window.add(new ThemeModeButton([](ThemeMode) {}));
  button->show();
  button->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(QTest::qWaitFor([&] { return button->hasFocus(); }));
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
  const int children = face->childCount();
  EXPECT_TRUE(face->state().expandable);
  EXPECT_FALSE(face->state().expanded);
  EXPECT_TRUE(face->state().focused);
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
  QTest::keyClick(button->menu(), Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !button->menu()->isVisible(); }));
  EXPECT_FALSE(face->state().expanded);
  EXPECT_EQ(face->childCount(), children);
  EXPECT_TRUE(QTest::qWaitFor([&] { return face->state().focused; }));
}
