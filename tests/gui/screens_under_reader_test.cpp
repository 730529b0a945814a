#include <gtest/gtest.h>
#include <QAccessible>
#include <QListView>
#include <QPointer>
#include <QTest>
#include <functional>

#include "app/features/branches/view/branches_view.h"
#include "app/features/dashboard/view/dashboard_view.h"
#include "app/features/events/model/events_model.h"
#include "app/features/events/view/events_view.h"
#include "app/features/fiscal_documents/model/fiscal_documents_model.h"
#include "app/features/fiscal_documents/view/fiscal_documents_view.h"
#include "app/features/fiscal_entry/model/fiscal_entry_model.h"
#include "app/features/fiscal_entry/model/fiscal_entry_queue_rows.h"
#include "app/features/fiscal_entry/model/fiscal_entry_tile.h"
#include "app/features/fiscal_entry/view/fiscal_entry_documents_card.h"
#include "app/features/fiscal_entry/view/fiscal_entry_donut_summary.h"
#include "app/features/fiscal_entry/view/fiscal_entry_rules_card.h"
#include "app/features/fiscal_entry/view/fiscal_entry_view.h"
#include "app/features/fiscal_entry/view/product_link_dialog.h"
#include "app/features/fiscal_entry/view/supplier_fraction_dialog.h"
#include "app/features/pricing/model/pricing_model.h"
#include "app/features/pricing/view/pricing_view.h"
#include "app/features/products/model/products_model.h"
#include "app/features/products/view/product_condition_tabs.h"
#include "app/features/products/view/product_history_dialog.h"
#include "app/features/products/view/products_view.h"
#include "app/features/settings/view/settings_tabs.h"
#include "app/features/settings/view/settings_view.h"
#include "app/features/sped/model/sped_model.h"
#include "app/features/sped/model/sped_records_preview_model.h"
#include "app/features/sped/view/sped_block_index.h"
#include "app/features/sped/view/sped_records_preview_view.h"
#include "app/features/sped/view/sped_view.h"
#include "app/features/sped/view/sped_workspace.h"
#include "app/platform/gui/window_ui.h"
#include "app/widgets/expandable_card.h"
#include "gallery/src/overlay/modal_host.h"
#include "gallery/src/selection/delmora_selection.h"
#include "gallery/src/selection/dropdown_parts.h"
#include "gallery/tests/recorded_accessible_events.h"
#include "tests/gui/field_names.h"
#include "tests/gui/screen_reader.h"
#include "tests/gui/shell_fixture.h"
#include "tests/gui/shown_texts.h"

// The shell's screens while a screen reader reads the window: resizes across the shell's densities
// and reloads of what the screens list leave the app running and the tree readable.

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// The shell with a screen reader on: Qt's accessibility is active, so the widgets announce their
// changes and keep their interfaces as they would for a reader on the bus.
class ShellUnderReaderTest : public ShellTest {
 protected:
  ~ShellUnderReaderTest() override { window.reset(); }

  // A validated ERP with the scenarios loaded on top and then what `arrange` adds, the window open
  // at 1600x900 on `view`.
  void openOn(MonitorView view, const QStringList& scenarios,
              const std::function<void(TestApp&)>& arrange = {}) {
    ASSERT_TRUE(QAccessible::isActive());
    app.monitor.loadScenario(u"validated_three_branches"_s);
    for (const QString& scenario : scenarios) app.monitor.loadScenario(scenario);
    if (arrange) arrange(app);
    app.preferences.values.insert(u"settings_dismissed"_s, true);
    storeLogin();
    open({1600, 900});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    state->navigation().selectView(view);
  }

  ScreenReaderOn reader;
};

Json operationRule(int id, const char* branch, const char* mainCfop, const char* entryCfop,
                   int operation, int code, const char* description) {
  return Json{{"id", id},
              {"branchId", branch},
              {"mainCfop", mainCfop},
              {"entryCfop", entryCfop},
              {"trelmoOperationId", operation},
              {"trelmoOperationCode", code},
              {"operationDescription", description},
              {"taxRuleMode", "xml"},
              {"productRuleSupplierDocuments", ""},
              {"enabled", true}};
}

}  // namespace

