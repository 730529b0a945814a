/*
 * Runs the model's actions one by one and checks what they send, which toasts they raise and which
 * busy marks they leave behind. A test first sets the fake's routes and queues the answers the
 * operator will give, then calls the action and lets QCoro::waitFor turn the event loop until its
 * coroutine ends. Queued answers are used up in the order the model asks, so their order is part
 * of each test. Replies held back by the fake let a test look at the model while a request is
 * still pending, until releaseHolds lets them go.
 */
#include "app/features/fiscal_documents/model/tests/fiscal_documents_test_fixture.h"

// The operator's actions against the fake backend: consults, manifestation, fiscal entry,
// downloads, details and copy, and the screen left while one waits.

using namespace Qt::StringLiterals;
using std::chrono::milliseconds;

// A branch that does not answer neither stops the walk nor counts in its final toast.
TEST_F(FiscalDocumentsTest, ConsultingAllCountsOnlyTheBranchesThatAnswered) {
  stock();
  FiscalDocumentsModel& m = open();
  // Only branch 2's consult runs out of time. Each consult reads its time-out when it is sent,
  // right after the model marks its branch as being consulted; a short time-out for all would
  // let an answer a loaded machine delays read as none.
  QObject shortOnlyForBranch2;
  // The local receiver bounds the connection's life: it is cut when this scope ends, so the lambda
  // cannot run with references to locals that are gone.
  QObject::connect(&m, &StatePart::changed, &shortOnlyForBranch2, [&] {
    app.durations.set(Dur::TimeoutFiscalDocumentConsult,
                      m.consultingBranchIds().contains(u"2"_s)
                          ? milliseconds(150)
                          : Durations::forTests()[Dur::TimeoutFiscalDocumentConsult]);
  });
  // A held reply never arrives during the walk, so the consult of branch 2 can end only by its
  // time-out.
  app.monitor.route("POST", consultPath("2"), Reply::held(FakeHttpService::json(200, Json{})));
  // Opening the screen has already loaded the overview, so the later check compares against this
  // count.
  const qsizetype before = overviewLoads();
  QCoro::waitFor(m.consultReadyBranches());
  EXPECT_EQ(app.monitor.requests("POST", consultPath("1")).size(), 1);
  EXPECT_EQ(app.monitor.requests("POST", consultPath("3")).size(), 1);
  // One reload serves the whole walk, not one for each branch.
  EXPECT_EQ(overviewLoads(), before + 1);
  EXPECT_EQ(toastTexts(), QStringList{u"2 filial(is) consultada(s)."_s});
  EXPECT_FALSE(m.consultingAll());
  EXPECT_TRUE(m.consultingBranchIds().isEmpty());
  // Let go only after the checks, so that the late answer cannot influence them.
  app.monitor.releaseHolds();
}

TEST_F(FiscalDocumentsTest, ConsultingAllSkipsABranchTheEngineRefused) {
  stock();
  FiscalDocumentsModel& m = open();
  // The status is 200, so only the body's "ok" tells the refusal; of the three branches, two are
  // left to count.
  app.monitor.route("POST", consultPath("3"),
                    FakeHttpService::json(200, Json{{"ok", false}, {"xMotivo", "Rejeicao"}}));
  QCoro::waitFor(m.consultReadyBranches());
  EXPECT_EQ(toastTexts(), QStringList{u"2 filial(is) consultada(s)."_s});
}

TEST_F(FiscalDocumentsTest, ConsultingAllWithoutAReadyBranchSaysSo) {
  // The only branch is not ready, which leaves the walk nothing to send. The operator gets a
  // notice rather than an error.
  app.monitor.setFiscalBranches(Json::array({branch("1", false)}));
  FiscalDocumentsModel& m = open();
  QCoro::waitFor(m.consultReadyBranches());
  ASSERT_EQ(app.ui.toasts.size(), 1);
  EXPECT_EQ(app.ui.toasts[0].kind, ToastKind::Info);
  EXPECT_EQ(app.ui.toasts[0].title, u"Nada para consultar"_s);
  EXPECT_EQ(app.ui.toasts[0].message, u"Nenhuma filial pronta para consultar a SEFAZ."_s);
}

