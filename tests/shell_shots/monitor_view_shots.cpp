/*
 * Builds the dashboard and branches pictures and appends them to the list that the main program
 * draws. Each entry pairs a function that fills the fake backend before the state starts with one
 * that runs on the shown window, and sometimes a condition to wait for in between. The
 * preparations build on one another: a scenario and a stored login come first, then the replies
 * that a picture needs to differ. Since every picture gets a fresh TestApp, in light and again in
 * dark, nothing a preparation sets reaches the next picture.
 */
#include "tests/shell_shots/monitor_view_shots.h"

#include <QAbstractScrollArea>
#include <QCoroTask>
#include <QScrollBar>
#include <QTest>

#include "app/features/dashboard/view/dashboard_view.h"

#include "app/shell/monitor_home.h"
#include "app/state/activity/brivex_activity.h"
#include "app/state/branches/branch_directory.h"
#include "app/state/integration_monitor_state.h"
#include "app/state/navigation/navigation.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// No branch read yet, the settings once closed: the screens stand on their own.
void noBranches(TestApp& app) {
  // Unlike the other preparations this one stores no login, so the dismissed flag that storeLogin
  // would have set is set by hand.
  app.monitor.loadScenario(u"fresh_install"_s);
  app.preferences.values.insert(u"settings_dismissed"_s, true);
}

// The base of the healthy and attention pictures, which call it first and then put their own
// replies over the scenario; also used alone for the branches screen.
void threeShotBranches(TestApp& app) {
  app.monitor.loadScenario(u"validated_three_branches"_s);
  storeLogin(app);
}