// The window grows while the fiscal entry screen shows its queue, its two rules' chips and the
// legend of its summary, after a launch was asked for and cancelled through the reader: the shell's
// new theme walk reaches every widget, and the summary's legend with it.
TEST_F(ShellUnderReaderTest, TheFiscalEntryScreenOutlivesAResizeAfterACancelledLaunch) {
  WindowUi windowUi(app.durations);
  AppContext withDialogs = app.contextWith(windowUi);
  context = &withDialogs;
  openOn(MonitorView::FiscalEntry, {u"fiscal_entry_500"_s}, [](TestApp& app) {
    app.monitor.setFiscalEntryRules(Json::array(
        {operationRule(1, "1", "5405", "1403", 12, 1403, "Compra para comercializacao ST"),
         operationRule(2, "1", "5102", "1102", 14, 1102, "Compra para comercializacao")}));
  });
  windowUi.attach(*window);
  auto* view = bodyAs<FiscalEntryView>();
  ASSERT_NE(view, nullptr);
  // The launch of a ready invoice, pressed on its painted button as a reader presses it: the
  // first invoice offering one once the screen shows its queue, with the rules' two chips.
  const FiscalEntryQueueRows& queue = view->documentsCard().queue();
  const auto readyRow = [&] {
    for (int row = 0; row < queue.rowCount(); ++row)
      for (const TileButton& button : queue.tile(row).buttons)
        if (button.action == TileAction::Launch) return row;
    return -1;
  };
  int ready = -1;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        ready = readyRow();
        return ready >= 0 && !view->model().loading() && !view->model().rulesLoading() &&
               view->rulesCard().chips().size() == 2;
      },
      10000));
  QListView& list = view->documentsCard().list();
  list.scrollTo(list.model()->index(ready, 0), QAbstractItemView::PositionAtTop);
  QAccessibleInterface* queueFace = QAccessible::queryAccessibleInterface(&list);
  ASSERT_NE(queueFace, nullptr);
  const QString launchName = tileActionLabel(TileAction::Launch, false);
  QAccessibleInterface* launch = nullptr;
  // A tile is an item of the queue's list; its painted buttons are the item's children.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        launch = findAccessible(queueFace, [&](QAccessibleInterface* face) {
          return face->role() == QAccessible::Button &&
                 face->text(QAccessible::Name).startsWith(launchName);
        });
        return launch != nullptr;
      },
      5000));
  ASSERT_NE(launch->actionInterface(), nullptr);
  launch->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  delmora::ModalHost& modals = delmora::ModalHost::of(window.get());
  ASSERT_TRUE(QTest::qWaitFor([&] { return modals.current() != nullptr; }, 5000));
  auto* cancel = modals.current()->findChild<QWidget*>(u"dialogCancel"_s);
  ASSERT_NE(cancel, nullptr);
  QAccessibleInterface* cancelFace = QAccessible::queryAccessibleInterface(cancel);
  ASSERT_NE(cancelFace, nullptr);
  ASSERT_NE(cancelFace->actionInterface(), nullptr);
  cancelFace->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  ASSERT_TRUE(QTest::qWaitFor([&] { return modals.current() == nullptr; }, 5000));
  // Cancelled: nothing was launched.
  const QByteArray launchPath = "/api/monitor/fiscal-entry/documents/" +
                                QByteArray::number(queue.document(ready).id) + "/launch";
  EXPECT_TRUE(app.monitor.requests("POST", launchPath).isEmpty());

  const qsizetype legendBefore = view->summary().legend().size();
  EXPECT_TRUE(readAccessibleTree(*window).invalid.isEmpty());
  resize({1700, 1000});
  QCoreApplication::processEvents();

  ASSERT_EQ(home->bodyHost().body(), view);
  ASSERT_EQ(view->summary().legend().size(), legendBefore);
  const AccessibleTreeRead after = readAccessibleTree(*window);
  EXPECT_TRUE(after.invalid.isEmpty()) << after.invalid.join(u", "_s).toStdString();
  for (const FiscalEntryDonutLegendItem* item : view->summary().legend())
    EXPECT_TRUE(after.names.contains(item->text())) << item->text().toStdString();
}