TEST_F(FiscalDocumentsTest, AConsultPostsNothingButItsAddress) {
  // The blank and the slash must be escaped as %20 and %2F, or the slash would split the id into
  // two path segments.
  app.monitor.setFiscalBranches(Json::array({branch("filial 1/a")}));
  FiscalDocumentsModel& m = open();
  QCoro::waitFor(m.consultBranch(m.overview()->branches[0]));
  const auto sent = app.monitor.requests("POST", consultPath("filial%201%2Fa"));
  ASSERT_EQ(sent.size(), 1);
  EXPECT_TRUE(sent[0].body.isEmpty());
  // Without a body, no content type may be announced either.
  EXPECT_FALSE(sent[0].header("Content-Type"));
  EXPECT_EQ(toastTexts(), QStringList{u"Consulta concluida."_s});
}

// A reply below 400 whose "ok" is the literal false is an error, for the manifestation and the
// one-branch consult alike; either way the overview reloads silently.
TEST_F(FiscalDocumentsTest, TheEnginesRefusalIsAnErrorForBothActions) {
  // The two actions share the reply but not their fallback texts, hence one expected text for
  // each.
  struct Case {
    Json reply;
    ToastKind kind;
    QString consultText;
    QString manifestText;
  };
  // A blank "message" is passed over in favour of the next filled field, here "error". The text
  // "false" is not the literal false, so it counts as success, as does a reply without "ok".
  const Case cases[] = {
      {Json{{"ok", false}, {"xMotivo", "Rejeicao: duplicidade"}}, ToastKind::Error,
       u"Rejeicao: duplicidade"_s, u"Rejeicao: duplicidade"_s},
      {Json{{"ok", false}, {"message", " "}, {"error", "certificate_expired"}}, ToastKind::Error,
       u"certificate_expired"_s, u"certificate_expired"_s},
      {Json{{"ok", false}}, ToastKind::Error, u"A consulta nao foi concluida."_s,
       u"A SEFAZ nao aceitou o evento."_s},
      {Json{{"ok", "false"}}, ToastKind::Success, u"Consulta concluida."_s,
       u"Manifestacao concluida."_s},
      {Json{{"ok", true}, {"message", "Evento enviado"}}, ToastKind::Success, u"Evento enviado"_s,
       u"Evento enviado"_s},
      {Json::object(), ToastKind::Success, u"Consulta concluida."_s, u"Manifestacao concluida."_s},
  };
  stock();
  FiscalDocumentsModel& m = open();
  for (const Case& c : cases) {
    // Starting each case without toasts makes index 0 the consult's and index 1 the
    // manifestation's.
    app.ui.toasts.clear();
    app.monitor.route("POST", consultPath("1"), FakeHttpService::json(200, c.reply));
    app.monitor.route("POST", documentPath("1", "k1", "manifest"),
                      FakeHttpService::json(200, c.reply));
    qsizetype loads = overviewLoads();
    QCoro::waitFor(m.consultBranch(m.overview()->branches[0]));
    EXPECT_EQ(overviewLoads(), loads + 1) << c.reply.dump();
    // Event 210210 asks only for the confirmation, so one queued answer is enough.
    app.ui.answer(true);
    QCoro::waitFor(m.manifestDocument(shown(0), u"210210"_s));
    // Counted from before the consult: one reload by each action, whether it was refused or not.
    EXPECT_EQ(overviewLoads(), loads + 2) << c.reply.dump();
    ASSERT_EQ(app.ui.toasts.size(), 2) << c.reply.dump();
    EXPECT_EQ(app.ui.toasts[0].kind, c.kind) << c.reply.dump();
    EXPECT_EQ(app.ui.toasts[0].message, c.consultText) << c.reply.dump();
    EXPECT_EQ(app.ui.toasts[1].kind, c.kind) << c.reply.dump();
    EXPECT_EQ(app.ui.toasts[1].message, c.manifestText) << c.reply.dump();
  }
  // The busy marks must be gone after refusals too, or the row and the branch would stay locked.
  EXPECT_TRUE(m.manifestingKeys().isEmpty());
  EXPECT_TRUE(m.consultingBranchIds().isEmpty());
}

