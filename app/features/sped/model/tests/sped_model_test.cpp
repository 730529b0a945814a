/*
 * Drives the SPED model against a fake HTTP service and checks what it asks for, what it shows and
 * what survives a failure. A load fetches the company roots, then the blocks and latest
 * consolidation together, then the health answer and the other module's consolidation. The tests
 * reroute or hold replies to make loads fail, overlap or outlive the screen. Most start with
 * open(), so request counts include its first load. The last tests cover the daily consolidation,
 * which posts and then reloads.
 */
#include "app/features/sped/model/tests/sped_test_fixture.h"

using namespace Qt::StringLiterals;

using SpedModelLoad = SpedTest;

namespace {

// The fiscal date is fixed, so status and critique count are all that can change readiness between
// the cases that use this.
FakeHttpService::Reply consolidationReply(const char* status, int critiques) {
  return FakeHttpService::json(
      200, {{"status", status}, {"totalCritiques", critiques}, {"fiscalDate", "2025-03-31"}});
}

}  // namespace

// Roots first, then the blocks and the latest consolidation side by side, the heartbeat, then
// the other module's latest consolidation; every GET bare, without header or body.
TEST_F(SpedModelLoad, RequestsGoOutInOrderAsTheServiceReadsThem) {
  open();
  const QList<QByteArray> sent = log();
  ASSERT_EQ(sent.size(), 5);
  EXPECT_EQ(sent[0], "GET /api/sped/company-roots");
  // The blocks and the consolidation are requested side by side and may arrive in either order, so
  // both are looked up in the pair instead of by position.
  const QList<QByteArray> parallel{sent[1], sent[2]};
  EXPECT_TRUE(parallel.contains(
      "GET /api/sped/modules/icms-ipi/blocks?includeRecords=false&cnpjRoot=12345678"));
  EXPECT_TRUE(
      parallel.contains("GET /api/sped/modules/icms-ipi/consolidations/latest?cnpjRoot=12345678"));
  EXPECT_EQ(sent[3], "GET /health");
  EXPECT_EQ(sent[4], "GET /api/sped/modules/contribuicoes/consolidations/latest?cnpjRoot=12345678");
  for (const Request& request : app.sped.requests()) {
    EXPECT_FALSE(request.header("Content-Type")) << request.target.toStdString();
    EXPECT_TRUE(request.body.isEmpty()) << request.target.toStdString();
  }
  EXPECT_FALSE(model->loading());
  EXPECT_FALSE(model->error());
  EXPECT_EQ(blockCodes(), (QStringList{u"0"_s, u"C"_s, u"E"_s, u"H"_s}));
  EXPECT_EQ(model->selectedBlockCode(), u"0"_s);
  EXPECT_EQ(model->selectedCnpjRoot(), u"12345678"_s);
  EXPECT_TRUE(model->exportReady());
  // The heartbeat is optional, and the next line dereferences it, so the test must stop here when
  // it is absent.
  ASSERT_TRUE(model->heartbeat());
  EXPECT_TRUE(model->heartbeat()->online);
  EXPECT_EQ(model->monitoredBranchCount(), 2);
}

// A root too short to name a company, or none at all: the module requests go out without one.
TEST_F(SpedModelLoad, WithoutAUsableRootNoRequestNamesOne) {
  // The first pass offers no roots, the second one of seven digits, one short of the eight a query
  // needs.
  for (const Json& roots : {Json::array(), Json::array({{{"cnpjRoot", "1234567"}}})}) {
    app.sped.setCompanyRoots(roots);
    open();
    EXPECT_EQ(targets("GET", kIcmsBlocks).last(),
              "/api/sped/modules/icms-ipi/blocks?includeRecords=false");
    EXPECT_EQ(targets("GET", kIcmsLatest).last(),
              "/api/sped/modules/icms-ipi/consolidations/latest");
    EXPECT_EQ(targets("GET", kOtherLatest).last(),
              "/api/sped/modules/contribuicoes/consolidations/latest");
  }
  // These read the state left by the second pass: the short root is still listed and active for
  // the operator, though no request carries it.
  EXPECT_TRUE(model->companyRoots().size() == 1);
  EXPECT_EQ(model->activeCnpjRoot(), u"1234567"_s);
}