namespace {

constexpr char kPendingCfop[] = "/api/monitor/fiscal-rules/pending-cfop";
constexpr char kBranchDiagnostics[] = "/api/monitor/diagnostics/branches";

Json pendingCfopRules() {
  return Json::parse(R"([
      {"branchId": "1", "branchName": "", "operation": "V", "csts": ["060", "070"],
       "products": 3, "returns": 5, "reason": "sem regra", "sampleProducts": ["Arroz 5kg"]},
      {"branchId": "2", "branchName": "Norte", "operation": "C", "csts": [], "products": 1}])");
}

Json branchDiagnostics() {
  return Json::parse(R"([{"branchId": "1", "status": "healthy"}, {"branchId": "2"}])");
}

template <class View>
View* as(QWidget* body) {
  return dynamic_cast<View*>(body);
}

// Waits for `task` and drops what it answers: the reloads answer different things.
template <class T>
QCoro::Task<> finished(QCoro::Task<T> task) {
  co_await std::move(task);
}

// One screen of the table: what it is shown with, when its own loads are done, and the reload of
// what it lists.
// A dialog of a screen, or a row of them one leading to the next: how it is opened, a text each
// shows once it stands, and the button pressed on each to reach the next.
struct ReadDialog {
  const char* name;
  std::function<QCoro::Task<>(QWidget* body, AppContext& context)> open;
  QStringList shows;
  QStringList next = {};
};

struct ReadScreen {
  const char* name;
  MonitorView view;
  QStringList scenarios;
  std::function<void(TestApp&)> arrange;
  std::function<bool(QWidget* body, const IntegrationMonitorState&)> settled;
  std::function<QCoro::Task<>(QWidget* body, IntegrationMonitorState&)> reload;
  QList<ReadDialog> dialogs = {};
};

// Presses the button named `name` under `root` through its accessible action, as a reader does;
// false when there is none.
bool pressNamed(QWidget& root, const QString& name) {
  QAccessibleInterface* button =
      findAccessible(QAccessible::queryAccessibleInterface(&root), [&](QAccessibleInterface* face) {
        return face->role() == QAccessible::Button && face->text(QAccessible::Name) == name;
      });
  if (!button || !button->actionInterface()) return false;
  button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  return true;
}

// A dialog a press of the button named `name` on the screen opens.
std::function<QCoro::Task<>(QWidget*, AppContext&)> openedByPressing(QString name) {
  return [name](QWidget* body, AppContext&) -> QCoro::Task<> {
    EXPECT_TRUE(pressNamed(*body, name)) << name.toStdString();
    co_return;
  };
}

FiscalDocumentItem firstDocument(QWidget* body) {
  return as<FiscalDocumentsView>(body)->model().overview()->documents.first();
}

// The first invoice of the fiscal entry queue.
FiscalEntryDocument firstInvoice(QWidget* body) {
  return as<FiscalEntryView>(body)->documentsCard().queue().document(0);
}

// A case is listed by its screen's name.
void PrintTo(const ReadScreen& screen, std::ostream* out) {
  *out << screen.name;
}

Json spedBlocks() {
  return Json::array(
      {{{"code", "0"}, {"name", "Abertura"}, {"records", FakeSpedService::sampleRecords(4)}},
       {{"code", "C"},
        {"name", "Documentos fiscais"},
        {"records", FakeSpedService::sampleRecords(6)},
        {"critiques",
         {{{"id", "c1"}, {"severity", "error"}, {"message", "Campo NUM_DOC vazio"}},
          {{"id", "c2"}, {"severity", "warning"}, {"message", "Item sem NCM informado."}}}}}});
}