TEST_F(FiscalDocumentsTest, TheManifestationAsksThenPostsItsBody) {
  app.monitor.setFiscalBranches(Json::array({branch("filial 1")}));
  app.monitor.setFiscalDocuments(Json::array({document("filial 1", "35/25")}));
  FiscalDocumentsModel& m = open();
  // Both ids are escaped separately, so the slash within the key does not add a segment.
  const QByteArray path = documentPath("filial%201", "35%2F25", "manifest");

  // The confirmation takes the first answer and the justification prompt the second.
  app.ui.answer(true);
  app.ui.answer(u"  mercadoria nao recebida "_s);
  QCoro::waitFor(m.manifestDocument(shown(0), u"210240"_s));
  ASSERT_EQ(app.ui.confirmRequests.size(), 1);
  EXPECT_EQ(app.ui.confirmRequests[0].title, u"Confirmar manifestacao"_s);
  EXPECT_EQ(app.ui.confirmRequests[0].message,
            u"Enviar \"Operacao nao realizada\" para a SEFAZ na nota NF 1234 serie 1?"_s);
  ASSERT_EQ(app.ui.textPromptRequests.size(), 1);
  EXPECT_EQ(app.ui.textPromptRequests[0].title, u"Operacao nao realizada"_s);
  EXPECT_EQ(app.ui.textPromptRequests[0].maxLines, 5);
  auto sent = app.monitor.requests("POST", path);
  ASSERT_EQ(sent.size(), 1);
  // The comparison is byte for byte, which works because ordered_json keeps the keys in the order
  // they were inserted.
  EXPECT_EQ(sent[0].body,
            R"({"eventCode":"210240","sequence":1,"justification":"mercadoria nao recebida"})");
  EXPECT_EQ(sent[0].header("Content-Type"), "application/json");

  // Kept as the engine expects it: a blank justification is not sent, the engine refuses.
  app.ui.answer(true);
  app.ui.answer(u"   "_s);
  QCoro::waitFor(m.manifestDocument(shown(0), u"210220"_s));
  sent = app.monitor.requests("POST", path);
  ASSERT_EQ(sent.size(), 2);
  // A justification of blanks leaves the key out altogether instead of sending an empty text.
  EXPECT_EQ(sent[1].body, R"({"eventCode":"210220","sequence":1})");
  EXPECT_EQ(app.ui.toasts.last().kind, ToastKind::Error);
  EXPECT_EQ(app.ui.toasts.last().message, u"Justificativa obrigatoria."_s);

  // Dismissed, refused or cancelled: nothing sent, nothing said.
  const qsizetype toasts = app.ui.toasts.size();
  // Three ways out: the confirmation dismissed, the confirmation refused, and the confirmation
  // accepted but the prompt dismissed. A dismissed prompt cancels the action, whereas the blank
  // text above still sent it.
  app.ui.answer(FakeUi::Dismissed{});
  QCoro::waitFor(m.manifestDocument(shown(0), u"210200"_s));
  app.ui.answer(false);
  QCoro::waitFor(m.manifestDocument(shown(0), u"210200"_s));
  app.ui.answer(true);
  app.ui.answer(FakeUi::Dismissed{});
  QCoro::waitFor(m.manifestDocument(shown(0), u"210240"_s));
  // Still the two requests from before, so none of the three attempts reached the backend.
  EXPECT_EQ(app.monitor.requests("POST", path).size(), 2);
  EXPECT_EQ(app.ui.toasts.size(), toasts);
}

TEST_F(FiscalDocumentsTest, FiscalEntryActionsSendTheSelectedDocumentsWithXml) {
  app.monitor.setFiscalBranches(Json::array({branch("1")}));
  app.monitor.setFiscalDocuments(
      Json::array({document("1", "w55", "55", true, "written"), document("1", "c57", "57", true),
                   document("1", "noxml", "55", false)}));
  FiscalDocumentsModel& m = open();
  // Nothing is selected yet, so this ends in a toast without a request; the count of two further
  // down confirms it.
  QCoro::waitFor(m.runFiscalEntryAction(u"send_to_fiscal_entry"_s));
  EXPECT_EQ(app.ui.toasts.last().title, u"Nada para processar"_s);
  m.selectAll(true);
  QCoro::waitFor(m.runFiscalEntryAction(u"launch_in_trelmo"_s));
  QCoro::waitFor(m.runFiscalEntryAction(u"send_to_fiscal_entry"_s));
  const auto sent = app.monitor.requests("POST", kFiscalEntry);
  ASSERT_EQ(sent.size(), 2);
  // Launching leaves out w55, which is already written, and noxml, so only c57 goes.
  EXPECT_EQ(sent[0].body,
            R"({"action":"launch_in_trelmo","documents":[{"branchId":"1","accessKey":"c57"}]})");
  // Sending leaves out only the document without XML; w55 goes again although it is written.
  EXPECT_EQ(sent[1].body, R"({"action":"send_to_fiscal_entry","documents":[{"branchId":"1",)"
                          R"("accessKey":"w55"},{"branchId":"1","accessKey":"c57"}]})");
  EXPECT_EQ(app.ui.toasts.last().kind, ToastKind::Success);
  EXPECT_FALSE(m.runningAction());
}

