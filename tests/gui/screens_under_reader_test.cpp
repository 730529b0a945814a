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
#include "app/features/fiscal_entry/model/fiscal_entry_queue_model.h"
#include "app/features/fiscal_entry/model/fiscal_entry_tile.h"
#include "app/features/fiscal_entry/view/fiscal_entry_documents_card.h"
#include "app/features/fiscal_entry/view/fiscal_entry_donut_summary.h"
#include "app/features/fiscal_entry/view/fiscal_entry_rules_card.h"
#include "app/features/fiscal_entry/view/fiscal_entry_view.h"
#include "app/features/pricing/model/pricing_model.h"
#include "app/features/pricing/view/pricing_view.h"
#include "app/features/products/model/products_model.h"
#include "app/features/products/view/products_view.h"
#include "app/features/settings/view/settings_view.h"
#include "app/features/sped/model/sped_model.h"
#include "app/features/sped/model/sped_records_preview_model.h"
#include "app/features/sped/view/sped_records_preview_view.h"
#include "app/features/sped/view/sped_view.h"
#include "app/features/sped/view/sped_workspace.h"
#include "app/platform/gui/window_ui.h"
#include "gallery/src/overlay/modal_host.h"
#include "gallery/tests/recorded_accessible_events.h"
#include "tests/gui/screen_reader.h"
#include "tests/gui/shell_fixture.h"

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
  const FiscalEntryQueueModel& queue = view->documentsCard().queue();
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
struct ReadScreen {
  const char* name;
  MonitorView view;
  QStringList scenarios;
  std::function<void(TestApp&)> arrange;
  std::function<bool(QWidget* body, const IntegrationMonitorState&)> settled;
  std::function<QCoro::Task<>(QWidget* body, IntegrationMonitorState&)> reload;
};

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
     }},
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
     }},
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
     }},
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
                              public testing::WithParamInterface<ReadScreen> {};

// Each screen shown with data under a reader, through the shell's densities (dense, small, then
// wider than it opened), its list reloaded at each while the reader reads the whole window at every
// turn: the app keeps running, every node read is alive, and the screen is the one built for the
// visit.
TEST_P(ScreenUnderReaderTest, ResizedAndReloadedWhileReadTheScreenKeepsRunning) {
  const ReadScreen& screen = GetParam();
  openOn(screen.view, screen.scenarios, screen.arrange);
  QWidget* body = nullptr;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        body = home->bodyHost().body();
        return body && screen.settled(body, *state);
      },
      10000));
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
