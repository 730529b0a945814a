/*
 * Puts controls into one state after another and reads each state back through Qt's accessibility
 * interfaces, along with the focus and, in the first test, the grabbed picture. Two tables of
 * factories supply the controls and the busy buttons, and the tests that loop over them build each
 * row in a window of its own, so a new row is covered by those tests at once. Busy buttons mostly
 * hold their work open on a gate that the test opens itself. What a reader would hear comes from
 * an event recorder, which must exist before the step whose events are checked.
 */
#include <gtest/gtest.h>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "gallery/src/accessibility/accessible_look.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/feedback/delmora_alert.h"
#include "gallery/src/feedback/notification_card.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/inputs/delmora_inputs.h"
#include "gallery/src/overlay/overlay_layer.h"
#include "gallery/src/selection/delmora_selection.h"
#include "gallery/src/selection/dropdown_parts.h"
#include "gallery/tests/gate.h"
#include "gallery/tests/recorded_accessible_events.h"
#include "gallery/tests/themed_window.h"

// What a screen reader is told of the design system's controls: whether they can act, what a
// field is called, what a drop-down holds, and the toasts as they come.

using namespace Qt::StringLiterals;
using delmora::DButton;
using delmora::DButtonVariant;

namespace {

using Host = ThemedWindow;

// The state is a value taken at the moment of the call, so it has to be asked for again after each
// change.
QAccessible::State stateOf(QWidget* widget) {
  return QAccessible::queryAccessibleInterface(widget)->state();
}

// One control, the widget a reader reads for it, and its owner's own switch between usable and
// not (an action or none, the field's enabled flag).
struct Control {
  // The whole control, parented to the widget given to the factory: this one is shown, grabbed and
  // disabled.
  QWidget* outer;
  // The same as `outer` for the buttons and the switch. For the drop-down and the text input it is
  // the part inside that takes the focus.
  QWidget* read;
  std::function<void(bool)> setUsable;
};

using ControlFactory = std::function<Control(QWidget*)>;

// An empty action is enough to make the button usable: the tests over this table look at its
// state, focus and picture, never at what a press does.
Control pressable(delmora::DPressable* button) {
  return {button, button, [button](bool usable) {
            if (usable)
              button->setAction([] {});
            else
              button->clearAction();
          }};
}

// Factories and not widgets, because the table is filled before main runs and no widget may be
// made before the application object. They also give each test a control no earlier test has
// touched.
const std::pair<const char*, ControlFactory> kControls[] = {
    {"filled DButton",
     [](QWidget* p) { return pressable(new DButton(u"Salvar"_s, DButtonVariant::Filled, p)); }},
    {"outlined DButton",
     [](QWidget* p) {
       return pressable(DButton::outlined(delmora::icon::refreshRounded, u"Atualizar"_s, p));
     }},
    {"text DButton",
     [](QWidget* p) { return pressable(new DButton(u"Limpar"_s, DButtonVariant::Text, p)); }},
    {"DIconButton",
     [](QWidget* p) {
       return pressable(new delmora::DIconButton(delmora::icon::settingsOutlined, u"Ajustes"_s, p));
     }},
    {"DActionButton",
     [](QWidget* p) {
       return pressable(
           new delmora::DActionButton(delmora::icon::chevronRightRounded, u"Proxima pagina"_s, p));
     }},
    {"DSwitchToggle",
     [](QWidget* p) {
       auto* toggle = new delmora::DSwitchToggle(u"Envio automatico"_s, u"Ligado"_s, p);
       // Fixes the size of the pictures compared later: 360 wide, and as high as the toggle asks
       // for once it has its texts.
       toggle->resize(360, toggle->sizeHint().height());
       return Control{toggle, toggle, [toggle](bool on) { toggle->setFieldEnabled(on); }};
     }},
    {"DDropdown",
     [](QWidget* p) {
       auto* dropdown = new delmora::DDropdown(p);
       dropdown->setAccessibleName(u"Filial"_s);
       dropdown->setItems({{u"1"_s, u"Centro"_s, {}}});
       // The value is an item's key, not its label: "1" chooses Centro.
       dropdown->setValue(u"1"_s);
       dropdown->resize(300, dropdown->sizeHint().height());
       // Reading goes to the inner field while setEnabled goes to the drop-down around it, so
       // disabling the outer widget is also checked to reach the field.
       return Control{dropdown, dropdown->field(),
                      [dropdown](bool on) { dropdown->setFieldEnabled(on); }};
     }},
    {"DTextInput",
     [](QWidget* p) {
       delmora::DTextInput::Options options;
       options.label = u"Serie"_s;
       options.hint = u"1"_s;
       auto* input = new delmora::DTextInput(options, p);
       input->setText(u"12"_s);
       input->resize(300, input->sizeHint().height());
       return Control{input, input->editor(), [input](bool on) { input->setFieldEnabled(on); }};
     }},
};

// Both halves are needed. The policy alone would pass a disabled widget, and the enabled flag
// alone would pass one whose Tab bit was taken away. StrongFocus contains the Tab bit and passes;
// ClickFocus does not.
bool takesTabFocus(QWidget* widget) {
  return widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus);
}

}  // namespace

