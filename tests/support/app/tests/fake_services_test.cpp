/*
 * Drives the fakes the way the application does and checks what they give back. The service tests
 * build a `TestApp`, send requests through `callService` and compare status and decoded JSON with
 * what a scenario, a script or the fake's defaults should yield. Each test builds its own fakes,
 * so nothing stored or scripted in one reaches the next. Within a test the order of calls matters:
 * saved settings, preferences, routes and cleared lists change later answers. The dialog fake and
 * the manual clock are tried without a server.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <QCoroTask>
#include <QFile>
#include <QTemporaryDir>

#include "app/api/monitor_api_config.h"
#include "app/api/service_call.h"
#include "app/api/sped_api_config.h"
#include "app/helpers/date_text.h"
#include "app/helpers/json_read.h"
#include "tests/support/app/test_app.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// Blocks the test while an event loop runs the coroutine to its end. Any HTTP status counts as a
// result that is `ok()`, a 404 included, so callers check `status` themselves.
Result<HttpResponse> send(TestApp& app, const Endpoint& endpoint, RequestBody body = {}) {
  return QCoro::waitFor(
      callService(app.context, Service::Monitor, endpoint, {}, {}, std::move(body)));
}

// A call that brought no response is recorded as a test failure and read as null JSON.
Json bodyOf(const Result<HttpResponse>& response) {
  EXPECT_TRUE(response.ok());
  return response.ok() ? *json_read::decode(response->body) : Json();
}

}  // namespace

TEST(FakeMonitorBackend, ScenarioAndItsStatefulDefaults) {
  TestApp app;
  app.monitor.loadScenario(u"validated_three_branches"_s);

  const Json settings = bodyOf(send(app, monitor_api::kSettingsCurrent));
  EXPECT_EQ(settings["pollingMinutes"], 15);
  EXPECT_EQ(settings["branches"].size(), 3u);

  const Json wrong = bodyOf(send(app, monitor_api::kBootstrapValidate,
                                 Json{{"host", ""},
                                      {"port", 0},
                                      {"database", ""},
                                      {"user", "operador"},
                                      {"password", "errada"}}));
  EXPECT_EQ(wrong["trelmoConnected"], false);
  // Host, port and database are left out here and the answer is still connected, so the verdict
  // turns on the user and password.
  const Json right = bodyOf(send(app, monitor_api::kBootstrapValidate,
                                 Json{{"user", "operador"}, {"password", "senha"}}));
  EXPECT_EQ(right["trelmoConnected"], true);
  EXPECT_EQ(right["supportDatabaseReady"], true);
  ASSERT_EQ(right["branches"].size(), 3u);
  EXPECT_EQ(right["branches"][1]["tradeName"], "Delmora Norte");

  // Has neither `pollingMinutes` nor `branches`: reading back exactly this document shows that a
  // save replaces the scenario's settings whole and merges nothing.
  const Json saved{{"webhookUrl", "https://exemplo"},
                   {"trelmo", {{"user", "operador"}, {"password", "senha"}}}};
  EXPECT_EQ(bodyOf(send(app, monitor_api::kSettingsSave, saved))["trelmoConnected"], true);
  EXPECT_EQ(bodyOf(send(app, monitor_api::kSettingsCurrent)), saved);
  EXPECT_EQ(app.monitor.settings(), saved);

  EXPECT_EQ(bodyOf(send(app, monitor_api::kBrivexActivity))["isBusy"], false);
  EXPECT_EQ(bodyOf(send(app, monitor_api::kBrivexLock))["isActive"], false);
  EXPECT_EQ(bodyOf(send(app, monitor_api::kCertificates)), Json::array());

  // A request with no route and no default still gets an HTTP answer, and its body names the path,
  // which tells the test's reader what to script.
  const auto unscripted = send(app, monitor_api::kFiscalDocumentsFullLoad);
  ASSERT_TRUE(unscripted.ok());
  EXPECT_EQ(unscripted->status, 404);
  EXPECT_TRUE(unscripted->body.contains("/api/monitor/fiscal-documents/send-full-load"));
}

TEST(FakeMonitorBackend, AScenariosRunningActivityStartedTheGivenSecondsBeforeItsLoad) {
  TestApp app;
  // The fake counts from the system clock, not from `app.clock`, so two readings of it bracket the
  // load. The start lies 150 seconds before that: a load at 14:07:10.9 gives 14:04:40.9, written
  // as 14:04:40, which is why the lower bound allows 151.
  const QDateTime before = QDateTime::currentDateTime();
  app.monitor.loadScenario(u"three_branches_running"_s);
  const QDateTime after = QDateTime::currentDateTime();
  const Json activity = bodyOf(send(app, monitor_api::kBrivexActivity));
  EXPECT_EQ(activity["isBusy"], true);
  EXPECT_EQ(activity["title"], "Buscando respostas");
  const auto startedAt = parseIsoToLocal(QString::fromStdString(activity.value("startedAt", "")));
  ASSERT_TRUE(startedAt) << activity.dump();
  // The text keeps whole seconds.
  EXPECT_GE(*startedAt, before.addSecs(-151));
  EXPECT_LE(*startedAt, after.addSecs(-150));
  // The same start on every read, so the elapsed time keeps counting.
  EXPECT_EQ(bodyOf(send(app, monitor_api::kBrivexActivity))["startedAt"], activity["startedAt"]);
}

TEST(FakeMonitorBackend, ScriptedRoutesComeFirstAndOnceMeansOnce) {
  TestApp app;
  app.monitor.route("GET", "/api/monitor/products", FakeHttpService::json(200, Json::array({1})));
  // Registered after the standing route yet answered before it: the first GET takes the 503 and
  // uses it up, the second falls back to the list.
  app.monitor.routeOnce("GET", "/api/monitor/products", FakeHttpService::text(503, "ocupado"));
  EXPECT_EQ(send(app, monitor_api::kProducts)->status, 503);
  EXPECT_EQ(bodyOf(send(app, monitor_api::kProducts)), Json::array({1}));
  app.monitor.clearRoutes();
  EXPECT_EQ(bodyOf(send(app, monitor_api::kProducts)).value("totalItems", -1), 0);  // the default
  // Clearing the routes leaves the record of requests alone, so all three GETs are still there.
  // The assertion also keeps `front()` from an empty list.
  ASSERT_EQ(app.monitor.requests("GET", "/api/monitor/products").size(), 3);
  const auto recorded = app.monitor.requests().front();
  EXPECT_EQ(recorded.method, QByteArray("GET"));
  EXPECT_TRUE(recorded.header("host"));
  EXPECT_TRUE(recorded.body.isEmpty());
}

// The products of a scenario: pages after the query's filters, options per branch, and the
// preferences, a PUT stored and read back.
TEST(FakeMonitorBackend, ProductsPagesOptionsAndPreferences) {
  TestApp app;
  app.monitor.loadScenario(u"products_120"_s);
  const auto get = [&](const Endpoint& endpoint, Query query) {
    return bodyOf(
        QCoro::waitFor(callService(app.context, Service::Monitor, endpoint, {}, std::move(query))));
  };
  // Pages count from 0: pages 0 and 1 take 100 of the 112 products, which leaves 12 for page 2.
  const Json all = get(monitor_api::kProducts, {{u"page"_s, u"2"_s}, {u"pageSize"_s, u"50"_s}});
  EXPECT_EQ(all["totalItems"], 112);  // inactive ones only when asked for
  EXPECT_EQ(all["products"].size(), 12u);
  EXPECT_EQ(all["page"], 2);
  // The summary is counted before `condition` is applied and `totalItems` after it, so the same
  // answer gives 56 and 18.
  const Json narrowed = get(monitor_api::kProducts, {{u"page"_s, u"0"_s},
                                                     {u"branchId"_s, u"2"_s},
                                                     {u"condition"_s, u"failed"_s},
                                                     {u"includeInactive"_s, u"true"_s},
                                                     {u"hideDoNotSend"_s, u"true"_s}});
  EXPECT_EQ(narrowed["summary"]["total"], 56);  // branch 2's 60, less the marked ones
  EXPECT_EQ(narrowed["totalItems"], 18);
  for (const Json& product : narrowed["products"]) {
    EXPECT_EQ(product["branchId"], "2");
    EXPECT_EQ(product["condition"], "failed");
  }
  EXPECT_EQ(get(monitor_api::kProducts, {{u"search"_s, u"Arroz"_s}})["totalItems"], 10);
  EXPECT_EQ(get(monitor_api::kProductFilters, {})["subgroups"].size(), 8u);
  EXPECT_EQ(get(monitor_api::kProductFilters, {{u"branchId"_s, u"1"_s}})["groups"].size(), 2u);

  const Json preference = {{"branchId", "1"}, {"productCode", "1000"}, {"doNotSend", true}};
  EXPECT_EQ(send(app, monitor_api::kProductPreferencesSave, preference)->status, 200);
  // Names neither branch nor product, so it is refused.
  EXPECT_EQ(send(app, monitor_api::kProductPreferencesSave, Json{{"doNotSend", true}})->status,
            400);
  const Json stored = get(monitor_api::kProductPreferences, {});
  ASSERT_EQ(stored.size(), 9u);
  // The accepted preference is the last entry, so the refused one after it was not stored.
  EXPECT_EQ(stored.back(), preference);
}

// A scenario based on another is that one with its own keys in their place and its routes after
// that one's; one that leads back to itself is refused rather than read for ever.
TEST(FakeHttpService, AScenarioBasedOnAnotherTakesItsDataAndAddsItsRoutes) {
  const Json base = FakeHttpService::readScenario(u"pricing_three_statuses"_s);
  const Json held = FakeHttpService::readScenario(u"pricing_requests_held"_s);
  EXPECT_EQ(held["name"], "pricing_requests_held");
  // The key has done its work once the two are merged, and the result does not carry it.
  EXPECT_FALSE(held.contains("basedOn"));
  EXPECT_EQ(held["priceReturns"], base["priceReturns"]);
  // Three routes of its own join the base's, which keep the front of the list.
  ASSERT_EQ(held["routes"].size(), base["routes"].size() + 3);
  EXPECT_EQ(held["routes"].front(), base["routes"].front());
  EXPECT_EQ(held["routes"].back()["path"], "/api/monitor/pricing/price-returns/101/approve");

  TestApp app;
  app.monitor.loadScenario(u"pricing_requests_held"_s);
  EXPECT_EQ(bodyOf(send(app, monitor_api::kProductFilters))["groups"].size(), 2u);

  const QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // `readScenario` takes a file path as well as a scenario's name. This file names itself as its
  // base, the shortest loop there can be.
  const QString loop = folder.filePath(u"loop.json"_s);
  QFile file(loop);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(
      QByteArray::fromStdString(Json{{"name", "loop"}, {"basedOn", loop.toStdString()}}.dump()));
  // Closing flushes the buffered text, so the read below finds the whole file.
  file.close();
  // Passes only if the call raises one non-fatal failure, on this thread, that contains the given
  // text.
  EXPECT_NONFATAL_FAILURE(FakeHttpService::readScenario(loop), "names no scenario");
}

TEST(FakeSpedService, HealthAsTheTestSetsIt) {
  TestApp app;
  const auto request = [&] {
    return QCoro::waitFor(callService(app.context, Service::Sped, sped_api::kHealth));
  };
  auto ok = request();
  ASSERT_TRUE(ok.ok());
  EXPECT_EQ(ok->status, 200);
  EXPECT_EQ(ok->body, QByteArray(R"({"status":"ok"})"));
  // Takes effect from the next request. The 503 is still an `ok()` result, since a response did
  // arrive.
  app.sped.setHealth(503, {});
  auto down = request();
  ASSERT_TRUE(down.ok());
  EXPECT_EQ(down->status, 503);
  EXPECT_TRUE(down->body.isEmpty());
}

TEST(FakeUi, AnswersDialogsInOrderAndFailsOnAnUnexpectedOne) {
  FakeUi ui;
  // One queue serves every kind of dialog, so the answers must be given in the order the dialogs
  // will open. `Dismissed` reaches the caller as an empty optional.
  ui.answer(true);
  ui.answer(FakeUi::Dismissed{});
  ui.answer(u"segredo"_s);
  EXPECT_EQ(QCoro::waitFor(ui.confirm(ConfirmRequest(u"Enviar carga geral"_s))), true);
  EXPECT_EQ(QCoro::waitFor(ui.confirm(ConfirmRequest(u"Outra"_s))), std::nullopt);
  const TextPromptRequest passphrase(u"Senha do certificado A1"_s);
  EXPECT_EQ(QCoro::waitFor(ui.askText(passphrase)), u"segredo"_s);
  const DatePickRequest start(u"Data inicial"_s, {}, {}, {});
  // The three answers are used up, so this fourth dialog is the unexpected one. Its title is
  // recorded all the same, hence four below.
  EXPECT_NONFATAL_FAILURE(QCoro::waitFor(ui.pickDate(start)), "unexpected dialog");
  EXPECT_EQ(ui.dialogTitles.size(), 4);
  // A toast is only recorded: it needs no answer, even with the queue empty.
  ui.toast(ToastKind::Warning, u"m"_s, u"t"_s);
  ASSERT_EQ(ui.toasts.size(), 1);
  EXPECT_EQ(ui.toasts[0].kind, ToastKind::Warning);
}

TEST(ManualClock, MovesOnlyWhenTold) {
  ManualClock clock;
  EXPECT_EQ(clock.now(), QDateTime(QDate(2025, 3, 5), QTime(14, 7), Qt::LocalTime));
  clock.advanceSeconds(90);
  EXPECT_EQ(clock.now().time(), QTime(14, 8, 30));
}

TEST(FakeMonitorBackend, EventsListsAreCutAndFilteredAndCommunicationsCleared) {
  TestApp app;
  app.monitor.loadScenario(u"events_80"_s);
  // `sent` keeps the whole response for checks on the status; `get` goes on to the decoded body.
  const auto sent = [&](const Endpoint& endpoint, Query query) {
    return QCoro::waitFor(
        callService(app.context, Service::Monitor, endpoint, {}, std::move(query)));
  };
  const auto get = [&](const Endpoint& endpoint, Query query) {
    return bodyOf(sent(endpoint, std::move(query)));
  };
  const auto ofBranch = [](const Json& list, const char* id) {
    qsizetype count = 0;
    // Adds one for each match. An entry without a `branchId` reads as empty text and matches no
    // branch asked for here.
    for (const Json& entry : list) count += entry.value("branchId", std::string()) == id;
    return count;
  };
  EXPECT_EQ(get(monitor_api::kCommunications, {{u"limit"_s, u"80"_s}}).size(), 80u);
  EXPECT_EQ(get(monitor_api::kCommunications, {{u"limit"_s, u"5"_s}}).size(), 5u);
  const Json second =
      get(monitor_api::kCommunications, {{u"limit"_s, u"80"_s}, {u"branchId"_s, u"2"_s}});
  // An empty list would pass the next check, 0 against 0, so there must be entries first.
  EXPECT_GT(second.size(), 0u);
  EXPECT_EQ(ofBranch(second, "2"), qsizetype(second.size()));
  EXPECT_EQ(get(monitor_api::kAuditLogs, {{u"pageSize"_s, u"2"_s}}).size(), 2u);
  EXPECT_EQ(
      ofBranch(get(monitor_api::kAuditLogs, {{u"pageSize"_s, u"100"_s}, {u"branchId"_s, u"1"_s}}),
               "1"),
      3);

  const Json check = get(monitor_api::kReturnsCheckNow, {{u"branchId"_s, u"1"_s}});
  EXPECT_EQ(check["branchesChecked"], 1);
  EXPECT_EQ(check["branches"].size(), 1u);
  // Without a branch the check covers both of the scenario's branches.
  EXPECT_EQ(get(monitor_api::kReturnsCheckNow, {})["branchesChecked"], 2);

  EXPECT_EQ(sent(monitor_api::kCommunicationsClear, {{u"branchId"_s, u"2"_s}})->status, 200);
  // Read straight from the fake, so it shows what the clearing left stored, not what a filter lets
  // through.
  const Json left = app.monitor.communications();
  EXPECT_EQ(ofBranch(left, "2"), 0);
  // The other branches' entries must survive a clearing limited to branch 2; the one without a
  // branch then empties the list.
  EXPECT_GT(left.size(), 0u);
  EXPECT_EQ(sent(monitor_api::kCommunicationsClear, {})->status, 200);
  EXPECT_TRUE(app.monitor.communications().empty());
}
