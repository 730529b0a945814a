/*
 * Runs the fiscal entry model's flows to their end and compares toasts, request counts and busy
 * flags with what the scripted replies should cause. Answers to confirmations and picked files are
 * queued before the flow that will ask for them. Opening the screen already sends requests, so
 * many checks take a count first and compare the difference. Held replies stop a flow midway,
 * which lets a test look at its busy state before releasing them.
 */
#include <algorithm>

#include "app/features/fiscal_entry/model/tests/fiscal_entry_test_fixture.h"
#include "app/state/activity/brivex_activity.h"
#include "app/state/navigation/navigation.h"

// The invoice actions, the manual XML and the classified sync against the fake backend.

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// Three actions are each turned down in two ways, by a false answer and by a dismissal, giving six
// runs. The invoice has an empty number, so the messages show "-" in its place.
TEST_F(FiscalEntryTest, TheConfirmationsNameTheInvoiceAndCancellingSendsNothing) {
  FiscalEntryModel& m = open();
  FiscalEntryDocument blank = documentById(8);  // its number is empty
  struct Case {
    std::function<QCoro::Task<>(FiscalEntryDocument)> run;
    QString title, message, confirm;
  };
  const Case cases[] = {
      {[&m](FiscalEntryDocument d) { return m.removeDocumentFromQueue(std::move(d)); },
       u"Remover nota da fila?"_s,
       u"Isto remove somente a pendencia do Monitor. A nota - nao sera removida do Trelmo nem da Brivex."_s,
       u"Remover da fila"_s},
      {[&m](FiscalEntryDocument d) { return m.launchDocumentInTrelmo(std::move(d)); },
       u"Lancar nota no Trelmo?"_s,
       u"A nota - sera gravada no Trelmo com cabecalho, itens, estoque e financeiro. Use somente depois de conferir que ela esta pronta."_s,
       u"Lancar no Trelmo"_s},
      {[&m](FiscalEntryDocument d) { return m.activateInactiveProducts(std::move(d)); },
       u"Ativar produtos no Trelmo?"_s,
       u"Os produtos inativos encontrados na nota - serao reativados no cadastro do Trelmo e a nota sera revalidada em seguida. Use esta acao somente se a loja realmente voltara a trabalhar com esses itens."_s,
       u"Ativar produtos"_s},
  };
  // The state's own activity polls go on meanwhile: only the screen's requests count.
  const auto screenRequests = [this] {
    // Filters by path prefix, so a poll that lands between the two counts can't fail the test.
    const QList<FakeHttpService::Request> all = app.monitor.requests();
    return std::count_if(all.begin(), all.end(), [](const FakeHttpService::Request& r) {
      return r.path().startsWith("/api/monitor/fiscal-entry");
    });
  };
  const auto before = screenRequests();
  for (const Case& c : cases) {
    for (const FakeUi::Answer& answer :
         {FakeUi::Answer(false), FakeUi::Answer(FakeUi::Dismissed())}) {
      app.ui.answer(answer);
      // Cleared on each pass, so the size of 1 below means that this run asked exactly once.
      app.ui.confirmRequests.clear();
      QCoro::waitFor(c.run(blank));
      ASSERT_EQ(app.ui.confirmRequests.size(), 1);
      const ConfirmRequest& asked = app.ui.confirmRequests[0];
      EXPECT_EQ(asked.title, c.title);
      EXPECT_EQ(asked.message, c.message);
      EXPECT_EQ(asked.cancelLabel, u"Cancelar");
      EXPECT_EQ(asked.confirmLabel, c.confirm);
    }
  }
  // Compared after all six runs, so a request sent by any one of them shows up here.
  EXPECT_EQ(screenRequests(), before);
  EXPECT_TRUE(app.ui.toasts.isEmpty());
  EXPECT_FALSE(m.loading());
}