// Settled once the screen's model loads nothing.
template <class View>
bool idle(QWidget* body, const IntegrationMonitorState&) {
  auto* view = as<View>(body);
  return view && !view->model().loading();
}

bool spedSettled(QWidget* body, const IntegrationMonitorState&) {
  auto* view = as<SpedView>(body);
  return view && !view->model().loading() &&
         (!view->workspace().preview() || !view->workspace().preview()->model().loading());
}

QCoro::Task<> reloadSped(QWidget* body, IntegrationMonitorState&) {
  return as<SpedView>(body)->model().load();
}

const ReadScreen kScreens[] = {
    {"Products",
     MonitorView::Products,
     {u"products_120"_s},
     {},
     [](QWidget* body, const IntegrationMonitorState&) {
       auto* view = as<ProductsView>(body);
       return view && !view->model().loadingProducts() && !view->model().loadingTaxDashboard();
     },
     [](QWidget* body, IntegrationMonitorState&) {
       return as<ProductsView>(body)->model().refreshData();
     },
     {{"history",
       [](QWidget* body, AppContext& context) {
         ProductsModel& model = as<ProductsView>(body)->model();
         return showProductHistory(body, context, model.products().first(),
                                   model.filters().activityPeriodFilter, body->window()->size());
       },
       {u"Fechar"_s}}}},
    {"Pricing",
     MonitorView::Pricing,
     {u"pricing_three_statuses"_s},
     {},
     idle<PricingView>,
     [](QWidget* body, IntegrationMonitorState&) {
       return finished(as<PricingView>(body)->model().loadItems());
     }},
    {"FiscalDocuments",
     MonitorView::FiscalDocuments,
     {u"documents_200_rows"_s},
     {},
     idle<FiscalDocumentsView>,
     [](QWidget* body, IntegrationMonitorState&) {
       return as<FiscalDocumentsView>(body)->model().loadOverview();
     },
     {{"details",
       [](QWidget* body, AppContext&) {
         return as<FiscalDocumentsView>(body)->model().viewDocumentDetails(firstDocument(body));
       },
       {u"Valor total"_s}},
      {"branches", openedByPressing(u"Filiais monitoradas"_s), {u"Filiais monitoradas"_s}},
      {"manifestation and its justification",
       [](QWidget* body, AppContext&) {
         return as<FiscalDocumentsView>(body)->model().manifestDocument(firstDocument(body),
                                                                        u"210240"_s);
       },
       {u"Confirmar manifestacao"_s, u"Justificativa"_s},
       {u"Enviar"_s}}}},
    {"FiscalEntry",
     MonitorView::FiscalEntry,
     {u"fiscal_entry_500"_s},
     {},
     [](QWidget* body, const IntegrationMonitorState&) {
       auto* view = as<FiscalEntryView>(body);
       return view && !view->model().loading() && !view->model().rulesLoading();
     },
     [](QWidget* body, IntegrationMonitorState&) {
       return finished(as<FiscalEntryView>(body)->model().loadData());
     },
     {{"help", openedByPressing(u"Ajuda"_s), {u"Para que serve esta tela"_s}},
      {"fraction",
       [](QWidget* body, AppContext& context) {
         return finished(showSupplierFractionDialog(body, context, firstInvoice(body)));
       },
       {u"Produto do fornecedor"_s}},
      {"product link",
       [](QWidget* body, AppContext& context) {
         return finished(showProductLinkDialog(body, context, firstInvoice(body)));
       },
       {u"Buscar produto existente no Trelmo"_s}}}},
    {"Settings",
     MonitorView::Settings,
     {},
     [](TestApp& app) {
       app.monitor.route("GET", kPendingCfop, FakeHttpService::json(200, pendingCfopRules()));
     },
     [](QWidget* body, const IntegrationMonitorState& state) {
       return as<SettingsView>(body) && !state.cfopRules().loadingCfopPendingRules();
     },
     [](QWidget*, IntegrationMonitorState& state) { return state.cfopRules().load(); }},
    {"SpedIcmsIpi",
     MonitorView::SpedIcmsIpi,
     {},
     [](TestApp& app) { app.sped.setBlocks(u"icms-ipi"_s, spedBlocks()); },
     spedSettled,
     reloadSped},
    {"SpedContribuicoes",
     MonitorView::SpedContribuicoes,
     {},
     [](TestApp& app) { app.sped.setBlocks(u"contribuicoes"_s, spedBlocks()); },
     spedSettled,
     reloadSped},
    {"Dashboard",
     MonitorView::Dashboard,
     {u"three_branches_running"_s},
     [](TestApp& app) {
       app.monitor.route("GET", kBranchDiagnostics,
                         FakeHttpService::json(200, branchDiagnostics()));
     },
     [](QWidget* body, const IntegrationMonitorState&) {
       return as<DashboardView>(body) != nullptr;
     },
     [](QWidget*, IntegrationMonitorState& state) {
       return state.branchDirectory().loadBranchDiagnostics();
     }},
    {"Events",
     MonitorView::Events,
     {u"events_80"_s},
     {},
     idle<EventsView>,
     [](QWidget* body, IntegrationMonitorState&) {
       return as<EventsView>(body)->model().loadEventsData();
     }},
    {"Branches",
     MonitorView::Branches,
     {u"three_branches_running"_s},
     {},
     [](QWidget* body, const IntegrationMonitorState& state) {
       return as<BranchesView>(body) && !state.branchDirectory().refreshingBranches();
     },
     [](QWidget*, IntegrationMonitorState& state) { return finished(state.refreshMonitorData()); }},
};

}  // namespace