TEST_F(FiscalDocumentsTest, DownloadsOpenTheBrowserAndCountWhatOpened) {
  stock();
  FiscalDocumentsModel& m = open();
  m.toggleSelected(shown(0).selectionKey(), true);
  m.toggleSelected(shown(1).selectionKey(), true);
  m.toggleSelected(shown(2).selectionKey(), true);
  // One answer for each address opened, in order. The second fails, yet the third is still tried,
  // and the toast counts two.
  app.platform.launchAnswers = {true, false, true};
  QCoro::waitFor(m.downloadSelectedDocuments(u"danfe"_s));
  ASSERT_EQ(app.platform.openedUrls.size(), 3);
  EXPECT_EQ(app.platform.openedUrls[0].toEncoded(),
            app.monitor.baseUrl().toUtf8() + documentPath("1", "k1", "danfe"));
  EXPECT_EQ(toastTexts().last(), u"2 download(s) iniciado(s)."_s);

  // When none opens, the operator sees an error instead of a count of zero.
  app.platform.launchAnswers = {false, false, false};
  QCoro::waitFor(m.downloadSelectedDocuments(u"xml"_s));
  EXPECT_EQ(app.ui.toasts.last().kind, ToastKind::Error);
  EXPECT_EQ(app.ui.toasts.last().message, u"Nao foi possivel abrir o download."_s);

  // A single download names its own row and does not depend on the selection, which still holds
  // the first three.
  app.platform.launchAnswers = {false};
  QCoro::waitFor(m.downloadDocument(shown(4), u"xml"_s));
  EXPECT_EQ(app.ui.toasts.last().message, u"Nao foi possivel abrir o download."_s);
  EXPECT_EQ(app.platform.openedUrls.last().path(),
            QString::fromUtf8(documentPath("1", "k5", "xml")));
}

TEST_F(FiscalDocumentsTest, CopyPutsTextOnTheClipboardButNeverABlankOne) {
  FiscalDocumentsModel& m = open();
  QCoro::waitFor(m.copy(u"3525"_s));
  QCoro::waitFor(m.copy(u"  "_s));
  QCoro::waitFor(m.copy(QString()));
  // Of three calls only the first reaches the clipboard. The blank and the null text leave it
  // untouched and raise a warning each.
  EXPECT_EQ(app.platform.clipboardTexts, QStringList{u"3525"_s});
  ASSERT_EQ(app.ui.toasts.size(), 3);
  EXPECT_EQ(app.ui.toasts[0].title, u"Copiado"_s);
  EXPECT_EQ(app.ui.toasts[0].message, u"Texto enviado para a area de transferencia."_s);
  EXPECT_EQ(app.ui.toasts[1].kind, ToastKind::Warning);
  EXPECT_EQ(app.ui.toasts[1].message, u"Nada para copiar."_s);
}

TEST_F(FiscalDocumentsTest, DetailsShowTheirDialogOrTheFailure) {
  stock();
  FiscalDocumentsModel& m = open();
  QCoro::waitFor(m.viewDocumentDetails(shown(1)));
  ASSERT_EQ(shownDetails.size(), 1);
  EXPECT_EQ(shownDetails[0].accessKey, u"k2"_s);
  // The mark of the row whose details are loading is cleared once the action ends.
  EXPECT_FALSE(m.detailsKey());
  // An array is valid JSON but no object, so reading it fails: the dialog count stays at one and
  // the reason goes into the toast.
  app.monitor.route("GET", documentPath("1", "k1", "details"),
                    FakeHttpService::json(200, Json::array()));
  QCoro::waitFor(m.viewDocumentDetails(shown(0)));
  EXPECT_EQ(shownDetails.size(), 1);
  EXPECT_EQ(toastTexts(), QStringList{u"Nao foi possivel validar a conexao com o Trelmo. "
                                      u"Detalhe: Exception: Resposta invalida do backend."_s});
}