TEST(DesignSystemAccessibility, AControlThatCannotActReadsDisabledTakesNoFocusAndLooksIt) {
  // Either way a control is put out of use, by its owner's own switch or as a disabled widget,
  // it reads, draws and takes the focus alike, and comes back whole.
  const std::pair<const char*, std::function<void(Control&, bool)>> kReasons[] = {
      {"the owner's switch", [](Control& c, bool usable) { c.setUsable(usable); }},
      {"setEnabled", [](Control& c, bool usable) { c.outer->setEnabled(usable); }},
  };
  // The reasons are tried one after the other on the same control, each undone before the next, so
  // the second starts from the live state the first has to restore.
  for (const auto& [name, make] : kControls) {
    SCOPED_TRACE(name);
    Host host;
    Control control = make(&host.window);
    // The buttons leave their factory without an action, so they are put in use before the live
    // picture is taken.
    control.setUsable(true);
    control.outer->show();
    const QImage live = control.outer->grab().toImage();
    // Stops here if the control was never usable, since the checks for a disabled state below
    // would then pass without proving anything.
    ASSERT_FALSE(stateOf(control.read).disabled);
    ASSERT_TRUE(takesTabFocus(control.read));
    // Null until the first reason has been drawn. The owner's switch leaves its picture here and
    // the one drawn after setEnabled is compared with it, so both ways must give the same pixels.
    QImage off;
    for (const auto& [reason, put] : kReasons) {
      SCOPED_TRACE(reason);
      put(control, false);
      EXPECT_TRUE(stateOf(control.read).disabled);
      EXPECT_FALSE(takesTabFocus(control.read));
      const QImage drawn = control.outer->grab().toImage();
      EXPECT_NE(drawn, live);
      if (!off.isNull()) {
        EXPECT_EQ(drawn, off);
      }
      off = drawn;
      put(control, true);
      EXPECT_FALSE(stateOf(control.read).disabled);
      EXPECT_TRUE(takesTabFocus(control.read));
      // No event loop runs between the switch and this grab, so the live look has to be back at
      // once, with no fade still under way.
      EXPECT_EQ(control.outer->grab().toImage(), live);
    }
  }
}