class ScreenUnderReaderTest : public ShellUnderReaderTest,
                              public testing::WithParamInterface<ReadScreen> {
 protected:
  // The case's screen shown with its data once its own loads are done; none if it never is.
  QWidget* openSettled() {
    const ReadScreen& screen = GetParam();
    openOn(screen.view, screen.scenarios, screen.arrange);
    QWidget* body = nullptr;
    const bool settled = QTest::qWaitFor(
        [&] {
          body = home->bodyHost().body();
          return body && screen.settled(body, *state);
        },
        10000);
    return settled ? body : nullptr;
  }
};

// Each screen shown with data under a reader, through the shell's densities (dense, small, then
// wider than it opened), its list reloaded at each while the reader reads the whole window at every
// turn: the app keeps running, every node read is alive, and the screen is the one built for the
// visit.
TEST_P(ScreenUnderReaderTest, ResizedAndReloadedWhileReadTheScreenKeepsRunning) {
  const ReadScreen& screen = GetParam();
  QWidget* body = openSettled();
  ASSERT_NE(body, nullptr);
  const QPointer<QWidget> built(body);
  const struct {
    const char* name;
    QSize size;
    ShellKind kind;
    bool dense;
  } steps[] = {{"dense", {1200, 700}, ShellKind::Desktop, true},
               {"small", {800, 600}, ShellKind::Compact, true},
               {"wide", {1700, 1000}, ShellKind::Desktop, false}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    resize(step.size);
    ASSERT_EQ(home->shellKind(), step.kind);
    ASSERT_EQ(home->dense(), step.dense);
    QStringList invalid = readAccessibleTree(*window).invalid;
    QCoro::Task<> reload = screen.reload(body, *state);
    // Read at once, with the reply still on its way, then at every turn until it is shown. A
    // whole read of the fiscal entry's 500 tiles takes seconds on two busy cores, so the reload
    // is given minutes.
    invalid += readAccessibleTree(*window).invalid;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          invalid += readAccessibleTree(*window).invalid;
          return reload.isReady() && screen.settled(body, *state);
        },
        180000));
    QCoreApplication::processEvents();
    const AccessibleTreeRead after = readAccessibleTree(*window);
    invalid += after.invalid;
    EXPECT_TRUE(invalid.isEmpty()) << invalid.join(u", "_s).toStdString();
    EXPECT_FALSE(after.names.isEmpty());
    ASSERT_EQ(home->bodyHost().body(), built.data());
  }
}