TEST_F(SpedModelLoad, RootsAndBlocksFollowWhatTheServiceStillOffers) {
  app.sped.setCompanyRoots(Json::array({{{"cnpjRoot", "11111111"}}, {{"cnpjRoot", "22222222"}}}));
  open();
  // The change takes effect before any reply arrives: the load has begun and the old root's block
  // is already deselected, so no block of one company is shown as chosen under another.
  model->changeCompanyRoot(u"22222222"_s);
  EXPECT_TRUE(model->loading());
  EXPECT_FALSE(model->selectedBlockCode());
  settle();
  EXPECT_EQ(targets("GET", kIcmsBlocks).last(),
            "/api/sped/modules/icms-ipi/blocks?includeRecords=false&cnpjRoot=22222222");
  model->selectBlock(u"E"_s);
  EXPECT_EQ(model->selectedBlock()->code, u"E"_s);

  // The same root again changes nothing and loads nothing.
  const auto before = app.sped.requests().size();
  model->changeCompanyRoot(u"22222222"_s);
  EXPECT_EQ(app.sped.requests().size(), before);

  // The chosen root and block are gone after a reload: the first of each is taken.
  app.sped.setCompanyRoots(Json::array({{{"cnpjRoot", "33333333"}}, {{"cnpjRoot", "11111111"}}}));
  // K comes before 9 here and is the one selected below, so the first block means the first in the
  // service's order, not in sorted order.
  app.sped.setBlocks(u"icms-ipi"_s, Json::array({{{"code", "K"}}, {{"code", "9"}}}));
  QCoro::waitFor(model->load());
  EXPECT_EQ(model->selectedCnpjRoot(), u"33333333"_s);
  EXPECT_EQ(model->selectedBlockCode(), u"K"_s);

  // With no blocks there is nothing to fall back to: the selected code is empty and
  // selectedBlock() returns null, which callers must check before using it.
  app.sped.setBlocks(u"icms-ipi"_s, Json::array());
  QCoro::waitFor(model->load());
  EXPECT_TRUE(model->blocks().isEmpty());
  EXPECT_FALSE(model->selectedBlockCode());
  EXPECT_EQ(model->selectedBlock(), nullptr);
}

// Each case breaks one request of an otherwise normal load. One failure among roots, blocks or
// this module's consolidation empties all three, while the selected root and block stay for the
// retry.
TEST_F(SpedModelLoad, AFailedLoadEmptiesTheScreenButKeepsTheSelection) {
  open();
  model->selectBlock(u"C"_s);
  struct Case {
    const char* path;
    Reply reply;
    std::optional<QString> error;  // none: the parser's own text
  } cases[] = {
      {kIcmsBlocks, FakeHttpService::text(200, ""), std::nullopt},
      {kIcmsBlocks,
       FakeHttpService::text(502, "  <html><body><h1>502 Bad Gateway</h1></body></html>\n"),
       u"<html><body><h1>502 Bad Gateway</h1></body></html>"_s},
      {kIcmsLatest, FakeHttpService::text(500, ""), u"HTTP 500"_s},
      {kRoots, FakeHttpService::text(503, "motor parado"), u"motor parado"_s},
      {kRoots, FakeHttpService::text(200, "{"), std::nullopt},
      {kIcmsLatest, FakeHttpService::text(200, "ruim"), std::nullopt},
  };
  for (const Case& c : cases) {
    // Routes from the previous case are dropped first, so the single reply set next is the one
    // thing that differs from a normal load.
    app.sped.clearRoutes();
    app.sped.routeOnce("GET", c.path, c.reply);
    QCoro::waitFor(model->load());
    const std::string name =
        std::string(c.path) + " " + c.error.value_or(u"(parser)"_s).toStdString();
    ASSERT_TRUE(model->error()) << name;
    // An HTTP failure shows its trimmed body, or the status when the body is empty, as in "HTTP
    // 500". A 200 whose body cannot be parsed shows the parser's text, so only its presence is
    // checked.
    if (c.error) {
      EXPECT_EQ(*model->error(), *c.error) << name;
    } else {
      EXPECT_FALSE(model->error()->isEmpty()) << name;
    }
    EXPECT_TRUE(model->blocks().isEmpty()) << name;
    EXPECT_TRUE(model->companyRoots().isEmpty()) << name;
    EXPECT_FALSE(model->consolidation()) << name;
    EXPECT_FALSE(model->exportReady()) << name;
    ASSERT_TRUE(model->heartbeat()) << name;
    EXPECT_FALSE(model->heartbeat()->online) << name;
    // The failed load also marks the service offline and gives the heartbeat the same text as the
    // error, so the two places on screen agree.
    EXPECT_EQ(model->heartbeat()->message, model->error()) << name;
    EXPECT_EQ(model->selectedBlockCode(), u"C"_s) << name;
    EXPECT_EQ(model->selectedCnpjRoot(), u"12345678"_s) << name;
    EXPECT_FALSE(model->loading()) << name;
  }
  // The retry asks for the same root and finds the same block.
  app.sped.clearRoutes();
  QCoro::waitFor(model->load());
  EXPECT_FALSE(model->error());
  EXPECT_EQ(model->selectedBlock()->code, u"C"_s);
  EXPECT_EQ(targets("GET", kIcmsBlocks).last(),
            "/api/sped/modules/icms-ipi/blocks?includeRecords=false&cnpjRoot=12345678");
}

