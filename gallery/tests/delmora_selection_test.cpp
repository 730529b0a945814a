/*
 * Checks the dropdown and the switch as mouse, keyboard and screen reader users meet them. Opening
 * a DDropdown puts an overlay entry into the window's OverlayLayer; the entry takes the keys and
 * holds the panel with its rows. Picking a row emits changed and closes the panel, but the value
 * remains the owner's to set. With still motion a close is complete at once, so many checks follow
 * without a wait; tests about the exit set a dropdownClose duration. Accessibility tests record
 * events and act through the accessible interfaces.
 */
#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <optional>

#include "gallery/src/overlay/overlay_layer.h"
#include "gallery/src/selection/delmora_selection.h"
#include "gallery/src/selection/dropdown_parts.h"
#include "gallery/src/theme/delmora_colors.h"
#include "gallery/src/theme/theme_scope.h"
#include "gallery/tests/recorded_accessible_events.h"
#include "gallery/tests/themed_window.h"

using namespace Qt::StringLiterals;
using delmora::DDropdown;
using delmora::DDropdownItem;

namespace {

using SelectionHost = ThemedWindow;

// Values and labels count from 1 while row indexes count from 0, so value "2" is the row at index
// 1.
QList<DDropdownItem> itemsUpTo(int count) {
  QList<DDropdownItem> items;
  for (int i = 1; i <= count; ++i)
    items.append({QString::number(i), u"Filial "_s + QString::number(i), QString()});
  return items;
}

DDropdown* dropdownAt(SelectionHost& host, int top, int items) {
  auto* dropdown = new DDropdown(&host.window);
  dropdown->setItems(itemsUpTo(items));
  dropdown->setGeometry(20, top, 300, 48);
  dropdown->show();
  return dropdown;
}

// The panel exists only while the dropdown is open, so open it before calling this.
QList<delmora::DropdownItemRow*> rowsOf(DDropdown& dropdown) {
  return dropdown.panel()->findChildren<delmora::DropdownItemRow*>();
}

// A shown dropdown of `items` whose field has the keyboard focus, after a line the focus could
// fall back to.
DDropdown* focusedDropdown(SelectionHost& host, const QList<DDropdownItem>& items) {
  auto* before = new QLineEdit(&host.window);
  before->setGeometry(20, 400, 300, 30);
  before->show();
  auto* dropdown = new DDropdown(&host.window);
  dropdown->setItems(items);
  dropdown->setGeometry(20, 20, 300, 48);
  dropdown->show();
  dropdown->field()->setFocus(Qt::TabFocusReason);
  // ASSERT macros return without a value and cannot be used in a function that returns a pointer,
  // so the failure is recorded and the test goes on.
  if (!QTest::qWaitFor([&] { return dropdown->field()->hasFocus(); }))
    ADD_FAILURE() << "the field took no focus";
  return dropdown;
}

delmora::Motion slowClose() {
  delmora::Motion motion = delmora::Motion::still();
  // A minute is far longer than the test runs, so an entry that disappears was removed by a second
  // close and not by the end of the motion.
  motion.dropdownClose = 60000;
  return motion;
}

}  // namespace

TEST(DDropdown, WithoutItemsItStillOpensAPanelOfItsSpacingOnly) {
  SelectionHost host;
  DDropdown* dropdown = dropdownAt(host, 20, 0);
  // The estimate and the real height differ: 44 is expected before opening, yet the empty panel
  // turns out 12 high.
  EXPECT_EQ(dropdown->estimatedPanelHeight(), 44);
  dropdown->toggle();
  ASSERT_TRUE(dropdown->isOpen());
  EXPECT_EQ(dropdown->panel()->height(), 12);
  EXPECT_TRUE(rowsOf(*dropdown).isEmpty());
}