INSTANTIATE_TEST_SUITE_P(TheShellsScreens, ScreenUnderReaderTest, testing::ValuesIn(kScreens),
                         [](const testing::TestParamInfo<ReadScreen>& info) {
                           return std::string(info.param.name);
                         });

namespace {

// The first of `Control` shown and taking input under `root` that `pick` accepts.
template <class Control>
Control* firstShown(const QWidget& root, const std::function<bool(Control&)>& pick = {}) {
  for (Control* control : root.findChildren<Control*>())
    if (control->isVisibleTo(root.window()) && control->isEnabled() && (!pick || pick(*control)))
      return control;
  return nullptr;
}

// Presses `widget` through its accessible actions, each of them in turn, as a reader does.
QStringList pressAsAReader(QWidget& widget) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&widget);
  QAccessibleActionInterface* actions = face ? face->actionInterface() : nullptr;
  if (!actions) return {};
  const QStringList names = actions->actionNames();
  for (const QString& name : names) actions->doAction(name);
  return names;
}

// A kind of control and what a click on it does, checked after a reader's press: whatever the
// screen, the press does that and the control offers no action a click does not do but the
// focus a click gives it.
struct PressedKind {
  const char* kind;
  // The control to press, none when the screen has none; `check` then holds after the press.
  std::function<QWidget*(const QWidget& body, std::function<bool()>& check)> press;
};

// A tab or tile of `Choice` not chosen yet, chosen once pressed.
template <class Choice>
QWidget* firstUnselected(const QWidget& body, std::function<bool()>& check) {
  auto* choice = firstShown<Choice>(body, [](Choice& c) { return !c.selected(); });
  if (choice)
    check = [choice] {
      return choice->selected() && QAccessible::queryAccessibleInterface(choice)->state().selected;
    };
  return choice;
}

const PressedKind kPressedKinds[] = {
    {"a card's header opens or closes the card",
     [](const QWidget& body, std::function<bool()>& check) -> QWidget* {
       auto* header = firstShown<ExpandableCardHeader>(body);
       if (!header) return nullptr;
       const bool open = header->isChecked();
       check = [header, open] { return header->isChecked() != open; };
       return header;
     }},
    {"a settings tab is chosen", firstUnselected<SettingsTabButton>},
    {"a product condition tab is chosen", firstUnselected<ProductConditionTabButton>},
    {"a SPED block is chosen", firstUnselected<SpedBlockIndexTile>},
    {"a drop-down opens its list",
     [](const QWidget& body, std::function<bool()>& check) -> QWidget* {
       auto* dropdown = firstShown<delmora::DDropdown>(
           body, [](delmora::DDropdown& d) { return d.fieldEnabled() && !d.isOpen(); });
       if (!dropdown) return nullptr;
       check = [dropdown] { return dropdown->isOpen(); };
       return dropdown->field();
     }},
};

// The tabs under `root` that a reader would not hear as page tabs of a page-tab list.
QStringList notPageTabs(const QWidget& root) {
  QStringList wrong;
  QList<QWidget*> tabs;
  for (auto* tab : root.findChildren<SettingsTabButton*>()) tabs << tab;
  for (auto* tab : root.findChildren<ProductConditionTabButton*>()) tabs << tab;
  for (QWidget* tab : tabs) {
    if (!tab->isVisibleTo(root.window())) continue;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(tab);
    QAccessibleInterface* list = face->parent();
    while (list && list->role() != QAccessible::PageTabList && list->object() == nullptr)
      list = list->parent();
    if (face->role() != QAccessible::PageTab || !list || list->role() != QAccessible::PageTabList)
      wrong << face->text(QAccessible::Name);
  }
  return wrong;
}