// A roots reply that is empty, or no list, offers no root and fails nothing.
TEST_F(SpedModelLoad, RootsRepliesWithoutAListOfferNone) {
  // A blank body and a JSON object both read as an empty list. The load goes on without a root and
  // still gets its four blocks.
  for (const Reply& reply :
       {FakeHttpService::text(200, " "), FakeHttpService::json(200, {{"a", 1}})}) {
    app.sped.route("GET", kRoots, reply);
    open();
    EXPECT_FALSE(model->error());
    EXPECT_TRUE(model->companyRoots().isEmpty());
    EXPECT_FALSE(model->activeCnpjRoot());
    EXPECT_EQ(blockCodes().size(), 4);
  }
}

// An unset reply leaves the service's default answer in place, which the first case shows to be
// valid for both modules. Each later case changes one side. Status ignores letter case, and a
// single critique is enough to hold the export back.
TEST_F(SpedModelLoad, TheExportIsReadyOnlyWithBothModulesValid) {
  struct Case {
    const char* name;
    std::optional<Reply> thisModule;
    std::optional<Reply> otherModule;
    bool ready;
  } cases[] = {
      {"both valid", std::nullopt, std::nullopt, true},
      {"this one without a consolidation", FakeHttpService::text(200, ""), std::nullopt, false},
      {"the other without a consolidation", std::nullopt, FakeHttpService::text(200, ""), false},
      {"the other with one critique", std::nullopt, consolidationReply("valid", 1), false},
      {"the other not valid", std::nullopt, consolidationReply("validating", 0), false},
      {"the other refused", std::nullopt, FakeHttpService::text(500, "erro"), false},
      {"this one valid in capitals", consolidationReply("VALID", 0), std::nullopt, true},
  };
  for (const Case& c : cases) {
    // Routes set with route() last beyond one request, so they are cleared before each case;
    // otherwise the other module's bad reply would leak into the next one.
    app.sped.clearRoutes();
    if (c.thisModule) app.sped.route("GET", kIcmsLatest, *c.thisModule);
    if (c.otherModule) app.sped.route("GET", kOtherLatest, *c.otherModule);
    open();
    EXPECT_EQ(model->exportReady(), c.ready) << c.name;
    // The readiness check fails nothing the operator sees.
    EXPECT_FALSE(model->error()) << c.name;
  }
  // The loop looks only at readiness. This checks the cause for an empty 200 reply: it reads as no
  // consolidation at all, not as an error.
  app.sped.clearRoutes();
  app.sped.route("GET", kIcmsLatest, FakeHttpService::text(200, ""));
  open();
  EXPECT_FALSE(model->consolidation());
}