// Looks at the requests as the fake received them. A true answer is queued just before launch,
// activation and removal, the three that ask for confirmation; release, retry and sync run without
// one.
TEST_F(FiscalEntryTest, ActionsSendNeitherBodyNorContentType) {
  FiscalEntryModel& m = open();
  app.ui.answer(true);
  QCoro::waitFor(m.launchDocumentInTrelmo(documentById(6)));
  app.ui.answer(true);
  QCoro::waitFor(m.activateInactiveProducts(documentById(4)));
  QCoro::waitFor(m.postDocumentAction(1, u"release"_s));
  QCoro::waitFor(m.postDocumentAction(1, u"retry"_s));
  app.ui.answer(true);
  QCoro::waitFor(m.removeDocumentFromQueue(documentById(2)));
  QCoro::waitFor(m.syncClassified());
  const std::pair<QByteArray, QByteArray> sent[] = {
      {"POST", documentPath(6, "launch")},  {"POST", documentPath(4, "activate-products")},
      {"POST", documentPath(1, "release")}, {"POST", documentPath(1, "retry")},
      {"DELETE", documentPath(2)},          {"POST", kSync},
  };
  for (const auto& [method, path] : sent) {
    const QList<Request> requests = app.monitor.requests(method, path);
    // Exactly one request per path also proves that no action was sent twice, and it guards the
    // index used below.
    ASSERT_EQ(requests.size(), 1) << path.data();
    EXPECT_TRUE(requests[0].body.isEmpty()) << path.data();
    EXPECT_FALSE(requests[0].header("Content-Type")) << path.data();
  }
}

// Release and retry take effect quietly: the changed invoice is the sign of success. The rule and
// bootstrap counts must not move, so neither the rules nor the whole app is loaded again.
TEST_F(FiscalEntryTest, ReleaseAndRetryReloadOnlyTheDocumentsWithoutAToast) {
  FiscalEntryModel& m = open();
  const qsizetype rules = count("GET", kRules);
  const qsizetype validations = count("POST", kBootstrap);
  QCoro::waitFor(m.postDocumentAction(1, u"release"_s));
  EXPECT_TRUE(documentById(1).manualReleased);
  QCoro::waitFor(m.postDocumentAction(1, u"retry"_s));
  EXPECT_EQ(documentById(1).attempts, 3);
  EXPECT_TRUE(app.ui.toasts.isEmpty());
  EXPECT_EQ(count("GET", kRules), rules);
  EXPECT_EQ(count("POST", kBootstrap), validations);

  // An id that is not in the queue gives the backend's refusal as a toast. The list holds that one
  // text alone, so the two successes before it added none.
  QCoro::waitFor(m.postDocumentAction(424242, u"retry"_s));
  EXPECT_EQ(toastTexts(), QStringList{composed(u"Nota nao encontrada na fila."_s)});
}

TEST_F(FiscalEntryTest, ARemoveReloadsAndRefreshesAndAFailedRefreshSaysOpa) {
  FiscalEntryModel& m = open();
  const qsizetype validations = count("POST", kBootstrap);
  app.ui.answer(true);
  QCoro::waitFor(m.removeDocumentFromQueue(documentById(1)));
  EXPECT_EQ(toastTexts(), QStringList{u"Nota removida da fila."_s});
  // A lookup that finds nothing gives a record with id 0, so this shows that the invoice has left
  // the list.
  EXPECT_EQ(documentById(1).id, 0);
  EXPECT_EQ(count("POST", kBootstrap), validations + 1);  // the app refreshed

  // From here on the removal itself still succeeds and just the refresh after it fails, so the
  // success text must come first and the failure second.
  failRefreshes();
  app.ui.toasts.clear();
  app.ui.answer(true);
  QCoro::waitFor(m.removeDocumentFromQueue(documentById(2)));
  EXPECT_EQ(toastTexts(), (QStringList{u"Nota removida da fila."_s, opa()}));
  // The settings were dismissed: the failed refresh leaves the operator where they were.
  EXPECT_EQ(state->navigation().currentView(), MonitorView::Products);
}