namespace {

// One way a design-system button is busy: `start` makes it so, `end` ends the work.
struct Busy {
  // `end` has an effect only after `start`: a gate opened before the work waits on it is not
  // remembered.
  std::function<void()> start, end;
};

// A work the button runs until the gate opens; each run counted.
QCoro::Task<> heldUntilOpened(Gate* gate, int* runs) {
  // Counted before the wait, so the number tells how many runs have begun, not how many have
  // finished.
  ++*runs;
  co_await qCoro(gate, &Gate::opened);
}

using BusyButtonFactory =
    std::function<std::pair<delmora::DPressable*, Busy>(QWidget*, Gate*, int*)>;

// The gate and the counter are held by pointer in the button's action and must stay where they are
// for as long as it can run.
std::pair<delmora::DPressable*, Busy> pending(delmora::DPressable* button, Gate* gate, int* runs) {
  // The action returns the work's task, and the button counts as loading from the click until that
  // task is done, which is when the gate opens.
  button->setAction([gate, runs] { return heldUntilOpened(gate, runs); });
  return {button, {[button] { button->click(); }, [gate] { emit gate->opened(); }}};
}

const std::pair<const char*, BusyButtonFactory> kBusyButtons[] = {
    {"DButton running its work",
     [](QWidget* p, Gate* gate, int* runs) {
       return pending(new DButton(u"Aprovar"_s, DButtonVariant::Filled, p), gate, runs);
     }},
    {"DButton its owner says is loading",
     [](QWidget* p, Gate*, int* runs) {
       auto* button = new DButton(u"Atualizar"_s, DButtonVariant::Outlined, p);
       // This action finishes at once and leaves the gate unused. The button is busy through
       // setLoading alone, so its count is still 0 while it is busy, where the other rows stand at
       // 1.
       button->setAction([runs] { ++*runs; });
       return std::pair<delmora::DPressable*, Busy>{
           button,
           {[button] { button->setLoading(true); }, [button] { button->setLoading(false); }}};
     }},
    {"DIconButton running its work",
     [](QWidget* p, Gate* gate, int* runs) {
       return pending(new delmora::DIconButton(delmora::icon::settingsOutlined, u"Ajustes"_s, p),
                      gate, runs);
     }},
    {"DActionButton running its work",
     [](QWidget* p, Gate* gate, int* runs) {
       return pending(
           new delmora::DActionButton(delmora::icon::chevronRightRounded, u"Proxima pagina"_s, p),
           gate, runs);
     }},
};

// A button between two fields, the focus chain's order.
struct BetweenFields {
  explicit BetweenFields(const BusyButtonFactory& make) {
    // Qt's Tab order follows the order in which the widgets are made, so the three must be created
    // as before, button, after.
    before = new QLineEdit(&host.window);
    std::tie(button, busy) = make(&host.window, &gate, &runs);
    after = new QLineEdit(&host.window);
    for (QWidget* w : {static_cast<QWidget*>(before), static_cast<QWidget*>(button),
                       static_cast<QWidget*>(after)})
      w->show();
  }
  // The names are asked for on each call, so the answer follows the button's present state.
  QStringList readerActions() const {
    return QAccessible::queryAccessibleInterface(button)->actionInterface()->actionNames();
  }
  // Where Tab from `from` lands.
  QWidget* tabFrom(QWidget* from, bool forward = true) {
    // Starting from a known widget makes the result independent of earlier steps. The focus stays
    // where the key took it, and the next step begins from there.
    from->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(from, forward ? Qt::Key_Tab : Qt::Key_Backtab);
    return QApplication::focusWidget();
  }

  // Members are destroyed in reverse order, so the gate goes before the window deletes the button.
  // Work started in a test is therefore ended before the row leaves scope.
  Host host;
  Gate gate;
  int runs = 0;
  QLineEdit *before, *after;
  delmora::DPressable* button;
  Busy busy;
};

// Compared as a whole list: the order counts, and an extra action would fail the test as much as a
// missing one.
const QStringList kLiveActions{QAccessibleActionInterface::pressAction(),
                               QAccessibleActionInterface::setFocusAction()};

}  // namespace

TEST(DesignSystemAccessibility, ABusyButtonReadsDisabledOffersNothingAndLeavesTheTabChain) {
  for (const auto& [name, make] : kBusyButtons) {
    SCOPED_TRACE(name);
    BetweenFields row(make);
    ASSERT_EQ(row.readerActions(), kLiveActions);
    ASSERT_EQ(row.tabFrom(row.before), row.button);
    row.busy.start();
    ASSERT_TRUE(row.button->loading());
    EXPECT_TRUE(stateOf(row.button).disabled);
    EXPECT_FALSE(stateOf(row.button).focusable);
    EXPECT_EQ(row.readerActions(), QStringList());
    // Taken after the start because the rows differ here: 1 where the click began the work, 0
    // where the owner only said it was loading.
    const int runs = row.runs;
    // The press is sent although it is no longer offered, as a reader may still hold the old list.
    // Neither it nor a plain click may begin another run.
    QAccessible::queryAccessibleInterface(row.button)
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    row.button->click();
    EXPECT_EQ(row.runs, runs);
    // Tried in both directions, since the button has to be passed over by Tab from the field
    // before it and by Backtab from the field after it.
    EXPECT_EQ(row.tabFrom(row.before), row.after);
    EXPECT_EQ(row.tabFrom(row.after, false), row.before);
    row.busy.end();
    // Waited for and not read at once, because the end of the work may reach the button through
    // the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !row.button->loading(); }));
    EXPECT_FALSE(stateOf(row.button).disabled);
    EXPECT_EQ(row.readerActions(), kLiveActions);
    EXPECT_EQ(row.tabFrom(row.before), row.button);
  }
}