// Unlike the roots, blocks and consolidation, the health answer is not needed to show the screen:
// its failure leaves the blocks in place and puts its text in the heartbeat alone.
TEST_F(SpedModelLoad, AFailedHealthRequestOnlyMakesTheHeartbeatOffline) {
  app.sped.setHealth(503, "");
  open();
  EXPECT_FALSE(model->error());
  EXPECT_EQ(blockCodes().size(), 4);
  ASSERT_TRUE(model->heartbeat());
  EXPECT_EQ(model->heartbeat()->message, u"HTTP 503"_s);
}

// An older, slower reply never replaces a newer one, and only the newest load ends the wait.
TEST_F(SpedModelLoad, AnOlderSlowerLoadNeverReplacesANewerOne) {
  open();
  // The held reply serves one request, so the older load waits on X while the newer one gets Y
  // from the blocks set below.
  app.sped.routeOnce("GET", kIcmsBlocks,
                     Reply::held(FakeHttpService::json(200, Json::array({{{"code", "X"}}}))));
  QCoro::Task<> older = model->load();
  // Two block requests are the one from open() and the one from the older load. Waiting for the
  // second ensures that the older load, not the newer, has taken the held reply.
  ASSERT_TRUE(arrived("GET", kIcmsBlocks, 2));
  app.sped.setBlocks(u"icms-ipi"_s, Json::array({{{"code", "Y"}}}));
  QCoro::waitFor(model->load());
  EXPECT_EQ(blockCodes(), QStringList{u"Y"_s});
  EXPECT_FALSE(model->loading());
  app.sped.releaseHolds();
  // The older load now runs to its end with X in hand. Blocks and selection must still be Y, which
  // shows that a load checks whether it is still the newest before it writes.
  QCoro::waitFor(std::move(older));
  EXPECT_EQ(blockCodes(), QStringList{u"Y"_s});
  EXPECT_EQ(model->selectedBlockCode(), u"Y"_s);
}

// The older load ends (its heartbeat timed out) while the newer waits for its roots: the end
// of the older shows nothing and leaves the screen loading.
TEST_F(SpedModelLoad, AQuickerOlderLoadDoesNotEndANewerOnesWait) {
  open();
  // The health reply is held and never released before the older load ends, so this shorter limit
  // is what ends it. It keeps the test's wait near a second and a half.
  app.durations.set(Dur::TimeoutSpedHealth, std::chrono::milliseconds(1500));
  app.sped.route("GET", kHealth, Reply::held(FakeHttpService::json(200, {{"status", "ok"}})));
  QCoro::Task<> older = model->load();
  // The older load must have reached its health request before the roots are held, or it would
  // wait for roots too and could not finish first.
  ASSERT_TRUE(arrived("GET", kHealth, 2));
  app.sped.route("GET", kRoots, Reply::held(FakeHttpService::json(200, Json::array())));
  app.sped.setBlocks(u"icms-ipi"_s, Json::array({{{"code", "Z"}}}));
  QCoro::Task<> newer = model->load();
  QCoro::waitFor(std::move(older));
  // The older load has finished, yet the wait goes on. The heartbeat is still the online one from
  // open(), so the timeout of an outdated load is not shown either.
  EXPECT_TRUE(model->loading());
  EXPECT_EQ(blockCodes().size(), 4);
  EXPECT_TRUE(model->heartbeat()->online);
  // Routes are cleared before the holds are released, so the newer load's own health request gets
  // a normal answer and is not held again. Its roots reply, already waiting, still delivers the
  // empty list.
  app.sped.clearRoutes();
  app.sped.releaseHolds();
  QCoro::waitFor(std::move(newer));
  EXPECT_FALSE(model->loading());
  EXPECT_EQ(blockCodes(), QStringList{u"Z"_s});
  EXPECT_TRUE(model->companyRoots().isEmpty());
}