// One invoice is launched five times with different replies. With HTTP 200 the `status` picks the
// toast's kind, so REJECTED is an error although the request went through, and an empty object
// counts as success with the app's own text.
TEST_F(FiscalEntryTest, LaunchRepliesDecideTheToastAndEveryAcceptedOneReloads) {
  FiscalEntryModel& m = open();
  struct Case {
    Reply reply;
    ToastKind kind;
    QString text;
    bool reloads;
  };
  const Case cases[] = {
      {FakeHttpService::json(200, Json{{"message", "Lancada."}, {"status", "LAUNCHED"}}),
       ToastKind::Success, u"Lancada."_s, true},
      {FakeHttpService::json(200, Json{{"message", "Recusada."}, {"status", "REJECTED"}}),
       ToastKind::Error, u"Recusada."_s, true},
      {FakeHttpService::json(200, Json::object()), ToastKind::Success, u"Nota lancada no Trelmo."_s,
       true},
      // The invoice may be written although the reply is unreadable: reload all the same.
      {FakeHttpService::text(200, "gravado"), ToastKind::Error,
       composed(u"Resposta invalida do backend."_s), true},
      {FakeHttpService::text(409, "{\"message\": \"Nota em uso.\"}"), ToastKind::Error,
       composed(u"Nota em uso."_s), false},
  };
  for (const Case& c : cases) {
    // Replaces the reply of the previous pass for the same path.
    app.monitor.route("POST", documentPath(6, "launch"), c.reply);
    app.ui.toasts.clear();
    const qsizetype loads = count("GET", kDocuments);
    const qsizetype refreshes = count("POST", kBootstrap);
    app.ui.answer(true);
    QCoro::waitFor(m.launchDocumentInTrelmo(documentById(6)));
    ASSERT_FALSE(app.ui.toasts.isEmpty()) << c.text.toStdString();
    EXPECT_EQ(app.ui.toasts[0].kind, c.kind) << c.text.toStdString();
    EXPECT_TRUE(app.ui.toasts[0].message.startsWith(c.text.left(60)))
        << app.ui.toasts[0].message.toStdString();
    // The REJECTED row adds one document load and one app refresh, like the other 200 replies,
    // while the 409 row adds none: a refused request changed nothing that would need reloading.
    EXPECT_EQ(count("GET", kDocuments), loads + (c.reloads ? 1 : 0)) << c.text.toStdString();
    EXPECT_EQ(count("POST", kBootstrap), refreshes + (c.reloads ? 1 : 0)) << c.text.toStdString();
    EXPECT_FALSE(m.loading());
  }
}

// Two overlapping operations share `loading`. If the load simply switched it off at its end, the
// screen would look idle while the launch still waits for its reply.
TEST_F(FiscalEntryTest, ALaunchAndALoadKeepLoadingUntilBothHaveEnded) {
  FiscalEntryModel& m = open();
  app.monitor.route("POST", documentPath(6, "launch"),
                    Reply::held(FakeHttpService::json(200, Json::object())));
  app.ui.answer(true);
  // The task is kept rather than awaited, so the test can go on while the launch is stopped at its
  // held reply.
  QCoro::Task<> launch = m.launchDocumentInTrelmo(documentById(6));
  ASSERT_TRUE(app.monitor.waitForRequest("POST", documentPath(6, "launch")));
  EXPECT_TRUE(QCoro::waitFor(m.loadData()));  // ends first
  EXPECT_TRUE(m.loading());
  // Must come before the wait on the launch, which can't end while its reply is held.
  app.monitor.releaseHolds();
  QCoro::waitFor(std::move(launch));
  EXPECT_FALSE(m.loading());
}