// The keys stay where the person left them: on the button, where a second Enter or Space is
// refused instead of pressing the next control, and where they press it again once it is done.
TEST(DesignSystemAccessibility, AFocusedButtonTurningBusyKeepsTheFocusAndTheKeysMoveOnFromIt) {
  for (const auto& [name, make] : kBusyButtons) {
    SCOPED_TRACE(name);
    BetweenFields row(make);
    // Made before the button turns busy, so the state change sent at that moment is recorded.
    RecordedAccessibleEvents events;
    row.button->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return row.button->hasFocus(); }));
    row.busy.start();
    EXPECT_TRUE(row.button->hasFocus());
    EXPECT_TRUE(stateOf(row.button).focused);
    EXPECT_TRUE(stateOf(row.button).disabled);
    EXPECT_TRUE(events.sent(row.button, QAccessible::StateChanged));
    const int runs = row.runs;
    // Return and Space are sent straight to the button, which still has the focus. The count must
    // not move, and neither key may carry the focus away.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) QTest::keyClick(row.button, key);
    EXPECT_EQ(row.runs, runs);
    EXPECT_TRUE(row.button->hasFocus());
    // The busy button is no Tab stop, yet Tab pressed on it still has to find the next field, so
    // the person is not stuck there.
    QTest::keyClick(row.button, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), row.after);
    // The button reads disabled but has to stay an enabled widget for this, since Qt gives a
    // disabled one no focus.
    row.button->setFocus(Qt::OtherFocusReason);
    row.busy.end();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !row.button->loading(); }));
    EXPECT_TRUE(row.button->hasFocus());
    QTest::keyClick(row.button, Qt::Key_Return);
    // One new run exactly: from 1 to 2 where the button ran its work, from 0 to 1 where the owner
    // had set it loading. The keys refused earlier must not have been saved up.
    EXPECT_EQ(row.runs, runs + 1);
    // That run ends too: a work left waiting on a gate that goes away is never resumed.
    row.busy.end();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !row.button->loading(); }));
  }
}

// A reader's "move the focus here" reaches every control that takes the focus, and none out of
// use; a reader can press only what a click would.
TEST(DesignSystemAccessibility, EveryControlInUseTakesAReadersFocusRequestAndNoneOutOfUse) {
  for (const auto& [name, make] : kControls) {
    SCOPED_TRACE(name);
    Host host;
    auto* elsewhere = new QLineEdit(&host.window);
    elsewhere->show();
    Control control = make(&host.window);
    control.setUsable(true);
    control.outer->show();
    // Fetched once and kept through both turns, so the actions it lists have to follow the
    // control's state instead of being settled when it was made.
    QAccessibleActionInterface* actions =
        QAccessible::queryAccessibleInterface(control.read)->actionInterface();
    ASSERT_NE(actions, nullptr);
    for (const bool usable : {true, false}) {
      SCOPED_TRACE(usable ? "in use" : "out of use");
      control.setUsable(usable);
      // Takes the focus away first, so that if the control has it at the end, only the request can
      // have brought it there. On the second turn it would otherwise still have it from the first.
      elsewhere->setFocus(Qt::OtherFocusReason);
      ASSERT_TRUE(QTest::qWaitFor([&] { return elsewhere->hasFocus(); }));
      EXPECT_EQ(actions->actionNames().contains(QAccessibleActionInterface::setFocusAction()),
                usable);
      // Nothing is claimed about pressing a control in use, because the table also holds a text
      // field.
      if (!usable) {
        EXPECT_FALSE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
      }
      // Sent even when the action is not listed: a control out of use has to ignore the request as
      // well as not offer it.
      actions->doAction(QAccessibleActionInterface::setFocusAction());
      EXPECT_EQ(control.read->hasFocus(), usable);
    }
  }
}

