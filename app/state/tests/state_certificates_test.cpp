/*
 * Drives the certificates part of a started state against a scripted HTTP backend, file picker and
 * operator. A test first queues replies, files and answers, then starts the coroutine and waits
 * for it, because an upload takes its file, its passphrase and its reply from those queues in that
 * order. Results are read back from three places: the branch ids in list order, the set of busy
 * ids, and the texts on the message bar. The recorded requests show what was sent, or that nothing
 * was. Tables of replies run over one state, so each round puts the list and the message bar back
 * first.
 */
#include <QSignalSpy>

#include "app/state/tests/state_fixture.h"

// A branch's A1 certificate against the fake backend: the list, the upload with its file and
// passphrase, the removal, and one operation at a time per branch.

using namespace Qt::StringLiterals;
using Reply = FakeHttpService::Reply;

namespace {

// Serves the list as it stands, and is also the stem to which uploadPath() adds a branch id.
constexpr char kListPath[] = "/api/monitor/fiscal-documents/certificates";
const QString kMonitorDown = u"Nao foi possivel falar com o monitor local."_s;

// Adds to the started state the helpers for scripting the list, the picked file and the
// passphrase. Expectations compare ids in their order, since a new state for a branch changes its
// position in the list.
class CertificatesTest : public StateTest {
 protected:
  // Settled, showing the certificates of the branches "1", "2" and "3" in this order.
  IntegrationMonitorState& startWithThree() {
    // The state has to exist before showList(), which otherwise sets the route and loads nothing.
    startSettled();
    showList(R"([{"branchId": "1", "status": "expired"}, {"branchId": "2", "status": "ready"},
                 {"branchId": "3"}])");
    return *state;
  }

  // Sets the reply for every later list request, then loads it at once if a state is running.
  // Called before the start it only prepares the route, which the test of the failed settings load
  // relies on.
  void showList(const char* list) {
    app.monitor.route("GET", kListPath, FakeHttpService::json(200, Json::parse(list)));
    if (state) QCoro::waitFor(state->certificates().load());
  }

  // Keeps the order of the list, so a branch that moved to the end can be told from one that
  // stayed.
  QStringList shownIds() const {
    QStringList ids;
    for (const auto& status : state->certificates().certificateStatuses()) ids << status.branchId;
    return ids;
  }

  static BranchConfig branch(const QString& id, const QString& name = {}) {
    BranchConfig b;
    b.id = id;
    // Without a name, id "1" becomes "Filial 1".
    b.name = name.isEmpty() ? u"Filial "_s + id : name;
    return b;
  }

  // The file and the passphrase the operator will pick and type.
  void willPick(QByteArray bytes = "\x30\x82\x0a\x01", QString passphrase = u"segredo"_s) {
    // Files and answers are queues: one call prepares one upload, and an entry that is not used up
    // would be met by the next one.
    app.platform.files.push_back(PickedFile{u"matriz.pfx"_s, std::move(bytes)});
    app.ui.answer(std::move(passphrase));
  }

  // The message bar showed one text starting with `start`, or nothing when it is empty.
  void expectMessageBar(const QString& start, const char* what) const {
    // An empty start cannot be left to startsWith(), which accepts it for any text, so it stands
    // for "no message" instead.
    if (start.isEmpty()) {
      EXPECT_TRUE(app.ui.inlineMessages.isEmpty()) << what;
      return;
    }
    // A fatal failure leaves only this helper. It guards the index below, while the calling test
    // goes on with its next check.
    ASSERT_EQ(app.ui.inlineMessages.size(), 1) << what;
    EXPECT_TRUE(app.ui.inlineMessages[0].startsWith(start)) << what;
  }

  // The id must come percent-encoded: branch "filial 1" is looked up as "filial%201". Uploads use
  // this path with POST and removals with DELETE.
  static QByteArray uploadPath(const QByteArray& encodedId) {
    return QByteArray(kListPath) + '/' + encodedId;
  }
};

}  // namespace