// The shown fields under `root` a reader finds without a name.
QStringList unnamedFields(const QWidget& root) {
  QStringList unnamed;
  for (QWidget* widget : root.findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(root.window())) continue;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    if (!face) continue;
    const QAccessible::Role role = face->role();
    if ((role == QAccessible::EditableText || role == QAccessible::ComboBox) &&
        face->text(QAccessible::Name).trimmed().isEmpty())
      unnamed << QString::fromLatin1(widget->metaObject()->className()) + u" '"_s +
                     widget->objectName() + u'\'';
  }
  return unnamed;
}

}  // namespace

// Each screen shown with its data, read as a whole by a reader: every text a person sees there is
// the name, value, description or text of a node; every field is named, by the label shown with
// it where it has one; its tabs are page tabs; and a press through the accessible actions of a
// control of each kind shown does what a click does, with no action that does anything else.
TEST_P(ScreenUnderReaderTest, EveryShownTextFieldTabAndControlIsThereForAReader) {
  // The window's own dialogs, toasts and messages, as the app shows them.
  WindowUi windowUi(app.durations);
  AppContext withDialogs = app.contextWith(windowUi);
  context = &withDialogs;
  QWidget* body = openSettled();
  ASSERT_NE(body, nullptr);
  windowUi.attach(*window);
  // All that `read` shows read, then a control of each kind under `root` pressed.
  const auto readAndPress = [&](QWidget& read, QWidget& root) {
    QCoreApplication::processEvents();
    const QStringList missing =
        unread(shownTexts(read), readTexts(QAccessible::queryAccessibleInterface(&read)));
    EXPECT_TRUE(missing.isEmpty()) << "unread: " << missing.join(u" | "_s).toStdString();
    const QStringList unnamed = unnamedFields(read);
    EXPECT_TRUE(unnamed.isEmpty()) << "unnamed: " << unnamed.join(u" | "_s).toStdString();
    const QStringList wrongNames = misnamed(shownLabelsAndReadNames(read));
    EXPECT_TRUE(wrongNames.isEmpty()) << wrongNames.join(u" | "_s).toStdString();
    const QStringList tabs = notPageTabs(read);
    EXPECT_TRUE(tabs.isEmpty()) << "not page tabs: " << tabs.join(u" | "_s).toStdString();
    for (const PressedKind& kind : kPressedKinds) {
      SCOPED_TRACE(kind.kind);
      std::function<bool()> check;
      QWidget* control = kind.press(root, check);
      if (!control) continue;
      const QStringList actions = pressAsAReader(*control);
      EXPECT_EQ(actions, (QStringList{QAccessibleActionInterface::pressAction(),
                                      QAccessibleActionInterface::setFocusAction()}))
          << actions.join(u", "_s).toStdString();
      EXPECT_TRUE(QTest::qWaitFor(check, 5000));
      if (auto* dropdown = qobject_cast<delmora::DDropdown*>(control->parentWidget()))
        dropdown->closePanel(true);
    }
  };
  readAndPress(*window, *body);
  // The settings show their four tabs once unlocked by the version's taps.
  if (auto* settings = as<SettingsView>(body)) {
    SCOPED_TRACE("unlocked");
    for (int tap = 0; tap < 7; ++tap) state->navigation().handleVersionTap();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return settings->tabs().visibleButtons().size() == 4; }, 5000));
    readAndPress(*window, *body);
  }
  delmora::ModalHost& modals = delmora::ModalHost::of(window.get());
  for (const ReadDialog& dialog : GetParam().dialogs) {
    SCOPED_TRACE(dialog.name);
    QCoro::Task<> closed = dialog.open(body, *context);
    for (int step = 0; step < dialog.shows.size(); ++step) {
      SCOPED_TRACE(dialog.shows[step].toStdString());
      ASSERT_TRUE(QTest::qWaitFor(
          [&] {
            return modals.current() && shownTexts(*modals.current()).contains(dialog.shows[step]);
          },
          10000));
      readAndPress(*modals.current(), *modals.current());
      if (step < dialog.next.size()) {
        ASSERT_TRUE(pressNamed(*modals.current(), dialog.next[step]));
      }
    }
    modals.current()->dismiss();
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed.isReady(); }, 10000));
  }
}