TEST(DesignSystemAccessibility, AFieldIsNamedByTheLabelShownWithItAndDescribedByItsHint) {
  // The last row has no label, so its hint has to serve as the name and still be the description:
  // the same text is expected twice.
  const struct {
    const char* what;
    QString label, hint;
    int lines;
    QString name, description;
  } cases[] = {
      {"labelled line", u"CFOP recebido"_s, u"5102"_s, 1, u"CFOP recebido"_s, u"5102"_s},
      {"labelled text", u"Justificativa"_s, u"Minimo de 15 caracteres"_s, 3, u"Justificativa"_s,
       u"Minimo de 15 caracteres"_s},
      {"search without a label",
       {},
       u"EAN, NCM ou codigo de barras"_s,
       1,
       u"EAN, NCM ou codigo de barras"_s,
       u"EAN, NCM ou codigo de barras"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Host host;
    delmora::DTextInput::Options options;
    options.label = c.label;
    options.hint = c.hint;
    options.maxLines = c.lines;
    auto* input = new delmora::DTextInput(options, &host.window);
    // The editor inside is asked, not the input around it, because that is the widget the focus
    // lands on. The label and hint have to be passed on to it, and that before the input is shown.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(input->editor());
    EXPECT_EQ(face->text(QAccessible::Name), c.name);
    EXPECT_EQ(face->text(QAccessible::Description), c.description);
  }
}

TEST(DesignSystemAccessibility, ADropdownReadsItsChoiceAndItsOpenListIsNamedPressableEntries) {
  Host host;
  RecordedAccessibleEvents events;
  auto* dropdown = new delmora::DDropdown(&host.window);
  dropdown->setAccessibleName(u"Tipo"_s);
  dropdown->setItems(
      {{u"un"_s, u"Unidade"_s, {}}, {u"cx"_s, u"Caixa"_s, {}}, {u"fd"_s, u"Fardo"_s, {}}});
  dropdown->setGeometry(20, 20, 300, 48);
  dropdown->show();
  QAccessibleInterface* field = QAccessible::queryAccessibleInterface(dropdown->field());
  EXPECT_EQ(field->text(QAccessible::Name), u"Tipo"_s);
  // With nothing chosen the value is empty: the first item must not be read as if it had been
  // picked.
  EXPECT_EQ(field->text(QAccessible::Value), u""_s);
  // The key "cx" belongs to the second item, so the field reads Caixa. The name has to stay Tipo,
  // apart from the value.
  dropdown->setValue(u"cx"_s);
  EXPECT_EQ(field->text(QAccessible::Name), u"Tipo"_s);
  EXPECT_EQ(field->text(QAccessible::Value), u"Caixa"_s);
  EXPECT_TRUE(events.sent(dropdown->field(), QAccessible::ValueChanged));

  // Started after setValue, so only the choice made from the list can be counted.
  QSignalSpy picked(dropdown, &delmora::DDropdown::changed);
  field->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  ASSERT_TRUE(dropdown->isOpen());
  // Looked up once the drop-down is open, through its overlay entry: the list is read apart from
  // the field and has to carry the drop-down's name itself.
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(dropdown->overlayEntry());
  ASSERT_EQ(list->role(), QAccessible::List);
  ASSERT_EQ(list->childCount(), 3);
  EXPECT_EQ(list->text(QAccessible::Name), u"Tipo"_s);
  QStringList entries;
  for (int i = 0; i < list->childCount(); ++i) {
    QAccessibleInterface* entry = list->child(i);
    EXPECT_EQ(entry->role(), QAccessible::ListItem);
    // Entry 1 is Caixa, the value set above; the other two have to read unselected.
    EXPECT_EQ(entry->state().selected, i == 1) << i;
    EXPECT_FALSE(entry->rect().isEmpty());
    entries << entry->text(QAccessible::Name);
  }
  EXPECT_EQ(entries, (QStringList{u"Unidade"_s, u"Caixa"_s, u"Fardo"_s}));
  // Entry 2 is Fardo. The signal has to carry its key "fd" and not the label, come once, and leave
  // the list closed.
  list->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  ASSERT_EQ(picked.count(), 1);
  EXPECT_EQ(picked.first().at(0).toString(), u"fd"_s);
  EXPECT_FALSE(dropdown->isOpen());
}

// A bar that paints its items and moves the keys among them has the items as its focus stops:
// the bar reads as none, the item the keys are on reads focused, and a reader hears that item
// when the bar takes the focus and on each move, and moves the keys to one by a request.
TEST(DesignSystemAccessibility, APaintedBarsItemsAreItsStopsAndAReaderHearsTheOneTheKeysAreOn) {
  Host host;
  auto* elsewhere = new QLineEdit(&host.window);
  elsewhere->show();
  auto* bar = new QWidget(&host.window);
  bar->setFocusPolicy(Qt::TabFocus);
  bar->setAccessibleName(u"Secoes"_s);
  bar->setGeometry(0, 40, 300, 40);
  const QStringList labels{u"Primeira"_s, u"Segunda"_s, u"Terceira"_s};
  int keysOn = 1;
  // Tells a reader of the move only while the bar has the focus; otherwise the reader would be
  // sent to an item the keys are not on.
  const auto moveTo = [&](int index) {
    keysOn = index;
    if (bar->hasFocus()) delmora::announceItemFocus(bar, index);
  };
  delmora::setAccessibleLook(
      bar, delmora::AccessibleLook::itemBar(
               [&] {
                 // Built from `labels` and `keysOn` on each call, so a move needs no other update.
                 // The items lie side by side, 100 wide: the last starts at 200 and ends where the
                 // 300 wide bar does.
                 QList<delmora::AccessibleItem> items;
                 for (int i = 0; i < labels.size(); ++i)
                   items.append({labels[i], QRect(i * 100, 0, 100, 40), false, i == keysOn});
                 return items;
               },
               [](int) {},
               [&](int index) {
                 // The focus comes first, because moveTo announces the item only when the bar
                 // already has it.
                 bar->setFocus(Qt::OtherFocusReason);
                 moveTo(index);
               }));
  bar->show();
  RecordedAccessibleEvents events;
  // Only the last name counts. When the bar takes the focus by a request for the first item, the
  // item the keys were on before may be heard first: Terceira, then Primeira.
  const auto lastHeard = [&] {
    return events.focusedNames().isEmpty() ? QString() : events.focusedNames().last();
  };
  // Nothing here calls announceItemFocus: the look set on the bar has to announce the item the
  // keys are on, Segunda for index 1.
  bar->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(QTest::qWaitFor([&] { return lastHeard() == u"Segunda"_s; }))
      << lastHeard().toStdString();
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(bar);
  EXPECT_EQ(face->text(QAccessible::Name), u"Secoes"_s);
  EXPECT_FALSE(face->state().focusable);
  EXPECT_FALSE(face->state().focused);
  EXPECT_FALSE(face->actionInterface()->actionNames().contains(
      QAccessibleActionInterface::setFocusAction()));
  // The pointers are compared, so both calls have to hand out the same interface for the same
  // item.
  EXPECT_EQ(face->focusChild(), face->child(1));
  EXPECT_TRUE(face->child(1)->state().focused);
  EXPECT_FALSE(face->child(0)->state().focused);

  moveTo(2);
  // Read without waiting, so a move made while the bar has the focus has to be announced at once.
  EXPECT_EQ(lastHeard(), u"Terceira"_s);
  elsewhere->setFocus(Qt::OtherFocusReason);
  face->child(0)->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
  EXPECT_TRUE(bar->hasFocus());
  EXPECT_TRUE(face->child(0)->state().focused);
  ASSERT_TRUE(QTest::qWaitFor([&] { return lastHeard() == u"Primeira"_s; }));
}

// A pop-up closing gives the control that opened it the keys back, which Qt tells no reader: the
// control tells it, so a reader hears where the keys are again.
TEST(DesignSystemAccessibility, AControlGivenTheKeysBackByAPopUpTellsAReaderItHasThem) {
  Host host;
  // The window has to be active for the keys to return to its button when the menu closes.
  host.window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host.window));
  auto* button = new DButton(u"Legenda"_s, DButtonVariant::Outlined, &host.window);
  auto* menu = new QMenu(button);
  menu->addAction(u"Fechar"_s);
  // popup returns at once, so the test can go on and send keys to the menu.
  button->setAction([menu, button] { menu->popup(button->mapToGlobal(QPoint(0, 40))); });
  button->show();
  button->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(QTest::qWaitFor([&] { return button->hasFocus(); }));
  QTest::keyClick(button, Qt::Key_Space);
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
  // Made only after the menu is up: the name heard when the button first took the focus must not
  // satisfy the check at the end.
  RecordedAccessibleEvents events;
  QTest::keyClick(menu, Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }));
  EXPECT_TRUE(QAccessible::queryAccessibleInterface(button)->state().focused);
  EXPECT_TRUE(QTest::qWaitFor([&] {
    return !events.focusedNames().isEmpty() && events.focusedNames().last() == u"Legenda"_s;
  })) << events.focusedNames().join(u", "_s).toStdString();
}