// The reply is held to see the busy id during the request and released to see it cleared. The rule
// count stays the same, so the activation does not reload the whole screen.
TEST_F(FiscalEntryTest, AnActivationMarksItsInvoiceBusyAndReloadsTheDocuments) {
  FiscalEntryModel& m = open();
  app.monitor.route(
      "POST", documentPath(4, "activate-products"),
      Reply::held(FakeHttpService::json(200, Json{{"message", "2 produtos ativados."}})));
  const qsizetype rules = count("GET", kRules);
  app.ui.answer(true);
  QCoro::Task<> activation = m.activateInactiveProducts(documentById(4));
  ASSERT_TRUE(app.monitor.waitForRequest("POST", documentPath(4, "activate-products")));
  EXPECT_EQ(m.activatingDocumentId(), 4);
  app.monitor.releaseHolds();
  QCoro::waitFor(std::move(activation));
  EXPECT_FALSE(m.activatingDocumentId());
  EXPECT_EQ(toastTexts(), QStringList{u"2 produtos ativados."_s});
  EXPECT_EQ(count("GET", kRules), rules);

  // The second half repeats the activation with a failing refresh: the success toast still comes
  // first, followed by the reason the refresh failed.
  failRefreshes();
  app.ui.toasts.clear();
  // Drops the held reply with its "2 produtos ativados." text, so this run gets the fake's own
  // reply and the toast is the default one.
  app.monitor.clearRoutes();
  app.ui.answer(true);
  QCoro::waitFor(m.activateInactiveProducts(documentById(4)));
  EXPECT_EQ(toastTexts(), (QStringList{u"Produtos ativados."_s,
                                       composed(u"Usuario ou senha do Trelmo invalidos."_s)}));
}

// Each row names the time limit that governs one request, the request to hang and the text
// expected. Removal, release and retry give the general failure text, while launch, activation,
// sync and XML upload say that the time ran out.
TEST_F(FiscalEntryTest, EachActionPastItsTimeLimitSaysSo) {
  FiscalEntryModel& m = open();
  const QString timeout = composed(u"Tempo limite atingido ao falar com o monitor local."_s);
  struct Case {
    Dur entry;
    QByteArray method, path;
    std::function<QCoro::Task<>()> run;
    QString text;
  };
  const Case cases[] = {
      {Dur::TimeoutFiscalEntryRemove, "DELETE", documentPath(1),
       [&] {
         // Queued inside the row's function, so an answer exists just for the actions that ask and
         // is used up in the same pass.
         app.ui.answer(true);
         return m.removeDocumentFromQueue(documentById(1));
       },
       opa()},
      {Dur::TimeoutFiscalEntryLaunch, "POST", documentPath(6, "launch"),
       [&] {
         app.ui.answer(true);
         return m.launchDocumentInTrelmo(documentById(6));
       },
       timeout},
      {Dur::TimeoutFiscalEntryActivate, "POST", documentPath(4, "activate-products"),
       [&] {
         app.ui.answer(true);
         return m.activateInactiveProducts(documentById(4));
       },
       timeout},
      {Dur::TimeoutFiscalEntryRelease, "POST", documentPath(1, "release"),
       [&] { return m.postDocumentAction(1, u"release"_s); }, opa()},
      {Dur::TimeoutFiscalEntryRelease, "POST", documentPath(1, "retry"),
       [&] { return m.postDocumentAction(1, u"retry"_s); }, opa()},
      {Dur::TimeoutFiscalEntrySync, "POST", kSync, [&] { return m.syncClassified(); }, timeout},
      {Dur::TimeoutFiscalEntryXml, "POST", kXmlManual,
       [&] {
         app.platform.files.push_back(PickedFile(u"nota.xml"_s, "<NFe/>"));
         return m.uploadManualXml();
       },
       timeout},
  };
  for (const Case& c : cases) {
    // Only this row's limit is shortened to 150 ms. An action that used another row's limit would
    // not stop in that time, so the table also checks which entry each action reads.
    app.durations.set(c.entry, 150ms);
    app.monitor.route(c.method, c.path, Reply::hang());
    app.ui.toasts.clear();
    QCoro::waitFor(c.run());
    ASSERT_FALSE(app.ui.toasts.isEmpty()) << c.path.data();
    EXPECT_EQ(app.ui.toasts[0].message, c.text) << c.path.data();
    EXPECT_EQ(app.ui.toasts[0].kind, ToastKind::Error) << c.path.data();
    // Puts the limit back and frees the hanging request, so the next pass starts with normal
    // timing.
    app.durations.set(c.entry, Durations::base()[c.entry]);
    app.monitor.releaseHangs();
  }
}

