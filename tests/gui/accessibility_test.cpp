/*
 * Opens whole screens and single controls and questions them through QAccessible, the way a
 * reader's bridge does. One group of tests sweeps a widget tree with unreadableControls, which
 * picks out the controls and describes those that lack a usable role or a name. The others follow
 * particular controls: they read role, name and state, trigger actions through the interface, and
 * check that the widget or the navigation state has followed. Tests that depend on announcements
 * or on changing models switch the reader on before the change they watch.
 */
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <functional>

#include "app/features/dashboard/view/branch_diagnostic_panel.h"
#include "app/features/dashboard/view/branch_health_panel.h"
#include "app/features/dashboard/view/dashboard_view.h"
#include "app/features/events/model/events_model.h"
#include "app/features/events/view/events_view.h"
#include "app/features/pricing/model/pricing_model.h"
#include "app/features/pricing/view/pricing_view.h"
#include "app/features/products/model/products_model.h"
#include "app/features/products/view/products_view.h"
#include "app/shell/branch_mini_tile_delegate.h"
#include "app/shell/compact_navigation_bar.h"
#include "app/shell/nav_button.h"
#include "app/widgets/clamped_text.h"
#include "app/widgets/elided_text.h"
#include "app/widgets/expandable_card.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/inputs/delmora_inputs.h"
#include "gallery/src/selection/delmora_selection.h"
#include "gallery/src/selection/dropdown_parts.h"
#include "gallery/tests/recorded_accessible_events.h"
#include "gallery/tests/screen_reader_on.h"
#include "tests/gui/column_window.h"
#include "tests/gui/shell_fixture.h"

// What a screen reader finds: every control it can reach has a role it can act on and a name.

using namespace Qt::StringLiterals;

namespace {

// A list of what is accepted: any role not named here, such as the plain one a painted widget gets
// by default, makes the control count as unreadable. A new kind of control with another role has
// to be added here.
bool isControlRole(QAccessible::Role role) {
  switch (role) {
    case QAccessible::Button:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::Table:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::ToolBar:
    // a focusable tile read for its lines
    case QAccessible::StaticText:
      return true;
    default:
      return false;
  }
}

// A widget the keyboard or the pointer acts on: a button, a field, a list, or a painted
// control that takes the focus.
bool isControl(const QWidget& widget) {
  // These classes count whatever their focus policy, since a button that refuses the Tab key is
  // still pressed with the pointer. They must be tested before scroll areas are turned away below,
  // because QPlainTextEdit and QAbstractItemView are scroll areas themselves.
  if (qobject_cast<const QAbstractButton*>(&widget) || qobject_cast<const QLineEdit*>(&widget) ||
      qobject_cast<const QPlainTextEdit*>(&widget) ||
      qobject_cast<const QAbstractItemView*>(&widget))
    return true;
  // A scroll area's frame takes the focus only to pass the wheel and the arrows on.
  if (qobject_cast<const QAbstractScrollArea*>(&widget)) return false;
  // Tests a single bit: StrongFocus and WheelFocus contain TabFocus and count, while ClickFocus
  // and NoFocus do not.
  return widget.focusPolicy() & Qt::TabFocus;
}

// Gives class, object name, role number and name, enough to find the widget from a failed run. The
// role is the number in QAccessible::Role, or -1 without an interface.
QString describe(const QWidget& widget, QAccessibleInterface* face) {
  return QString::fromLatin1(widget.metaObject()->className()) + u" '"_s + widget.objectName() +
         u"' role "_s + QString::number(face ? int(face->role()) : -1) + u" name '"_s +
         (face ? face->text(QAccessible::Name) : QString()) + u'\'';
}

// The shown, enabled controls under `root` a reader could not use, described.
QStringList unreadableControls(const QWidget& root) {
  // Looks at the descendants at any depth, not at `root` itself. Visibility is asked relative to
  // the window, so a control on a hidden page is left out.
  QStringList found;
  for (QWidget* widget : root.findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(root.window()) || !widget->isEnabled() || !isControl(*widget))
      continue;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    // Being enabled as a widget is not the whole answer: a painted control may report its disabled
    // state through its interface alone, and such a control is left out too.
    if (!face || face->state().disabled) continue;
    // The name is trimmed first, so one made of blanks counts as missing.
    if (!isControlRole(face->role()) || face->text(QAccessible::Name).trimmed().isEmpty())
      found << describe(*widget, face);
  }
  return found;
}

}  // namespace