TEST(DesignSystemAccessibility, AToastIsAnAlertOfTheWindowWhileShownAndItsComingIsAnnounced) {
  const struct {
    const char* kind;
    std::function<void(QWidget*)> show;
    // A title becomes the name and the message the description. Errors and successes are given no
    // title here and read as Aviso; an info without one has its message as the name and an empty
    // description.
    QString name, description;
  } cases[] = {
      {"error",
       [](QWidget* w) { delmora::DAlert::showError(w, u"Opa! A comunicacao nao funcionou."_s); },
       u"Aviso"_s, u"Opa! A comunicacao nao funcionou."_s},
      {"success", [](QWidget* w) { delmora::DAlert::showSuccess(w, u"Manifestacao concluida."_s); },
       u"Aviso"_s, u"Manifestacao concluida."_s},
      {"info with a title",
       [](QWidget* w) {
         delmora::DAlert::showInfo(w, u"Dados liberados para alteracao nesta sessao."_s,
                                   u"Alteracao liberada"_s);
       },
       u"Alteracao liberada"_s, u"Dados liberados para alteracao nesta sessao."_s},
      {"info without a title",
       [](QWidget* w) { delmora::DAlert::showInfo(w, u"Banco de apoio pronto."_s, {}); },
       u"Banco de apoio pronto."_s,
       {}},
  };
  // Searches the window's whole tree at each call and gives null when no alert is in it, which
  // serves both before the toast comes and after it has left.
  const auto alertIn = [](QWidget& window) {
    return findAccessible(
        QAccessible::queryAccessibleInterface(&window),
        [](QAccessibleInterface* node) { return node->role() == QAccessible::AlertMessage; });
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    Host host;
    RecordedAccessibleEvents events;
    EXPECT_EQ(alertIn(host.window), nullptr);
    c.show(&host.window);
    QAccessibleInterface* alert = alertIn(host.window);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(QAccessible::Name), c.name);
    EXPECT_EQ(alert->text(QAccessible::Description), c.description);
    // Leads from what the reader sees back to the widget, because the events are recorded against
    // the card and not against the window or the overlay.
    auto* card = qobject_cast<delmora::DNotificationCard*>(alert->object());
    ASSERT_NE(card, nullptr);
    for (QAccessible::Event type :
         {QAccessible::ObjectShow, QAccessible::NameChanged, QAccessible::Alert})
      EXPECT_TRUE(events.sent(card, type)) << int(type);
    // Gone from the window's tree once it has left.
    auto* toast = qobject_cast<delmora::DAlertOverlay*>(card->parentWidget());
    // The overlay around the card is what can be dismissed.
    ASSERT_NE(toast, nullptr);
    toast->dismiss();
    // The tree is searched anew at each try, and `alert` is not used past the dismissal, since its
    // card may be deleted by then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return alertIn(host.window) == nullptr; }));
  }
}