// Covers the form the upload sends and how its time limit applies. With the limit cut to 200 ms
// and the reply body trickling in, the upload must still end in the success toast: a slow body is
// no timeout once the head has come.
TEST_F(FiscalEntryTest, TheXmlGoesAsOneFilePartAndASlowBodyAfterTheHeadIsRead) {
  FiscalEntryModel& m = open();
  app.durations.set(Dur::TimeoutFiscalEntryXml, 200ms);
  app.monitor.route("POST", kXmlManual,
                    Reply::trickle(R"({"message": "XML recebido pela Brivex."})", 4, 150ms));
  // The name holds quotes and a line break, which would break the part's header if written as they
  // are. The quotes arrive as %22 and the line break is gone, so the name becomes nota
  // %221%22.xml.
  app.platform.files.push_back(PickedFile(u"nota \"1\"\r\n.xml"_s, "<NFe>1</NFe>"));
  QCoro::Task<> upload = m.uploadManualXml();
  // The flag is polled for up to 5 seconds, because it need not be set yet when the call returns
  // its task.
  ASSERT_TRUE(QTest::qWaitFor([&] { return m.uploadingXml(); }, 5000));
  QCoro::waitFor(std::move(upload));
  EXPECT_EQ(toastTexts(), QStringList{u"XML recebido pela Brivex."_s});
  EXPECT_FALSE(m.uploadingXml());
  ASSERT_EQ(app.platform.fileRequests.size(), 1);
  EXPECT_EQ(app.platform.fileRequests[0].extensions, QStringList{u"xml"_s});
  EXPECT_EQ(app.platform.fileRequests[0].maxBytes, FiscalEntryModel::kMaxXmlBytes);
  const QList<Request> posts = app.monitor.requests("POST", kXmlManual);
  ASSERT_EQ(posts.size(), 1);
  const auto parts = posts[0].formParts();
  ASSERT_TRUE(parts);
  // The file must be the form's only part, with no extra fields beside it.
  ASSERT_EQ(parts->size(), 1);
  EXPECT_EQ(parts->front().name, "file");
  EXPECT_EQ(parts->front().fileName, "nota %221%22.xml");
  EXPECT_EQ(parts->front().body, "<NFe>1</NFe>");
  bool octet = false;
  // Header names are case-insensitive, so the name is lowered before comparing; the value must
  // match exactly.
  for (const auto& [name, value] : parts->front().headers)
    octet |= name.toLower() == "content-type" && value == "application/octet-stream";
  EXPECT_TRUE(octet);
  // The screen's own lists are not reloaded after an upload.
  EXPECT_EQ(count("GET", kDocuments), 1);
}

// Covers an empty file, a cancelled pick and a file over the size bound. The first two use one
// flow each, and the oversized file goes through both.
TEST_F(FiscalEntryTest, XmlPicksThatGiveNothingSendNothing) {
  FiscalEntryModel& m = open();
  app.platform.files.push_back(PickedFile(u"vazio.xml"_s, ""));
  QCoro::waitFor(m.launchManualXml());
  app.platform.files.push_back(PickCancelled());
  QCoro::waitFor(m.uploadManualXml());
  // A file over the 20 MiB bound is never read; each flow says why nothing went.
  for (const bool launch : {false, true}) {
    app.platform.files.push_back(PickTooLarge(u"enorme.xml"_s));
    QCoro::waitFor(launch ? m.launchManualXml() : m.uploadManualXml());
  }
  // The bound is 20 * 1024 * 1024 = 20971520 bytes, though the message to the operator says 20 MB.
  // qint64 matches the type of the request's field.
  EXPECT_EQ(app.platform.fileRequests.back().maxBytes, qint64(20) * 1024 * 1024);
  const QString tooLarge = u"O arquivo enorme.xml passa do limite de 20 MB."_s;
  // Four picks give three toasts: the cancelled one is silent, since the operator chose to stop.
  EXPECT_EQ(toastTexts(), (QStringList{u"O XML selecionado esta vazio."_s, tooLarge, tooLarge}));
  EXPECT_EQ(app.ui.toasts.back().kind, ToastKind::Warning);
  EXPECT_FALSE(m.uploadingXml() || m.launchingXml());
  EXPECT_EQ(count("POST", kXmlManual) + count("POST", kXmlLaunch), 0);
}