TEST_F(ShellTest, EveryControlOfTheBuiltScreensHasARoleAndAName) {
  // Each `loaded` is polled while the screen is being built. The cast gives null until the body is
  // the expected view, which simply means not yet. Products has two loads to wait for, and
  // sweeping after the first alone would miss the controls the second brings in.
  const struct {
    const char* screen;
    MonitorView view;
    std::function<bool(QWidget*)> loaded;
  } cases[] = {
      {"products", MonitorView::Products,
       [](QWidget* body) {
         auto* view = dynamic_cast<ProductsView*>(body);
         return view && !view->model().loadingProducts() && !view->model().loadingTaxDashboard();
       }},
      {"pricing", MonitorView::Pricing,
       [](QWidget* body) {
         auto* view = dynamic_cast<PricingView*>(body);
         return view && !view->model().loading();
       }},
      {"events", MonitorView::Events,
       [](QWidget* body) {
         auto* view = dynamic_cast<EventsView*>(body);
         return view && !view->model().loading();
       }},
  };
  // Two sizes because the shell changes its layout: at 800x600 the compact bar is shown. With
  // three screens that makes six runs, each on a shell opened afresh.
  for (const QSize size : {QSize(1600, 900), QSize(800, 600)}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(QStringLiteral("%1 at %2 wide")
                       .arg(QLatin1String(c.screen))
                       .arg(size.width())
                       .toStdString());
      openValidatedOn(c.view, true);
      resize(size);
      // The body is fetched again at every look, as the host may replace it while the screen
      // opens.
      ASSERT_TRUE(QTest::qWaitFor([&] { return c.loaded(home->bodyHost().body()); }, 10000));
      // The model may report that it has loaded before the widgets built from it are laid out;
      // events already queued get their turn before the sweep.
      QCoreApplication::processEvents();
      const QStringList unreadable = unreadableControls(*window);
      EXPECT_TRUE(unreadable.isEmpty()) << unreadable.join(u'\n').toStdString();
      // The window goes before the state it was opened on, so no widget is left holding a state
      // that is gone. The next round builds both again.
      window.reset();
      state.reset();
    }
  }
}

TEST_F(ShellTest, TheNavigationItemsAreButtonsNamedByTheirLabels) {
  MonitorHome& h = openValidatedOn(MonitorView::Products, true);
  // A widget reads as focused only in the active window, and the focus checks at the end of this
  // test depend on that.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QStringList labels;
  // The expected labels come from the same list that defines the items, so a new item needs no
  // change here. The comparisons below are of whole lists and therefore check the order as well.
  for (const NavigationItem& item : navigationItems()) labels << item.label.toString();

  QStringList sideButtons;
  for (NavButton* button : h.findChildren<NavButton*>()) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Button);
    sideButtons << face->text(QAccessible::Name);
  }
  EXPECT_EQ(sideButtons, labels);

  // The compact bar paints its items: each is a child button a reader presses.
  resize({800, 600});
  auto* bar = h.findChild<CompactNavigationBar*>();
  ASSERT_TRUE(QTest::qWaitFor([&] { return bar && bar->isVisible(); }, 5000));
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(bar);
  // Stops the test on a mismatch, because the labels' positions are used as child indexes from
  // here on.
  ASSERT_EQ(face->childCount(), int(labels.size()));
  QStringList barButtons;
  for (int i = 0; i < face->childCount(); ++i) {
    EXPECT_EQ(face->child(i)->role(), QAccessible::Button);
    barButtons << face->child(i)->text(QAccessible::Name);
  }
  EXPECT_EQ(barButtons, labels);
  const int pricing = int(labels.indexOf(u"Pricing"_s));
  // The press goes through the interface, not through a mouse event, so this shows that the
  // painted item's action really reaches the navigation.
  face->child(pricing)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(state->navigation().currentView(), MonitorView::Pricing);
  EXPECT_TRUE(face->child(pricing)->state().selected);
  // A reader's focus request puts the keys on the item, as the arrows do.
  QAccessibleInterface* next = face->child(pricing + 1);
  EXPECT_TRUE(next->state().focusable);
  // Focus alone must not change the screen: the item after Pricing gets the keys here, and only
  // the Return below opens its view. This needs Pricing not to be the last item.
  next->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
  EXPECT_EQ(bar->focusedIndex(), std::optional<int>(pricing + 1));
  EXPECT_TRUE(next->state().focused);
  QTest::keyClick(bar, Qt::Key_Return);
  EXPECT_EQ(state->navigation().currentView(), navigationItems()[std::size_t(pricing + 1)].view);
}