TEST(DDropdown, OpensUpwardWhenTheRoomBelowIsShortElseDownward) {
  // 10 items: estimate 320, so 332 px are needed below the field.
  struct Case {
    // The field is 48 high, so the room below is the window height minus 48 minus fieldTop. The
    // first two cases put the field at 421 and 420, leaving 331 and 332 px on either side of the
    // threshold. The third leaves 800 - 300 - 48 = 452.
    int items, windowHeight, fieldTop;
    bool upward;
    int panelTopFromField;
  };
  const Case cases[] = {
      {10, 800, 800 - 48 - 331, true, -338},  // 331 px below: one short
      {10, 800, 800 - 48 - 332, false, 54},   // exactly enough room
      {3, 800, 300, false, 54},               // 48 + 6 below the field's top
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    SelectionHost host(QSize(600, c.windowHeight));
    DDropdown* dropdown = dropdownAt(host, c.fieldTop, c.items);
    dropdown->toggle();
    ASSERT_TRUE(dropdown->isOpen());
    EXPECT_EQ(dropdown->opensUpward(), c.upward);
    // The panel lives in the overlay and not in the dropdown, so its position is mapped to the
    // window before being compared with the field's.
    const QPoint panelTop = dropdown->panel()->mapTo(&host.window, QPoint(0, 0));
    EXPECT_EQ(panelTop.y() - c.fieldTop, c.panelTopFromField);
    EXPECT_EQ(panelTop.x(), 20);
    EXPECT_EQ(dropdown->panel()->width(), 300);
    // Ten rows may ask for more, but the panel is never higher than the estimate of 320.
    EXPECT_LE(dropdown->panel()->height(), 320);
  }
}

TEST(DDropdown, PickingTheCurrentItemReportsItAndCloses) {
  SelectionHost host;
  DDropdown* dropdown = dropdownAt(host, 20, 3);
  dropdown->setValue(u"2"_s);
  QSignalSpy changed(dropdown, &DDropdown::changed);
  dropdown->toggle();
  const auto rows = rowsOf(*dropdown);
  ASSERT_EQ(rows.size(), 3);
  EXPECT_TRUE(rows[1]->selected());
  EXPECT_FALSE(rows[0]->selected());
  QTest::mouseClick(rows[1], Qt::LeftButton);
  // Picking the item that is already chosen is still reported, so an owner must expect changed
  // with an unchanged value.
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.first().at(0).toString(), u"2"_s);
  EXPECT_FALSE(dropdown->isOpen());
  EXPECT_EQ(dropdown->value(), u"2"_s);  // the owner sets the value, not the dropdown
}

TEST(DDropdown, AClickOutsideOrEscapeClosesAfterTheExitAndASecondCloseRemovesAtOnce) {
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "escape" : "click outside");
    SelectionHost host(QSize(600, 800), slowClose());
    DDropdown* dropdown = dropdownAt(host, 20, 3);
    delmora::OverlayLayer& layer = delmora::OverlayLayer::of(&host.window);
    dropdown->toggle();
    // The entry catches clicks across the window, not just on the panel, which is why both clicks
    // below are sent to it.
    QWidget* entry = dropdown->overlayEntry();
    ASSERT_NE(entry, nullptr);
    if (escape) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return entry->hasFocus(); }));
      QTest::keyClick(entry, Qt::Key_Escape);
    } else {
      // The field spans x 20 to 319 and y 20 to 67 with the panel starting beneath it, so (500,
      // 700) is outside both.
      QTest::mouseClick(entry, Qt::LeftButton, {}, QPoint(500, 700));
    }
    // The exit motion runs with the panel still there.
    EXPECT_TRUE(dropdown->isOpen());
    EXPECT_TRUE(layer.contains(static_cast<delmora::OverlayEntry*>(entry)));
    // A second close during the exit (here: a click on the field under the catcher) removes it.
    QTest::mouseClick(entry, Qt::LeftButton, {}, QPoint(40, 40));
    // The point (40, 40) is over the field. The entry goes at once although the 60 s motion has
    // hardly begun, so a second close must cut the exit short.
    EXPECT_FALSE(dropdown->isOpen());
    EXPECT_EQ(dropdown->overlayEntry(), nullptr);
    EXPECT_TRUE(layer.entries().isEmpty());
  }
}

TEST(DDropdown, TheExitMotionEndsByRemovingThePanel) {
  delmora::Motion motion = delmora::Motion::still();
  motion.dropdownClose = 90;
  SelectionHost host(QSize(600, 800), motion);
  DDropdown* dropdown = dropdownAt(host, 20, 3);
  dropdown->toggle();
  dropdown->closePanel();
  // No event loop has run since closePanel, so the 90 ms exit cannot have ended yet and the
  // dropdown still counts as open.
  EXPECT_TRUE(dropdown->isOpen());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dropdown->isOpen(); }, 10000));
  EXPECT_EQ(dropdown->overlayEntry(), nullptr);
}

TEST(DDropdown, ADisabledDropdownShowsItsValueOnGreyAndDoesNotOpen) {
  SelectionHost host;
  DDropdown* dropdown = dropdownAt(host, 20, 3);
  dropdown->setValue(u"1"_s);
  dropdown->setFieldEnabled(false);
  QTest::mouseClick(dropdown->field(), Qt::LeftButton);
  EXPECT_FALSE(dropdown->isOpen());
  EXPECT_EQ(dropdown->field()->background(), QColor(u"#F5F5F5"_s));
  // Disabling stops the opening but leaves the chosen item in place, so its label can still be
  // shown.
  EXPECT_EQ(dropdown->current()->label, u"Filial 1"_s);
  EXPECT_EQ(dropdown->field()->cursor().shape(), Qt::ForbiddenCursor);
}