// A branch qualifies when it is both enabled and has a key. Each of the two here meets one
// condition, so a check that looked at the conditions across different branches would wrongly let
// the flows run.
TEST_F(FiscalEntryTest, WithoutAQualifyingBranchTheUploadAndTheSyncOnlyWarn) {
  // One branch enabled without a key, one with a key but disabled.
  app.monitor.loadScenario(u"fiscal_entry_500"_s);
  // The same two branches go into the settings and the branch list, so both sources agree. The
  // alias of two spaces must count as no key.
  Json settings = app.monitor.settings();
  settings["branches"] = Json::parse(R"([
      {"branchId": "1", "branchName": "A", "tokenAlias": "  ", "enabled": true},
      {"branchId": "2", "branchName": "B", "tokenAlias": "chave", "enabled": false}])");
  app.monitor.setSettings(settings);
  app.monitor.setBranches(
      Json::parse(R"([{"id": "1", "name": "A", "enabled": true, "tokenAlias": "  "},
                                          {"id": "2", "name": "B", "enabled": false, "tokenAlias": "chave"}])"));
  // Login, settings and branches are in place before the start, so the model sees them from its
  // first load.
  storeLogin(u"operador"_s, u"senha"_s);
  startSettled();
  FiscalEntryModel& m = enter();
  settle();
  // Drops whatever start and entry showed, leaving just the two warnings to compare.
  app.ui.toasts.clear();
  QCoro::waitFor(m.uploadManualXml());
  QCoro::waitFor(m.syncClassified());
  const QString warning =
      u"Habilite uma filial e informe a chave Brivex em Configuracoes > Filiais."_s;
  EXPECT_EQ(toastTexts(), (QStringList{warning, warning}));
  // The upload warns before it opens the picker, so the operator is not asked for a file that
  // can't be sent.
  EXPECT_TRUE(app.platform.fileRequests.isEmpty());
  EXPECT_EQ(count("POST", kSync), 0);
  // The manual launch needs no branch: it still opens the picker.
  QCoro::waitFor(m.launchManualXml());
  EXPECT_EQ(app.platform.fileRequests.size(), 1);
}

// Follows one reply to two places: the toast carries the whole message, while the top bar's
// activity gets a shortened one with its own title.
TEST_F(FiscalEntryTest, AManualLaunchClosesTheTopBarActivity) {
  FiscalEntryModel& m = open();
  // The text has 15 + 300 = 315 characters. The activity shows the first 220 and "...", 223 in
  // all, while the toast keeps all 315.
  const QString longMessage = u"Nota ja existe "_s + QString(300, u'x');
  // The status comes with spaces around it and in mixed case, and must still be recognised as
  // already registered: a warning, not a success or an error.
  app.monitor.route("POST", kXmlLaunch,
                    FakeHttpService::json(200, Json{{"message", longMessage.toStdString()},
                                                    {"status", " Already_Registered "}}));
  app.platform.files.push_back(PickedFile(u"nota.xml"_s, "<NFe/>"));
  // The top bar shows the finished activity a moment only: every change of it is kept.
  QList<std::pair<QString, QString>> shown;
  const BrivexActivity& activity = state->activity();
  // Connected before the launch starts, since the finished text may already be replaced by the
  // time the launch returns.
  QObject::connect(&activity, &StatePart::changed, [&] {
    shown.append({activity.activityTitle(), activity.activityMessage()});
  });
  QCoro::waitFor(m.launchManualXml());
  EXPECT_TRUE(
      shown.contains(std::pair(u"Nota ja lancada"_s, QString(longMessage.left(220) + u"..."_s))));
  ASSERT_EQ(app.ui.toasts.size(), 1);
  EXPECT_EQ(app.ui.toasts[0].kind, ToastKind::Warning);
  EXPECT_EQ(app.ui.toasts[0].message, longMessage);
  // One load from opening the screen and one after the launch, so an already registered invoice
  // still reloads the list.
  EXPECT_EQ(count("GET", kDocuments), 2);
  EXPECT_FALSE(m.launchingXml());
}