TEST_F(CertificatesTest, TheListFollowsItsReplies) {
  IntegrationMonitorState& s = startWithThree();
  ASSERT_EQ(shownIds(), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
  // The order matters, as the rounds share one list: 3 entries stay 3 after both unusable replies,
  // then the cut connection leaves 0. Were the cut first, the kept list would already be empty.
  const std::pair<Reply, qsizetype> cases[] = {
      {FakeHttpService::text(500, "[]"), 3},            // refused: kept
      {FakeHttpService::json(200, Json::object()), 3},  // not a list: kept
      {Reply::reset(), 0},                              // no answer: emptied
  };
  for (const auto& [reply, shown] : cases) {
    app.monitor.route("GET", kListPath, reply);
    QCoro::waitFor(s.certificates().load());
    EXPECT_EQ(s.certificates().certificateStatuses().size(), shown);
  }
  // None of the three failed loads is reported to the operator.
  EXPECT_TRUE(app.ui.inlineMessages.isEmpty());
}

TEST_F(CertificatesTest, AnUploadSendsTheFormAndShowsTheNewState) {
  IntegrationMonitorState& s = startSettled();
  // The escape \x82 ends at "P", which is no hex digit, so the content is six bytes: 0x30, 0x82
  // and "PKCS".
  willPick("\x30\x82PKCS", u""_s);  // an empty passphrase is still sent
  // The space in the id shows that the path is encoded while the list keeps the plain id. The name
  // differs from the id because the prompt must show the name.
  QCoro::waitFor(s.certificates().upload(branch(u"filial 1"_s, u"Loja Um"_s)));

  ASSERT_EQ(app.platform.fileRequests.size(), 1);
  EXPECT_EQ(app.platform.fileRequests[0].extensions, (QStringList{u"pfx"_s, u"p12"_s}));
  // The picker is told the limit itself: 1 << 20 is 1048576 bytes.
  EXPECT_EQ(app.platform.fileRequests[0].maxBytes, 1 << 20);
  ASSERT_EQ(app.ui.textPromptRequests.size(), 1);
  const TextPromptRequest& prompt = app.ui.textPromptRequests[0];
  EXPECT_EQ(prompt.title, u"Senha do certificado A1"_s);
  EXPECT_EQ(prompt.label, u"Loja Um"_s);
  EXPECT_EQ(prompt.hint, u"Senha do .pfx/.p12"_s);
  EXPECT_EQ(prompt.cancelLabel, u"Cancelar"_s);
  EXPECT_EQ(prompt.confirmLabel, u"Salvar"_s);
  EXPECT_TRUE(prompt.masked);

  const auto sent = app.monitor.requests("POST", uploadPath("filial%201"));
  ASSERT_EQ(sent.size(), 1);
  const auto parts = sent[0].formParts();
  ASSERT_TRUE(parts);
  ASSERT_EQ(parts->size(), 4);
  // Compared by index, so the order of the form counts as well: three text fields, then the
  // archive as the fourth part.
  const std::pair<QByteArray, QByteArray> fields[] = {
      {"passphrase", ""}, {"environment", "producao"}, {"enabled", "true"}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ((*parts)[i].name, fields[i].first);
    EXPECT_EQ((*parts)[i].body, fields[i].second);
    // A text field must carry no file name at all; only the archive has one.
    EXPECT_FALSE((*parts)[i].fileName);
  }
  EXPECT_EQ((*parts)[3].name, "certificate");
  EXPECT_EQ((*parts)[3].fileName, QByteArray("matriz.pfx"));
  EXPECT_EQ((*parts)[3].body, QByteArray("\x30\x82PKCS"));

  // This test loaded no list beforehand, so the single entry is the outcome of the upload.
  ASSERT_EQ(shownIds(), (QStringList{u"filial 1"_s}));
  EXPECT_EQ(s.certificates().certificateStatuses()[0].status, u"ready"_s);
  EXPECT_TRUE(s.certificates().certificateBusyBranchIds().isEmpty());
  EXPECT_TRUE(app.ui.inlineMessages.isEmpty());
  EXPECT_TRUE(app.ui.toasts.isEmpty());
}

TEST_F(CertificatesTest, UploadRepliesByTheirRules) {
  IntegrationMonitorState& s = startWithThree();
  struct Case {
    const char* what;
    Reply reply;
    QStringList ids;  // shown afterwards
    QString message;  // in the message bar (its start); empty: none
  };
  // Starting from 1, 2, 3, a new state for branch 1 gives 2, 3, 1. The failures leave the list
  // untouched and differ only in their text. The body " Senha incorreta. " must lose its leading
  // space, or the comparison of the start would fail.
  const Case cases[] = {
      {"the branch's new state moves to the end",
       FakeHttpService::json(200,
                             {{"branchId", "1"}, {"hasCertificate", true}, {"status", "ready"}}),
       {u"2"_s, u"3"_s, u"1"_s},
       {}},
      {"any other JSON reloads the list", FakeHttpService::json(200, true), {u"9"_s}, {}},
      {"a refusal with a body",
       FakeHttpService::text(422, " Senha incorreta. "),
       {u"1"_s, u"2"_s, u"3"_s},
       u"Senha incorreta."_s},
      {"a refusal without a body",
       FakeHttpService::text(500, ""),
       {u"1"_s, u"2"_s, u"3"_s},
       u"O monitor recusou a operacao. Codigo 500."_s},
      {"a body that is not JSON",
       FakeHttpService::text(200, "ok"),
       {u"1"_s, u"2"_s, u"3"_s},
       u"Nao foi possivel validar a conexao com o Trelmo. Detalhe: "_s},
      {"the connection cut", Reply::reset(), {u"1"_s, u"2"_s, u"3"_s}, kMonitorDown},
  };
  for (const Case& c : cases) {
    // Undoes what the previous round did to the list. It also resets the GET route, so the reply
    // for a reload has to be set after it.
    showList(R"([{"branchId": "1"}, {"branchId": "2"}, {"branchId": "3"}])");
    // Not once: the network layer sends a request again when its connection was cut.
    app.monitor.route("POST", uploadPath("1"), c.reply);
    // What a reload would read now; only the reply that is no object leads to one.
    app.monitor.route("GET", kListPath,
                      FakeHttpService::json(200, Json::parse(R"([{"branchId": "9"}])")));
    // expectMessageBar() wants exactly one text, so those of earlier rounds must go.
    app.ui.inlineMessages.clear();
    willPick();
    QCoro::waitFor(s.certificates().upload(branch(u"1"_s)));
    EXPECT_EQ(shownIds(), c.ids) << c.what;
    expectMessageBar(c.message, c.what);
    EXPECT_TRUE(s.certificates().certificateBusyBranchIds().isEmpty()) << c.what;
  }
  EXPECT_EQ(s.certificates().certificateStatuses().size(), 3);
  // Toasts are not cleared between the rounds, so this covers all of them.
  EXPECT_TRUE(app.ui.toasts.isEmpty());
}

TEST_F(CertificatesTest, ACancelledOrEmptyPickNeverMakesTheBranchBusy) {
  IntegrationMonitorState& s = startWithThree();
  bool everBusy = false;
  // Looks at the busy set on every change. A check after the upload would miss a mark that was set
  // and taken back in between.
  QObject::connect(&s.certificates(), &StatePart::changed, [&] {
    everBusy = everBusy || !s.certificates().certificateBusyBranchIds().isEmpty();
  });
  // Each of the three calls below takes one entry, in this order.
  app.platform.files.push_back(PickCancelled{});                      // picker cancelled
  app.platform.files.push_back(PickedFile{u"vazio.pfx"_s, {}});       // empty file
  app.platform.files.push_back(PickedFile{u"matriz.pfx"_s, "\x30"});  // passphrase cancelled
  // One answer is enough, because the first two calls end before the passphrase is asked.
  app.ui.answer(FakeUi::Dismissed{});
  for (int i = 0; i < 3; ++i) QCoro::waitFor(s.certificates().upload(branch(u"1"_s)));
  EXPECT_EQ(app.platform.fileRequests.size(), 3);
  EXPECT_EQ(app.ui.textPromptRequests.size(), 1);
  EXPECT_FALSE(everBusy);
  EXPECT_TRUE(app.monitor.requests("POST", uploadPath("1")).isEmpty());
  EXPECT_EQ(s.certificates().certificateStatuses().size(), 3);
  // The empty file ends as quietly as the cancelled dialogs.
  EXPECT_TRUE(app.ui.inlineMessages.isEmpty());
}

// An archive past 1 MB is refused on the message bar before it is read, and nothing is asked or
// sent; one of exactly 1 MB goes as any other.
TEST_F(CertificatesTest, AnArchiveLargerThanAnyCertificateIsRefusedByItsSize) {
  IntegrationMonitorState& s = startWithThree();
  bool everBusy = false;
  QObject::connect(&s.certificates(), &StatePart::changed, [&] {
    everBusy = everBusy || !s.certificates().certificateBusyBranchIds().isEmpty();
  });
  // Here the picker itself reports the size and hands over no bytes.
  app.platform.files.push_back(PickTooLarge{u"cadeia.p12"_s});
  // One byte over, 1048577, and delivered with its content: the upload must check the size too and
  // not rely on the picker's limit.
  app.platform.files.push_back(PickedFile{u"grande.pfx"_s, QByteArray((1 << 20) + 1, '\x30')});
  for (int i = 0; i < 2; ++i) QCoro::waitFor(s.certificates().upload(branch(u"1"_s)));
  EXPECT_EQ(app.ui.inlineMessages,
            (QStringList{u"O arquivo cadeia.p12 passa do limite de 1 MB."_s,
                         u"O arquivo grande.pfx passa do limite de 1 MB."_s}));
  EXPECT_TRUE(app.ui.textPromptRequests.isEmpty());
  EXPECT_FALSE(everBusy);
  EXPECT_TRUE(app.monitor.requests("POST", uploadPath("1")).isEmpty());
  EXPECT_EQ(s.certificates().certificateStatuses().size(), 3);

  // The limit is inclusive: 1048576 bytes still pass.
  willPick(QByteArray(1 << 20, '\x30'));
  QCoro::waitFor(s.certificates().upload(branch(u"1"_s)));
  const auto sent = app.monitor.requests("POST", uploadPath("1"));
  ASSERT_EQ(sent.size(), 1);
  const auto parts = sent[0].formParts();
  ASSERT_TRUE(parts);
  ASSERT_EQ(parts->size(), 4);
  EXPECT_EQ((*parts)[3].body.size(), 1 << 20);
  // Still the two refusals from above; the accepted archive added no text.
  EXPECT_EQ(app.ui.inlineMessages.size(), 2);
}

TEST_F(CertificatesTest, ABusyBranchTakesNoSecondOperationWhileOthersGoOn) {
  IntegrationMonitorState& s = startWithThree();
  // The held reply keeps the upload in flight, and branch 1 busy, until releaseHolds().
  app.monitor.routeOnce("POST", uploadPath("1"),
                        Reply::held(FakeHttpService::json(200, {{"branchId", "1"}})));
  willPick();
  // A QCoro task starts running when it is called. It is kept here and not waited for, as waiting
  // now would block on the held reply.
  auto upload = s.certificates().upload(branch(u"1"_s));
  // Once the request has arrived, the picker and the prompt are over and the busy mark can be
  // checked without a race.
  ASSERT_TRUE(app.monitor.waitForRequest("POST", uploadPath("1")));
  EXPECT_EQ(s.certificates().certificateBusyBranchIds(), QSet<QString>{u"1"_s});

  // The busy test comes before the picker: nothing opens, nothing is sent.
  QCoro::waitFor(s.certificates().upload(branch(u"1"_s)));
  QCoro::waitFor(s.certificates().remove(branch(u"1"_s)));
  // The one request belongs to the first upload.
  EXPECT_EQ(app.platform.fileRequests.size(), 1);
  EXPECT_TRUE(app.monitor.requests("DELETE", uploadPath("1")).isEmpty());

  // Another branch is not held back.
  QCoro::waitFor(s.certificates().remove(branch(u"2"_s)));
  // 1, 2, 3 without 2. The removal leaves the busy mark of branch 1 alone.
  EXPECT_EQ(shownIds(), (QStringList{u"1"_s, u"3"_s}));
  EXPECT_EQ(s.certificates().certificateBusyBranchIds(), QSet<QString>{u"1"_s});

  app.monitor.releaseHolds();
  QCoro::waitFor(std::move(upload));
  // The late reply is applied to the list as it is now, not as it was when the upload began: 1, 3
  // becomes 3, 1.
  EXPECT_EQ(shownIds(), (QStringList{u"3"_s, u"1"_s}));
  EXPECT_TRUE(s.certificates().certificateBusyBranchIds().isEmpty());
}

TEST_F(CertificatesTest, RemovalRepliesByTheirRules) {
  IntegrationMonitorState& s = startWithThree();
  // Shortens the wait of the round whose request is never answered; the other rounds end by their
  // replies.
  app.durations.set(Dur::TimeoutCertificateDelete, std::chrono::milliseconds(150));
  struct Case {
    const char* what;
    Reply reply;
    QStringList ids;
    QString message;
  };
  // Only the 204 takes branch 2 out of the list. After a refusal, a time-out or a cut the entry
  // stays, since no removal was confirmed.
  const Case cases[] = {
      {"removed", FakeHttpService::text(204, ""), {u"1"_s, u"3"_s}, {}},
      {"a refusal without a body",
       FakeHttpService::text(404, ""),
       {u"1"_s, u"2"_s, u"3"_s},
       u"O monitor recusou a operacao. Codigo 404."_s},
      {"no answer in time",
       Reply::hang(),
       {u"1"_s, u"2"_s, u"3"_s},
       u"Nao foi possivel conectar ao Trelmo dentro do tempo esperado. Confira o arquivo "
       u"C:\\Trelmoc\\Trelmo\\conexao.xml e a rede."_s},
      {"the connection cut", Reply::reset(), {u"1"_s, u"2"_s, u"3"_s}, kMonitorDown},
  };
  for (const Case& c : cases) {
    // Brings branch 2 back after the round that removed it.
    showList(R"([{"branchId": "1"}, {"branchId": "2"}, {"branchId": "3"}])");
    app.ui.inlineMessages.clear();
    app.monitor.route("DELETE", uploadPath("2"), c.reply);
    QCoro::waitFor(s.certificates().remove(branch(u"2"_s)));
    EXPECT_EQ(shownIds(), c.ids) << c.what;
    expectMessageBar(c.message, c.what);
    EXPECT_TRUE(s.certificates().certificateBusyBranchIds().isEmpty()) << c.what;
  }
  app.monitor.releaseHangs();
  EXPECT_TRUE(app.ui.toasts.isEmpty());
}

TEST_F(CertificatesTest, AReplyAfterDisposalChangesNothing) {
  IntegrationMonitorState& s = startWithThree();
  // A 500 without a body would normally put a text on the message bar, so silence at the end shows
  // that the reply was dropped.
  app.monitor.routeOnce("POST", uploadPath("1"), Reply::held(FakeHttpService::text(500, "")));
  willPick();
  auto upload = s.certificates().upload(branch(u"1"_s));
  ASSERT_TRUE(app.monitor.waitForRequest("POST", uploadPath("1")));
  s.dispose();
  // Attached after dispose(), so it counts only what the late reply causes.
  QSignalSpy changes(&s.certificates(), &StatePart::changed);
  app.monitor.releaseHolds();
  // The coroutine has to run to its end before the checks, or they would pass simply because
  // nothing had happened yet.
  QCoro::waitFor(std::move(upload));
  EXPECT_EQ(changes.count(), 0);
  EXPECT_TRUE(app.ui.inlineMessages.isEmpty());
}

// A start whose settings load failed reads no certificate state; the first save that succeeds
// reads them, so the branches stop showing "Pendente" without a restart.
TEST_F(CertificatesTest, AStartWithoutTheSettingsReadsTheStatesAtTheFirstSave) {
  app.monitor.loadScenario(u"validated_three_branches"_s);
  storeLogin(u"operador"_s, u"senha"_s);
  // Only the first settings request fails; later ones get the scenario's reply, so the save can
  // succeed.
  app.monitor.routeOnce("GET", "/api/monitor/settings/current",
                        FakeHttpService::text(503, "fora do ar"));
  // No state runs yet, so this sets the route without a request. The checks after the start depend
  // on that.
  showList(R"([{"branchId": "1", "status": "ready"}, {"branchId": "2", "status": "expired"}])");
  IntegrationMonitorState& s = startSettled();
  ASSERT_TRUE(app.monitor.requests("GET", kListPath).isEmpty());
  ASSERT_TRUE(s.certificates().certificateStatuses().isEmpty());

  QCoro::waitFor(s.saveSettings());
  ASSERT_TRUE(s.session().trelmoValidated());
  // Exactly one read: the save must not load the list twice.
  EXPECT_EQ(app.monitor.requests("GET", kListPath).size(), 1);
  EXPECT_EQ(shownIds(), (QStringList{u"1"_s, u"2"_s}));
  EXPECT_EQ(s.certificates().certificateStatuses()[1].status, u"expired"_s);
}