// make() is used in place of open(), so no earlier load has filled the model and the empty blocks
// at the end prove that the late reply was dropped.
TEST_F(SpedModelLoad, LeavingWhileALoadIsHeldUpdatesNothing) {
  app.sped.route("GET", kIcmsBlocks, Reply::held(FakeHttpService::json(200, Json::array())));
  make();
  QCoro::Task<> load = model->load();
  ASSERT_TRUE(app.sped.waitForRequest("GET", kIcmsBlocks));
  int changes = 0;
  // Connected after the load has started, so the change to loading is not counted and every count
  // from here on would come from the late replies.
  QObject::connect(model.get(), &StatePart::changed, [&] { ++changes; });
  model->markLeft();
  app.sped.releaseHolds();
  QCoro::waitFor(std::move(load));
  // Nothing more is asked once the replies find the screen gone.
  EXPECT_TRUE(app.sped.requests("GET", kHealth).isEmpty());
  EXPECT_EQ(changes, 0);
  // Loading stays true because the abandoned load does not write even its own end.
  EXPECT_TRUE(model->loading());
  EXPECT_TRUE(model->blocks().isEmpty());
}

using SpedModelConsolidation = SpedTest;

// The reply to the POST is shown at once, then a full load follows. The blocks are changed after
// open(), so seeing C and E at the end proves that the reload took place.
TEST_F(SpedModelConsolidation, TheDayIsConsolidatedThenReloaded) {
  open();
  app.sped.setBlocks(
      u"icms-ipi"_s,
      Json::array({{{"code", "C"}, {"critiques", {{{"severity", "error"}}}}}, {{"code", "E"}}}));
  app.sped.route(
      "POST", kIcmsDaily,
      Reply::held(FakeHttpService::json(200, {{"totalBlocks", 9}, {"status", "valid"}})));
  // The task is left running against the held POST reply, which keeps consolidating() true while
  // the second press is tried.
  QCoro::Task<> task = model->consolidateToday();
  EXPECT_TRUE(model->consolidating());
  ASSERT_TRUE(app.sped.waitForRequest("POST", kIcmsDaily));
  // A second press while the first runs sends nothing.
  QCoro::waitFor(model->consolidateToday());
  app.sped.releaseHolds();
  // The nine blocks come from the POST reply. The wait keeps the event loop running and gives up
  // after five seconds.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return model->consolidation() && model->consolidation()->totalBlocks == 9; }, 5000));
  QCoro::waitFor(std::move(task));
  EXPECT_FALSE(model->consolidating());
  EXPECT_EQ(app.sped.requests("POST", kIcmsDaily).size(), 1);
  const Request posted = app.sped.requests("POST", kIcmsDaily).first();
  EXPECT_EQ(posted.target, "/api/sped/modules/icms-ipi/consolidations/daily?cnpjRoot=12345678");
  EXPECT_FALSE(posted.header("Content-Type"));
  EXPECT_TRUE(posted.body.isEmpty());
  // The reload after it shows the service's own snapshot and blocks.
  EXPECT_EQ(blockCodes(), (QStringList{u"C"_s, u"E"_s}));
  // One roots request belongs to open(), the other to the reload.
  EXPECT_EQ(targets("GET", kRoots).size(), 2);
}

// A refusal and a 200 with an empty body both count as failures, since the POST must bring back a
// snapshot. The blocks already on screen stay.
TEST_F(SpedModelConsolidation, AFailedConsolidationShowsItsTextAndReloadsNothing) {
  open();
  for (const Reply& reply : {FakeHttpService::text(409, "  Consolidacao ja em andamento "),
                             FakeHttpService::text(200, "")}) {
    app.sped.route("POST", kIcmsDaily, reply);
    QCoro::waitFor(model->consolidateToday());
    ASSERT_TRUE(model->error());
    EXPECT_FALSE(model->consolidating());
    EXPECT_EQ(blockCodes().size(), 4);
  }
  // The 409 is repeated to check its exact text, trimmed at both ends.
  app.sped.route("POST", kIcmsDaily, FakeHttpService::text(409, "  Consolidacao ja em andamento "));
  QCoro::waitFor(model->consolidateToday());
  EXPECT_EQ(model->error(), u"Consolidacao ja em andamento"_s);
  // Three failed attempts have run by now, and the single roots request is still the one from
  // open(), so none of them reloaded.
  EXPECT_EQ(targets("GET", kRoots).size(), 1);
}