// The sync itself succeeds and only the refresh after it fails. The success text must stay,
// followed by one warning that the data on screen may be old, and the operator is not moved to
// another view.
TEST_F(FiscalEntryTest, ASyncWhoseRefreshFailsWarnsOnce) {
  FiscalEntryModel& m = open();
  failRefreshes();
  QCoro::waitFor(m.syncClassified());
  EXPECT_EQ(
      toastTexts(),
      (QStringList{
          u"Consulta finalizada."_s,
          u"A operacao foi concluida, mas a tela nao conseguiu atualizar agora. Use Atualizar para recarregar os dados."_s}));
  EXPECT_EQ(state->navigation().currentView(), MonitorView::Products);
  EXPECT_FALSE(m.syncing());
}

// A refused XML upload, manual launch or sync still refreshes the app, and a refresh that fails
// then is said after the refusal; the last refresh after that failure is quiet.
TEST_F(FiscalEntryTest, ARefusalWhoseRefreshFailsSaysBoth) {
  FiscalEntryModel& m = open();
  failRefreshes();
  // A pointer to member is enough here, because the three flows take no arguments and differ just
  // in the path they post to.
  struct Case {
    const char* path;
    QCoro::Task<> (FiscalEntryModel::*run)();
  };
  const Case cases[] = {{kXmlManual, &FiscalEntryModel::uploadManualXml},
                        {kXmlLaunch, &FiscalEntryModel::launchManualXml},
                        {kSync, &FiscalEntryModel::syncClassified}};
  for (const Case& c : cases) {
    // The refusal is plain text, not JSON, and its words must still reach the toast.
    app.monitor.route("POST", c.path, FakeHttpService::text(422, "Recusado pela Brivex"));
    // Queued on every pass, though the sync uses no file; the clear at the end of the pass removes
    // what was left over.
    app.platform.files.push_back(PickedFile(u"nota.xml"_s, "<NFe/>"));
    app.ui.toasts.clear();
    const qsizetype refreshes = count("POST", kBootstrap);
    QCoro::waitFor((m.*c.run)());
    EXPECT_EQ(toastTexts(), (QStringList{composed(u"Recusado pela Brivex"_s),
                                         composed(u"Usuario ou senha do Trelmo invalidos."_s)}))
        << c.path;
    // The refresh after the refusal and the quiet one after its failure.
    EXPECT_GE(count("POST", kBootstrap), refreshes + 2) << c.path;
    EXPECT_FALSE(m.uploadingXml() || m.launchingXml() || m.syncing()) << c.path;
    app.platform.files.clear();
  }
}

// Leaving the screen does not cancel the request already sent, so its reply still arrives and the
// flow runs to its end. It must then show no toast, send no follow-up request and announce no
// change.
TEST_F(FiscalEntryTest, LeavingWhileALaunchOrTheSyncIsHeldChangesNothing) {
  for (const bool sync : {false, true}) {
    FiscalEntryModel& m = open();
    const QByteArray path = sync ? QByteArray(kSync) : documentPath(6, "launch");
    app.monitor.route("POST", path, Reply::held(FakeHttpService::json(200, Json::object())));
    // Only the launch asks for confirmation, so no answer is queued for the sync.
    if (!sync) app.ui.answer(true);
    QCoro::Task<> action = sync ? m.syncClassified() : m.launchDocumentInTrelmo(documentById(6));
    ASSERT_TRUE(app.monitor.waitForRequest("POST", path));
    // The reload and the app's refresh; the top bar's own polls go on regardless.
    const auto followUps = [&] { return count("GET", kDocuments) + count("POST", kBootstrap); };
    // Counted while the reply is held, so anything added later comes from the flow going on after
    // the screen was left.
    const qsizetype requests = followUps();
    int changes = 0;
    QObject::connect(&m, &StatePart::changed, [&changes] { ++changes; });
    // Comes before the release, so that the reply finds the screen already left.
    m.markLeft();
    app.monitor.releaseHolds();
    QCoro::waitFor(std::move(action));
    EXPECT_TRUE(app.ui.toasts.isEmpty()) << sync;
    EXPECT_EQ(followUps(), requests) << sync;
    EXPECT_EQ(changes, 0) << sync;
    // Each pass opens its own model. The old one goes before the state it was opened with, and `m`
    // must not be used after this.
    model.reset();
    state.reset();
  }
}