// Settings, branch list and diagnostics are set together so that they agree: the third branch has
// the same key alias and is enabled in both the settings and the list.
void healthyBranches(TestApp& app) {
  threeShotBranches(app);
  // The saved settings give the third branch its key and turn its monitoring on.
  Json settings = app.monitor.settings();
  // This edits a local copy, which reaches the fake only through setSettings below.
  for (Json& branch : settings["branches"]) {
    // Ids are compared as strings; a numeric 3 in the settings would not match and the branch
    // would be left as it was.
    if (branch["branchId"] != "3") continue;
    branch["tokenAlias"] = "chave-litoral";
    branch["enabled"] = true;
  }
  app.monitor.setSettings(std::move(settings));
  app.monitor.setBranches(Json::parse(R"([
      {"id": "1", "name": "Matriz Centro", "legalName": "Delmora Comercio de Alimentos Ltda",
       "tradeName": "Delmora Centro", "cnpj": "12345678000195", "city": "Sao Paulo", "uf": "SP",
       "tokenAlias": "chave-centro", "enabled": true, "health": "healthy",
       "lastSync": "2025-03-05T14:02:00-03:00", "pendingDocuments": 4, "pendingDivergences": 1},
      {"id": "2", "name": "Filial Norte", "legalName": "Delmora Comercio de Alimentos Ltda",
       "tradeName": "Delmora Norte", "cnpj": "12345678000276", "city": "Campinas", "uf": "SP",
       "tokenAlias": "chave-norte", "enabled": true, "health": "healthy",
       "lastSync": "2025-03-05T13:58:00-03:00", "pendingDocuments": 7, "pendingDivergences": 2},
      {"id": "3", "name": "Filial Litoral", "legalName": "Delmora Litoral Supermercados Ltda",
       "tradeName": "Delmora Litoral", "cnpj": "98765432000110", "city": "Santos", "uf": "SP",
       "tokenAlias": "chave-litoral", "enabled": true, "health": "healthy",
       "lastSync": "2025-03-05T13:40:00-03:00", "pendingDocuments": 0, "pendingDivergences": 0}
  ])"));
  // The second branch has no lastFiscalEntryAt, so a missing date occurs among healthy branches
  // too.
  app.monitor.route("GET", "/api/monitor/diagnostics/branches",
                    FakeHttpService::json(200, Json::parse(R"([
      {"branchId": "1", "branchName": "Delmora Centro", "status": "healthy",
       "summary": "Produtos, precos e entradas enviados no horario.",
       "lastSped0200At": "2025-03-05T08:00:00-03:00", "lastPricingAt": "2025-03-05T13:30:00-03:00",
       "lastFiscalEntryAt": "2025-03-05T13:55:00-03:00", "lastReturnCheckAt": "2025-03-05T14:00:00-03:00"},
      {"branchId": "2", "branchName": "Delmora Norte", "status": "healthy",
       "summary": "Tudo em dia.", "lastSped0200At": "2025-03-05T08:00:00-03:00",
       "lastPricingAt": "2025-03-05T13:31:00-03:00", "lastReturnCheckAt": "2025-03-05T14:00:00-03:00"},
      {"branchId": "3", "branchName": "Delmora Litoral", "status": "healthy",
       "summary": "Tudo em dia.", "lastSped0200At": "2025-03-05T08:01:00-03:00",
       "lastPricingAt": "2025-03-05T13:32:00-03:00", "lastFiscalEntryAt": "2025-03-04T18:00:00-03:00",
       "lastReturnCheckAt": "2025-03-05T14:00:00-03:00"}])")));
}

// 15 diagnostics in every status, some long, some with issues and dates missing.
Json fifteenDiagnostics() {
  // One name for each turn of the loop below, so the array and its bound of 15 must change
  // together. The fifth is long and the sixth is empty, to show both extremes.
  const char* names[] = {"Delmora Centro",
                         "Delmora Norte",
                         "Delmora Litoral",
                         "Delmora Vila Nova",
                         "Delmora Jardim das Flores e Parque Industrial",
                         "",
                         "Delmora Sul",
                         "Delmora Leste",
                         "Delmora Oeste",
                         "Delmora Serra",
                         "Delmora Praia",
                         "Delmora Rodovia",
                         "Delmora Estacao",
                         "Delmora Porto",
                         "Delmora Campo"};
  // Taken in turn by i % 3, which gives five branches of each status. The summaries and issues
  // below use the same remainder, so reordering this array would part the texts from their
  // statuses.
  const char* statuses[] = {"healthy", "attention", "stopped"};
  Json list = Json::array();
  for (int i = 0; i < 15; ++i) {
    Json d{
        {"branchId", std::to_string(i + 1)}, {"branchName", names[i]}, {"status", statuses[i % 3]}};
    d["summary"] = i % 3 == 0 ? "Produtos, precos e entradas enviados no horario."
                   : i % 3 == 1
                       ? "Envio de precos atrasado e respostas da Brivex sem leitura ha mais de um "
                         "dia; confira a chave e o horario do envio automatico desta filial."
                       : "Filial sem comunicacao com o Trelmo.";
    // The dates drop out at different steps so that the gaps combine. For i = 11 (branch 12) the
    // remainder by 3 is 2, i is odd and the remainder by 4 is 3, so only lastReturnCheckAt is
    // left; for i = 0 all four are present.
    if (i % 3 != 2) d["lastSped0200At"] = "2025-03-05T08:00:00-03:00";
    if (i % 2 == 0) d["lastPricingAt"] = "2025-03-05T13:30:00-03:00";
    if (i % 4 != 3) d["lastFiscalEntryAt"] = "2025-03-04T18:00:00-03:00";
    d["lastReturnCheckAt"] = "2025-03-05T14:00:00-03:00";
    // Attention branches carry three issues and stopped ones a single issue, while healthy ones
    // have no issues key at all.
    if (i % 3 == 1)
      d["issues"] = {"Precos sem envio desde ontem", "Respostas da Brivex pendentes de leitura",
                     "Terceiro aviso que nao aparece"};
    if (i % 3 == 2) d["issues"] = {"Trelmo sem resposta"};
    list.push_back(std::move(d));
  }
  return list;
}

// The lock's times are chosen around the clock that the main program freezes at 14:07:00: the last
// heartbeat is 20 seconds old and the lock has 2 minutes 5 seconds left. Moving that clock means
// moving these too, or the lock would read as expired or not yet begun.
void attentionWithLock(TestApp& app) {
  threeShotBranches(app);
  app.monitor.route("GET", "/api/monitor/diagnostics/brivex-lock",
                    FakeHttpService::json(200, {{"isActive", true},
                                                {"ownerName", "PDV-CAIXA-02"},
                                                {"lockedUntil", "2025-03-05T14:09:05-03:00"},
                                                {"heartbeatAt", "2025-03-05T14:06:40-03:00"},
                                                {"message", "Envio de precos em andamento"}}));
  app.monitor.route("GET", "/api/monitor/diagnostics/branches",
                    FakeHttpService::json(200, fifteenDiagnostics()));
}

// A company of 300 branches, with the 15 diagnostics above.
void threeHundredBranches(TestApp& app) {
  app.monitor.loadScenario(u"branches_300"_s);
  storeLogin(app);
  app.monitor.route("GET", "/api/monitor/diagnostics/branches",
                    FakeHttpService::json(200, fifteenDiagnostics()));
}

// The diagnostics are read as the monitor refresh reads them, then the view is chosen.
std::function<void(IntegrationMonitorState&, MonitorHome&)> show(MonitorView view,
                                                                 bool diagnostics) {
  // Both arguments are captured by value, as the function runs long after show has returned.
  return [view, diagnostics](IntegrationMonitorState& s, MonitorHome&) {
    // Waits until the read is over, so the view is chosen with the diagnostics already answered.
    if (diagnostics) QCoro::waitFor(s.branchDirectory().loadBranchDiagnostics());
    s.navigation().selectView(view);
  };
}

// The dashboard shown, then its page and the side panel's branch list scrolled to their ends.
void showDashboardEnd(IntegrationMonitorState& s, MonitorHome& h) {
  show(MonitorView::Dashboard, true)(s, h);
  DashboardView* view = nullptr;
  // Until the page is as long as its 300 cards make it, and stays so.
  int lastMaximum = -1;
  // Settled means two polls in a row with the same maximum above 5000. Polls of 3200, 6400 and
  // 6400 end the wait at the third; the starting -1 keeps the first poll from ending it. The view
  // is looked up again at each poll, since the body may be replaced meanwhile.
  if (!QTest::qWaitFor(
          [&] {
            view = dynamic_cast<DashboardView*>(h.bodyHost().body());
            if (!view) return false;
            const int maximum = view->scrollArea().verticalScrollBar()->maximum();
            const bool settled = maximum > 5000 && maximum == lastMaximum;
            lastMaximum = maximum;
            return settled;
          },
          10000)) {
    // Only a warning: the picture is still taken, unscrolled, and does not count as failed here.
    qWarning("a picture is taken before its screen settled");
    return;
  }
  QScrollBar& page = *view->scrollArea().verticalScrollBar();
  page.setValue(page.maximum());
  // Takes the first scroll area found in the side panel; without one, only the page is scrolled.
  if (auto* branches = h.sidePanel().findChild<QAbstractScrollArea*>())
    branches->verticalScrollBar()->setValue(branches->verticalScrollBar()->maximum());
}

}  // namespace