TEST(DDropdown, TheOpenBorderIsThePrimaryColourAndGoingAwayRemovesThePanel) {
  SelectionHost host;
  DDropdown* dropdown = dropdownAt(host, 20, 3);
  EXPECT_EQ(dropdown->field()->borderColor(), QColor(u"#BDBDBD"_s));
  dropdown->toggle();
  EXPECT_EQ(dropdown->field()->borderColor(), delmora::DelmoraTheme::light().colors.primary);
  EXPECT_EQ(dropdown->field()->borderWidth(), 1.5);
  // Tracks the entry without owning it, so that its destruction can be observed after the dropdown
  // is gone.
  QPointer<QWidget> entry = dropdown->overlayEntry();
  delete dropdown;
  // The layer must be empty as soon as the dropdown is deleted. The entry object itself may be
  // destroyed a little later, which is why the next check waits.
  EXPECT_TRUE(delmora::OverlayLayer::of(&host.window).entries().isEmpty());
  EXPECT_TRUE(QTest::qWaitFor([&] { return entry.isNull(); }));
}

TEST(DDropdown, ThePanelFollowsTheFieldWhenItMoves) {
  SelectionHost host;
  // The dropdown sits in a holder so that its parent can be moved. Qt sends a child no move event
  // when its parent moves, so the panel has to follow changes of the ancestors too.
  auto* holder = new QWidget(&host.window);
  holder->setGeometry(0, 0, 600, 400);
  holder->show();
  auto* dropdown = new DDropdown(holder);
  dropdown->setItems(itemsUpTo(2));
  dropdown->setGeometry(20, 20, 300, 48);
  dropdown->show();
  dropdown->toggle();
  const int before = dropdown->panel()->mapTo(&host.window, QPoint(0, 0)).y();
  holder->move(0, 50);
  // There is no wait after the move: the panel must have been placed again before move returns.
  EXPECT_EQ(dropdown->panel()->mapTo(&host.window, QPoint(0, 0)).y(), before + 50);
}

TEST(DSwitchToggle, ReportsTheOppositeValueAndADisabledOneIgnoresClicks) {
  SelectionHost host;
  auto* toggle =
      new delmora::DSwitchToggle(u"Precificacao ativa"_s, u"Envio automatico"_s, &host.window);
  toggle->resize(360, toggle->sizeHint().height());
  QSignalSpy changed(toggle, &delmora::DSwitchToggle::changed);
  QTest::mouseClick(toggle, Qt::LeftButton);
  ASSERT_EQ(changed.count(), 1);
  // The switch starts off, so a click asks for true. It reports the opposite of its value and
  // leaves the change to the owner.
  EXPECT_TRUE(changed.first().at(0).toBool());
  EXPECT_FALSE(toggle->value());  // the owner keeps the value

  // Switched on before it is disabled, so the checks below show that a disabled switch keeps the
  // primary track and only its thumb turns grey.
  toggle->setValue(true);
  toggle->setFieldEnabled(false);
  QTest::mouseClick(toggle, Qt::LeftButton);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(toggle->trackColor(), delmora::DelmoraTheme::light().colors.primary);
  EXPECT_EQ(toggle->thumbColor(), QColor(u"#F5F5F5"_s));
  const QRectF track = toggle->trackRect();
  EXPECT_EQ(track.size(), QSizeF(46, 26));
  // When on, the thumb ends 3 px inside the right end of the 46 px track.
  EXPECT_EQ(toggle->thumbRect().right(), track.right() - 3);
  EXPECT_EQ(toggle->cursor().shape(), Qt::ForbiddenCursor);
}