// Each item of the compact bar is a stop of its own: every move of the keys, into the bar and
// along it by Tab and the arrows, is heard as the item reached, by its label, that item reading
// focused; the bar keeps its own name and is no stop itself.
TEST_F(ShellTest, EachCompactNavigationItemTheKeysReachIsHeardByItsLabel) {
  MonitorHome& h = openValidatedOn(MonitorView::Products, true);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  resize({800, 600});
  CompactNavigationBar& bar = h.compactNavigation();
  ASSERT_TRUE(QTest::qWaitFor([&] { return bar.isVisible(); }, 5000));
  QStringList labels;
  for (const NavigationItem& item : navigationItems()) labels << item.label.toString();
  // Made once the bar is visible, so focus events from opening the window are not in the record.
  // It also switches the reader on, without which Qt would pass no events on.
  RecordedAccessibleEvents events;
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&bar);
  // Waits until the last focus event carries the item's label, then compares the bar with it.
  // Looking at the last one and not just at any matters on the way back, where the label reached
  // by Left was already heard once. A failed ASSERT leaves this lambda only, so the steps after it
  // still run.
  const auto heard = [&](int item) {
    SCOPED_TRACE(labels[item].toStdString());
    ASSERT_TRUE(QTest::qWaitFor([&] {
      return !events.focusedNames().isEmpty() && events.focusedNames().last() == labels[item];
    })) << events.focusedNames().join(u", "_s).toStdString();
    EXPECT_EQ(bar.focusedIndex(), std::optional<int>(item));
    EXPECT_EQ(face->text(QAccessible::Name), u"Navegacao"_s);
    // The bar's widget holds the keyboard focus as far as Qt is concerned, yet its interface must
    // not say so: a reader would otherwise announce the bar in place of the item.
    EXPECT_FALSE(face->state().focused);
    EXPECT_TRUE(face->child(item)->state().focused);
    // Compares pointers, so the bar has to hand out the same interface for an item every time it
    // is asked.
    EXPECT_EQ(face->focusChild(), face->child(item));
  };
  bar.setFocus(Qt::TabFocusReason);
  heard(0);
  // Tab moves along the items here and does not leave the bar until the last one has been reached.
  for (int item = 1; item < int(labels.size()); ++item) {
    QTest::keyClick(&bar, Qt::Key_Tab);
    heard(item);
  }
  // From the last item back by one: with five items, from index 4 to 3.
  QTest::keyClick(&bar, Qt::Key_Left);
  heard(int(labels.size()) - 2);
}