// Adds seven pictures for each of three sizes and three whole pages, 24 in all. Names must stay
// unique, because they become the file names and a repeated one would overwrite the earlier
// picture.
void addMonitorViewShots(std::vector<Shot>& shots) {
  // Checked before the window is built; if the lock is not read as active within 10 seconds, the
  // picture fails.
  const auto lockActive = [](IntegrationMonitorState& s) {
    return s.activity().lockStatus().isActive;
  };
  const struct {
    const char16_t* name;
    QSize size;
  } sizes[] = {{u"desktop", {1600, 900}}, {u"dense", {1280, 720}}, {u"compact", {960, 720}}};
  for (const auto& size : sizes) {
    // The size ends the name, as in dashboard_healthy_desktop, so the prefix dashboard_healthy
    // selects that screen at every size, and its whole page too.
    const QString at = u'_' + QString::fromUtf16(size.name);
    shots.push_back({u"dashboard_empty"_s + at, size.size, noBranches, nullptr,
                     show(MonitorView::Dashboard, false)});
    shots.push_back({u"dashboard_healthy"_s + at, size.size, healthyBranches, nullptr,
                     show(MonitorView::Dashboard, true)});
    shots.push_back({u"dashboard_attention"_s + at, size.size, attentionWithLock, lockActive,
                     show(MonitorView::Dashboard, true)});
    shots.push_back({u"branches"_s + at, size.size, threeShotBranches, nullptr,
                     show(MonitorView::Branches, false)});
    shots.push_back({u"branches_empty"_s + at, size.size, noBranches, nullptr,
                     show(MonitorView::Branches, false)});
    shots.push_back({u"dashboard_300_branches"_s + at, size.size, threeHundredBranches, nullptr,
                     show(MonitorView::Dashboard, true)});
    // Same data as the picture before it; only the scrolling to the ends differs.
    shots.push_back({u"dashboard_300_branches_end"_s + at, size.size, threeHundredBranches, nullptr,
                     showDashboardEnd});
  }
  // The whole page, as tall as it gets, on the desktop and the compact width.
  shots.push_back({u"dashboard_attention_page_desktop"_s,
                   {1600, 2300},
                   attentionWithLock,
                   lockActive,
                   show(MonitorView::Dashboard, true)});
  shots.push_back({u"dashboard_attention_page_compact"_s,
                   {960, 3300},
                   attentionWithLock,
                   lockActive,
                   show(MonitorView::Dashboard, true)});
  // Shorter than the attention page at the same width, with three diagnostics to show instead of
  // fifteen.
  shots.push_back({u"dashboard_healthy_page_desktop"_s,
                   {1600, 1500},
                   healthyBranches,
                   nullptr,
                   show(MonitorView::Dashboard, true)});
}