TEST(DDropdown, TheKeyboardAloneOpensMovesThroughTypesAheadPicksAndCloses) {
  // The order matters to the cases: two neighbours start with C, and two with L.
  const QList<DDropdownItem> items{{u"beb"_s, u"Bebidas"_s, {}},
                                   {u"caf"_s, u"Cafe"_s, {}},
                                   {u"car"_s, u"Carnes"_s, {}},
                                   {u"lim"_s, u"Limpeza"_s, {}},
                                   {u"lat"_s, u"Laticinios"_s, {}}};
  struct Key {
    // Typed characters carry 0 here and are told apart by their text, which is empty for real key
    // presses.
    int key;
    QString text;
  };
  const auto key = [](int code) { return Key{code, {}}; };
  const auto typed = [](QChar c) { return Key{0, QString(c)}; };
  // Type-ahead searches from the entry after the active one and wraps round, ignoring case. From
  // Carnes, "c" passes Limpeza, Laticinios and Bebidas and stops at Cafe. With no choice, "C"
  // finds Cafe and the next "c" moves on to Carnes. End followed by Down stays on Laticinios.
  const struct {
    const char* what;
    std::optional<QString> value;
    QList<Key> keys;
    std::optional<QString> picked;  // none: closed without a pick
  } cases[] = {
      {"Enter picks the current choice", u"car"_s, {key(Qt::Key_Return)}, u"car"_s},
      {"Down from no choice starts at the first",
       {},
       {key(Qt::Key_Down), key(Qt::Key_Return)},
       u"beb"_s},
      {"Down and Up stop at the ends",
       {},
       {key(Qt::Key_Up), key(Qt::Key_End), key(Qt::Key_Down), key(Qt::Key_Space)},
       u"lat"_s},
      {"Home goes to the first", u"lim"_s, {key(Qt::Key_Home), key(Qt::Key_Enter)}, u"beb"_s},
      {"a letter goes to the next entry starting with it, round",
       u"car"_s,
       {typed(u'c'), key(Qt::Key_Return)},
       u"caf"_s},
      {"the same letter again goes on",
       {},
       {typed(u'C'), typed(u'c'), key(Qt::Key_Return)},
       u"car"_s},
      {"a letter no entry starts with stays",
       u"lim"_s,
       {typed(u'z'), key(Qt::Key_Return)},
       u"lim"_s},
      {"Escape closes and picks nothing", u"beb"_s, {key(Qt::Key_Down), key(Qt::Key_Escape)}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SelectionHost host;
    DDropdown* dropdown = focusedDropdown(host, items);
    dropdown->setValue(c.value);
    // Created after the value is set, so that only the effect of the keys is counted.
    QSignalSpy picked(dropdown, &DDropdown::changed);
    QTest::keyClick(dropdown->field(), Qt::Key_Space);
    ASSERT_TRUE(dropdown->isOpen());
    QWidget* entry = dropdown->overlayEntry();
    // The keys that follow go to the focused widget, so the list must have taken the focus first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return entry->hasFocus(); }));
    for (const Key& k : c.keys) {
      // The focus widget is looked up for each key, as a user's keyboard would reach it, and not
      // assumed to be the entry.
      if (k.text.isEmpty())
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k.key));
      else
        QTest::keyClicks(QApplication::focusWidget(), k.text);
    }
    EXPECT_FALSE(dropdown->isOpen());
    // Escape leaves no pick to read, so the count is checked before the first signal is used.
    ASSERT_EQ(picked.count(), c.picked ? 1 : 0);
    if (c.picked) {
      EXPECT_EQ(picked.first().at(0).toString(), *c.picked);
    }
    // The keys are back on the field.
    EXPECT_TRUE(dropdown->field()->hasFocus());
  }
}