TEST_F(ShellTest, TheBranchListsReadEachBranchByItsNameAndItsHealthInWords) {
  // Switched on before the lists are filled, so the interfaces Qt keeps for them follow the rows
  // as these arrive.
  const ScreenReaderOn reader;
  // The route is set before the shell opens, so that no load can ask for the branches without
  // finding this answer. The three statuses differ, which gives each row its own words:
  // "attention" must be read as "Atenção".
  app.monitor.route("GET", "/api/monitor/diagnostics/branches",
                    FakeHttpService::json(200, nlohmann::ordered_json::parse(R"([
      {"branchId": "1", "branchName": "Delmora Centro", "status": "healthy"},
      {"branchId": "2", "branchName": "Delmora Norte", "status": "attention"},
      {"branchId": "3", "branchName": "Delmora Litoral", "status": "stopped"}])")));
  MonitorHome& h = openValidatedOn(MonitorView::Dashboard, true);
  QCoro::waitFor(state->branchDirectory().loadBranchDiagnostics());
  auto* dashboard = bodyAs<DashboardView>();
  ASSERT_NE(dashboard, nullptr);
  const BranchHealthPanel& cards = dashboard->healthPanel();
  const BranchDiagnosticPanel& tiles = dashboard->diagnosticPanel();
  ASSERT_TRUE(QTest::qWaitFor([&] { return cards.cards().size() == 3; }, 5000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !tiles.tiles().isEmpty(); }, 5000));
  // What a sighted operator reads of each row: its name and the health its colour shows.
  const QStringList branches{u"Delmora Centro, Em dia"_s, u"Delmora Norte, Atenção"_s,
                             u"Delmora Litoral, Parado"_s};
  // The expected rows are taken from the tiles the panel shows, because the test waits only until
  // it has some and does not assume that they are the same three branches in the same order.
  QStringList diagnostics;
  for (const BranchDiagnosticTileShown& tile : tiles.tiles())
    diagnostics << tile.name.text + u", "_s + stateLabel(tile.health);
  // The three lists show different things beside the name, so each case brings its own way to
  // fetch that line: the detail line, the contact text or the chip labels.
  const struct {
    const char* what;
    const QListView* list;
    QString name;
    QStringList rows;
    // A line the row shows besides its name, read after it.
    std::function<QString(int row)> shownLine;
  } cases[] = {
      {"side panel", &h.sidePanel().branchList(), u"Filiais"_s, branches,
       [&](int row) { return h.sidePanel().tileShown(row).detailLine; }},
      {"status cards", &cards.list(), u"Situacao das filiais"_s, branches,
       [&](int row) { return cards.cards()[row].contactText; }},
      {"diagnostics", &tiles.list(), u"Diagnostico por filial"_s, diagnostics,
       [&](int row) { return tiles.tiles()[row].chipLabels.join(u'\n'); }},
  };
  for (const auto& c : cases) {
    QAccessibleInterface* list =
        QAccessible::queryAccessibleInterface(const_cast<QListView*>(c.list));
    ASSERT_NE(list, nullptr) << c.what;
    EXPECT_EQ(list->role(), QAccessible::List) << c.what;
    EXPECT_EQ(list->text(QAccessible::Name), c.name) << c.what;
    // Qt offers the rows of an item view through its table interface; a list is a table with one
    // column, hence column 0 below.
    QAccessibleTableInterface* table = list->tableInterface();
    ASSERT_NE(table, nullptr) << c.what;
    // Stops the test if the counts differ, since the loop uses the row number as an index into
    // `rows`.
    ASSERT_EQ(table->rowCount(), c.rows.size()) << c.what;
    for (int row = 0; row < table->rowCount(); ++row) {
      QAccessibleInterface* cell = table->cellAt(row, 0);
      ASSERT_NE(cell, nullptr) << c.what << " " << row;
      EXPECT_EQ(cell->text(QAccessible::Name).toStdString(), c.rows[row].toStdString())
          << c.what << " " << row;
      // The line may stand anywhere in the description, and an empty one is met by any text.
      // Several chip labels have to follow one another, each on a line of its own.
      EXPECT_TRUE(cell->text(QAccessible::Description).contains(c.shownLine(row)))
          << c.what << " " << row << ": " << cell->text(QAccessible::Description).toStdString();
    }
  }
}

TEST(DesignSystemAccessibility, ThePaintedControlsAreReadAndPressedAsTheirKind) {
  ColumnWindow window;
  auto* toggle = window.add(new delmora::DSwitchToggle(u"Enviar precos"_s, u"Desligado"_s));
  auto* dropdown = window.add(new delmora::DDropdown);
  dropdown->setAccessibleName(u"Grupo"_s);
  dropdown->setItems({{u"a"_s, u"Bebidas"_s, {}}, {u"b"_s, u"Limpeza"_s, {}}});
  dropdown->setValue(u"b"_s);
  // Given a hint but no accessible name, to show that the hint then serves as the name.
  auto* unnamed = window.add(new delmora::DDropdown);
  unnamed->setHint(u"Selecione"_s);
  delmora::DTextInput::Options secret;
  secret.hint = u"Senha"_s;
  secret.obscureText = true;
  window.add(new delmora::DTextInput(secret));
  delmora::DTextInput::Options note;
  note.hint = u"Observacao"_s;
  note.maxLength = 150;
  note.maxLines = 3;
  window.add(new delmora::DTextInput(note));
  window.add(new delmora::DIconButton(u"refresh", u"Atualizar"_s));
  auto* refresh = window.add(new delmora::DButton(u"Atualizar"_s, delmora::DButtonVariant::Text));
  // The conversion escapes the angle brackets, so the tool tip holds markup while the operator
  // sees "<e>" as typed. The last check of this test expects that visible text back.
  refresh->setToolTip(Qt::convertFromPlainText(u"Recarrega filiais <e> documentos"_s));
  window.show();
  // The sweep comes first, while all the controls are enabled; the toggle disabled further down
  // would be passed over.
  const QStringList unreadable = unreadableControls(window.widget);
  EXPECT_TRUE(unreadable.isEmpty()) << unreadable.join(u'\n').toStdString();

  bool asked = false;
  QObject::connect(toggle, &delmora::DSwitchToggle::changed, [&](bool on) { asked = on; });
  QAccessibleInterface* sw = QAccessible::queryAccessibleInterface(toggle);
  EXPECT_EQ(sw->role(), QAccessible::CheckBox);
  EXPECT_EQ(sw->text(QAccessible::Name), u"Enviar precos"_s);
  EXPECT_TRUE(sw->state().checkable);
  EXPECT_FALSE(sw->state().checked);
  // The action is heard as `changed` with the value asked for, here true. The test then sets that
  // value with setValue before it reads the checked state, so the one check does not stand in for
  // the other.
  sw->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_TRUE(asked);
  toggle->setValue(true);
  EXPECT_TRUE(sw->state().checked);
  toggle->setFieldEnabled(false);
  EXPECT_TRUE(sw->state().disabled);

  // The interface is asked of the field inside the dropdown, as that is the part that acts as the
  // combo box; the name given to the dropdown has to reach it.
  QAccessibleInterface* combo = QAccessible::queryAccessibleInterface(dropdown->field());
  EXPECT_EQ(combo->role(), QAccessible::ComboBox);
  EXPECT_EQ(combo->text(QAccessible::Name), u"Grupo"_s);
  EXPECT_EQ(combo->text(QAccessible::Value), u"Limpeza"_s);
  // Its text too: the platform bridges pass a text on, not a value that is no number.
  ASSERT_NE(combo->textInterface(), nullptr);
  EXPECT_EQ(combo->textInterface()->text(0, combo->textInterface()->characterCount()),
            u"Limpeza"_s);
  combo->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(dropdown->isOpen());
  dropdown->closePanel(true);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(unnamed->field())->text(QAccessible::Name),
            u"Selecione"_s);
  // A tool tip's markup never reaches the reader: it hears the text the tool tip shows.
  EXPECT_EQ(QAccessible::queryAccessibleInterface(refresh)->text(QAccessible::Description),
            u"Recarrega filiais <e> documentos"_s);
}