TEST_F(FiscalDocumentsTest, TheBranchesDialogConsultsTheBranchChosen) {
  stock();
  FiscalDocumentsModel& m = open();
  // No branch is chosen in the dialog this time, so closing it must not consult.
  QCoro::waitFor(m.showMonitoredBranches());
  ASSERT_EQ(shownBranches.size(), 1);
  EXPECT_EQ(shownBranches[0].size(), 3);
  EXPECT_TRUE(app.monitor.requests("POST", consultPath("2")).isEmpty());
  // The fake dialog returns this choice, and the model goes on to consult that branch alone.
  branchChoice = m.overview()->branches[1];
  QCoro::waitFor(m.showMonitoredBranches());
  EXPECT_EQ(app.monitor.requests("POST", consultPath("2")).size(), 1);
}

// Each branch keeps its mark until its own reply: the one answered first leaves the other
// consulting, which takes no second consult meanwhile, from the dialog or the walk.
TEST_F(FiscalDocumentsTest, ABranchBeingConsultedRefusesASecondConsultUntilItsReply) {
  stock();
  FiscalDocumentsModel& m = open();
  app.monitor.route("POST", consultPath("2"), Reply::held(FakeHttpService::json(200, Json{})));
  // Both leave before either reply can be read.
  QCoro::Task<> first = m.consultBranch(m.overview()->branches[0]);
  // A QCoro task starts running when it is called, so both branches are marked before the event
  // loop turns even once.
  QCoro::Task<> second = m.consultBranch(m.overview()->branches[1]);
  EXPECT_EQ(m.consultingBranchIds(), (QSet<QString>{u"1"_s, u"2"_s}));
  // Only the first consult is awaited. Its end must remove its own mark and leave the other.
  QCoro::waitFor(std::move(first));
  EXPECT_EQ(m.consultingBranchIds(), QSet<QString>{u"2"_s});

  branchChoice = m.overview()->branches[1];
  QCoro::waitFor(m.showMonitoredBranches());
  // The dialog is told which branches are busy; choosing one of them sends nothing.
  EXPECT_EQ(branchesBusy, QSet<QString>{u"2"_s});
  app.ui.toasts.clear();
  QCoro::waitFor(m.consultReadyBranches());
  // Branch 1 was asked once on its own and once by the walk. Branch 2 stays at its first request,
  // since both the dialog's choice and the walk passed it over.
  EXPECT_EQ(app.monitor.requests("POST", consultPath("1")).size(), 2);
  EXPECT_EQ(app.monitor.requests("POST", consultPath("2")).size(), 1);
  EXPECT_EQ(app.monitor.requests("POST", consultPath("3")).size(), 1);
  EXPECT_EQ(toastTexts(), QStringList{u"2 filial(is) consultada(s)."_s});
  // The end of the walk must not wipe a mark it did not set.
  EXPECT_EQ(m.consultingBranchIds(), QSet<QString>{u"2"_s});

  app.monitor.releaseHolds();
  QCoro::waitFor(std::move(second));
  EXPECT_TRUE(m.consultingBranchIds().isEmpty());
}

TEST_F(FiscalDocumentsTest, LeavingWhileARequestIsHeldShowsNothingOfItsReply) {
  stock();
  FiscalDocumentsModel& m = open();
  app.monitor.route("POST", documentPath("1", "k1", "manifest"),
                    Reply::held(FakeHttpService::json(200, Json{{"ok", true}})));
  app.monitor.route("GET", documentPath("1", "k2", "details"),
                    Reply::held(FakeHttpService::json(200, Json::object())));
  app.ui.answer(true);
  auto manifest = m.manifestDocument(shown(0), u"210210"_s);
  auto details = m.viewDocumentDetails(shown(1));
  // Both requests must have reached the backend before the screen is left; otherwise the test
  // could pass without any reply being pending.
  ASSERT_TRUE(app.monitor.waitForRequest("POST", documentPath("1", "k1", "manifest")));
  ASSERT_TRUE(app.monitor.waitForRequest("GET", documentPath("1", "k2", "details")));
  // An accepted manifestation normally reloads the overview, so this count shows that the reload
  // is dropped as well.
  const qsizetype loads = overviewLoads();
  // Leaving comes before the release, so that both replies find the screen gone.
  leave();
  app.monitor.releaseHolds();
  // The coroutines are still awaited to their end: leaving must let them finish quietly, not hang.
  QCoro::waitFor(std::move(manifest));
  QCoro::waitFor(std::move(details));
  EXPECT_TRUE(app.ui.toasts.isEmpty());
  EXPECT_TRUE(shownDetails.isEmpty());
  EXPECT_EQ(overviewLoads(), loads);
}