// The open list has the keys as soon as it shows, wherever they were (a grid the panel opens
// over keeps none of them), and a reader hears the row they start from.
TEST(DDropdown, TheOpenListTakesTheKeysAtOnceAndAReaderHearsTheRowTheyStartFrom) {
  const QList<DDropdownItem> items{
      {u"un"_s, u"Unidade"_s, {}}, {u"cx"_s, u"Caixa"_s, {}}, {u"fd"_s, u"Fardo"_s, {}}};
  // In the last way the press comes through the accessible interface and does not focus the field
  // first, so the keys are still with the grid when the list opens.
  const std::pair<const char*, std::function<void(DDropdown&)>> openings[] = {
      {"a click on the field", [](DDropdown& d) { QTest::mouseClick(d.field(), Qt::LeftButton); }},
      {"Space on the focused field",
       [](DDropdown& d) {
         d.field()->setFocus(Qt::TabFocusReason);
         QTest::keyClick(d.field(), Qt::Key_Space);
       }},
      {"a reader's press while another control has the keys",
       [](DDropdown& d) {
         QAccessible::queryAccessibleInterface(d.field())->actionInterface()->doAction(
             QAccessibleActionInterface::pressAction());
       }},
  };
  // With a choice the reader hears that row. Without one no row is active, so it hears the
  // dropdown's own name.
  const struct {
    std::optional<QString> value;
    QString heard;  // the last focus a reader was told of
  } values[] = {{u"cx"_s, u"Caixa"_s}, {std::nullopt, u"Tipo"_s}};
  for (const auto& [how, open] : openings) {
    for (const auto& v : values) {
      SCOPED_TRACE(std::string(how) + (v.value ? " with a choice" : " without one"));
      SelectionHost host;
      auto* grid = new QLineEdit(&host.window);
      grid->setGeometry(20, 100, 300, 200);
      grid->show();
      auto* dropdown = new DDropdown(&host.window);
      dropdown->setAccessibleName(u"Tipo"_s);
      dropdown->setItems(items);
      dropdown->setValue(v.value);
      dropdown->setGeometry(20, 20, 300, 48);
      dropdown->show();
      grid->setFocus(Qt::OtherFocusReason);
      ASSERT_TRUE(QTest::qWaitFor([&] { return grid->hasFocus(); }));
      // Recording begins after the grid has taken the focus, so that event is not among those
      // checked.
      RecordedAccessibleEvents events;
      open(*dropdown);
      ASSERT_TRUE(dropdown->isOpen());
      // No wait here: the list must hold the focus by the time the opening call returns.
      EXPECT_EQ(QApplication::focusWidget(), dropdown->overlayEntry());
      ASSERT_FALSE(events.focusedNames().isEmpty());
      EXPECT_EQ(events.focusedNames().last(), v.heard);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
      // Down moves on from the row that was announced: from Caixa to Fardo, or from no row to the
      // first one, Unidade.
      EXPECT_EQ(events.focusedNames().last(), v.value ? u"Fardo"_s : u"Unidade"_s);
    }
  }
}

TEST(DDropdown, AReadersFocusRequestOnAnEntryMovesTheKeysToIt) {
  SelectionHost host;
  DDropdown* dropdown = focusedDropdown(host, itemsUpTo(4));
  QSignalSpy picked(dropdown, &DDropdown::changed);
  dropdown->toggle();
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(dropdown->overlayEntry());
  RecordedAccessibleEvents events;
  // The entry exposes its rows as accessible children in order, so child 2 is the third item, with
  // value "3".
  QAccessibleInterface* third = list->child(2);
  ASSERT_TRUE(third->state().focusable);
  ASSERT_TRUE(third->actionInterface()->actionNames().contains(
      QAccessibleActionInterface::setFocusAction()));
  third->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
  EXPECT_TRUE(third->state().focused);
  EXPECT_EQ(events.focusedNames().last(), u"Filial 3"_s);
  // Return picks the row the reader moved to, which shows that the keyboard and the reader share
  // one active row.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_EQ(picked.count(), 1);
  EXPECT_EQ(picked.first().at(0).toString(), u"3"_s);
}

// A reader may put the focus back on the field while its list is open: the keys it then gets are
// the list's, and Tab there closes the list and moves on.
TEST(DDropdown, KeysOnTheFieldWhileItsListIsOpenAreTheListsAndTabLeavesItClosed) {
  SelectionHost host;
  DDropdown* dropdown = focusedDropdown(host, itemsUpTo(3));
  // Created after the dropdown, so it follows in Qt's default tab order and is where Tab should
  // lead.
  auto* after = new QLineEdit(&host.window);
  after->setGeometry(20, 100, 300, 30);
  after->show();
  QSignalSpy picked(dropdown, &DDropdown::changed);
  QTest::keyClick(dropdown->field(), Qt::Key_Down);
  ASSERT_TRUE(dropdown->isOpen());
  QAccessible::queryAccessibleInterface(dropdown->field())
      ->actionInterface()
      ->doAction(QAccessibleActionInterface::setFocusAction());
  ASSERT_TRUE(dropdown->field()->hasFocus());
  QTest::keyClick(dropdown->field(), Qt::Key_Down);
  QTest::keyClick(dropdown->field(), Qt::Key_Down);
  EXPECT_TRUE(dropdown->isOpen());
  auto* overlay = static_cast<delmora::DropdownOverlay*>(dropdown->overlayEntry());
  // The Down that opened the list activated no row. The two sent to the field afterwards move from
  // none to 0 and then to 1.
  EXPECT_EQ(overlay->activeIndex(), 1);
  EXPECT_TRUE(overlay->rows()[1]->active());
  // Tab must do two things at once: close the list without picking the active row, and still pass
  // the focus on to the next control.
  QTest::keyClick(dropdown->field(), Qt::Key_Tab);
  EXPECT_FALSE(dropdown->isOpen());
  EXPECT_EQ(picked.count(), 0);
  EXPECT_TRUE(after->hasFocus());
}