TEST(AppAccessibility, APaintedTextIsReadWholeHoweverItIsCutAndItsChangeIsTold) {
  const QString whole =
      u"Motor fiscal conectado. Ultima distribuicao sem pendencias, consultada agora mesmo."_s;
  // One fixed look for both widgets, so the width of the window alone decides whether the text is
  // cut.
  const TextLookOf look = [](const QWidget*) { return TextLook{QFont(), Qt::black}; };
  ColumnWindow window;
  auto* clamped = window.add(new ClampedText(look, 1));
  auto* elided = window.add(new ElidedText(look));
  // At 120 wide the sentence cannot fit on one line, which both widgets need in order to cut it.
  window.widget.resize(120, 200);
  window.show();
  const struct {
    const char* what;
    QWidget* widget;
    std::function<void(const QString&)> set;
    std::function<bool()> cut;
  } cases[] = {
      {"clamped", clamped, [&](const QString& t) { clamped->setText(t); },
       [&] { return clamped->shownLines().value(0) != whole; }},
      {"elided", elided, [&](const QString& t) { elided->setText(t); },
       [&] { return elided->elided(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Must exist before the text is set, as the change of name is announced during that call or
    // soon after it. Each case gets a new record, so the first widget's event cannot satisfy the
    // second.
    RecordedAccessibleEvents events;
    c.set(whole);
    // Without a cut the next checks would prove nothing, since the painted text and the whole text
    // would be the same.
    ASSERT_TRUE(c.cut());
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(c.widget);
    EXPECT_EQ(face->role(), QAccessible::StaticText);
    EXPECT_EQ(face->text(QAccessible::Name), whole);
    EXPECT_TRUE(events.sent(c.widget, QAccessible::NameChanged));
  }
}

TEST(AppAccessibility, ACardsHeaderReadsOpenOrClosedAndItsPressOpensAndClosesTheCard) {
  ColumnWindow window;
  auto* card =
      window.add(new ExpandableCard({.title = u"Regras CFOP"_s, .subtitle = u"2 regras"_s}));
  window.show();
  // Asked of the header and not of the card: the header is what a reader presses, and it takes its
  // name from the title alone, without the subtitle.
  QAccessibleInterface* header = QAccessible::queryAccessibleInterface(&card->header());
  EXPECT_EQ(header->role(), QAccessible::Button);
  EXPECT_EQ(header->text(QAccessible::Name), u"Regras CFOP"_s);
  // The list is compared whole: an action added, dropped or moved fails here.
  EXPECT_EQ(header->actionInterface()->actionNames(),
            (QStringList{QAccessibleActionInterface::pressAction(),
                         QAccessibleActionInterface::setFocusAction()}));
  // The card starts closed, so the first press must open it and the second close it. It reads as
  // expandable both times, while `expanded` follows the card; the same interface is read
  // throughout, so its state has to be live.
  for (const bool open : {true, false}) {
    header->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(card->expanded(), open);
    EXPECT_TRUE(header->state().expandable);
    EXPECT_EQ(header->state().expanded, open);
  }
}
