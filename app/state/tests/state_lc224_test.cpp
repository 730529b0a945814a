/*
 * Drives the LC 224 commands of a monitor state held by the fixture and checks what each leaves
 * behind: the message, the product list, the fingerprint, the busy flags, the toasts and the
 * request bodies. A preview stores products and a fingerprint; an apply sends that fingerprint
 * back with the branch and both lists, and clears the preview when it succeeds. Importing a file
 * with content or changing the filter also drops the preview, so a new one has to come before the
 * next apply. Most replies are scripted through routes, while the tests that set no route rely on
 * the fake backend's own answers. Commands are coroutines: a test either runs one to its end or
 * keeps its task while a held reply is pending.
 */
#include <QSignalSpy>

#include "app/state/tests/state_fixture.h"

// The LC 224 card's commands against the fake backend: preview, apply, list import, and what a
// filter change does to a preview.

using namespace Qt::StringLiterals;
using Reply = FakeHttpService::Reply;

namespace {

constexpr char kPreviewPath[] = "/api/monitor/lc224/preview";
constexpr char kApplyPath[] = "/api/monitor/lc224/apply";
// The start of the message for a reply that came but could not be used. A detail follows it, so
// cases with this text compare the beginning and set `prefix`.
const QString kTrelmoDetail = u"Nao foi possivel validar a conexao com o Trelmo. Detalhe: "_s;
const QString kLc224MonitorDown = u"Nao foi possivel falar com o monitor local."_s;

// Shared setup for the card's tests: a validated session, a scripted preview and one fixed
// two-product reply.
class Lc224Test : public StateTest {
 protected:
  // Validated, with the branches "1", "2" and "3".
  IntegrationMonitorState& startValidated() {
    // The scenario and the login go in before the start, because the session is validated during
    // startup; without a stored login it stays unvalidated and the preview is refused.
    app.monitor.loadScenario(u"validated_three_branches"_s);
    storeLogin(u"operador"_s, u"senha"_s);
    IntegrationMonitorState& s = startSettled();
    EXPECT_TRUE(s.session().trelmoValidated());
    return s;
  }

  // A preview answered by `reply`, run to its end. The route stays: the network layer sends a
  // request again when its connection was cut.
  void previewWith(Reply reply) {
    app.monitor.route("POST", kPreviewPath, std::move(reply));
    QCoro::waitFor(state->previewLc224());
  }

  // Two products, the second without an `applies` key, and the fingerprint "fp-2". Other tests
  // count on the size 2 and on that text to tell whether this preview is still the one held, so
  // changing either breaks them.
  static Reply previewOfTwo() {
    return FakeHttpService::json(200, Json::parse(R"({"products": [
        {"codProduto": "10", "applies": true}, {"codProduto": "11"}], "fingerprint": "fp-2"})"));
  }
};

}  // namespace

TEST_F(Lc224Test, PreviewRepliesByTheirRules) {
  IntegrationMonitorState& s = startValidated();
  struct Case {
    const char* what;
    Reply reply;
    QString message;  // the whole text, or its start when `prefix`
    bool prefix;
    // Number of products held after the reply, not the total it claims: a reply with one element
    // and "total": 10 says 10 in the message but holds 1.
    qsizetype products;
    // No value means no fingerprint is held. An empty result may still carry one: "nothing found"
    // keeps "f0" with zero products.
    std::optional<QString> fingerprint;
  };
  const auto body = [](const char* json) { return FakeHttpService::json(200, Json::parse(json)); };
  // Counts missing from the reply are worked out from the list: of three products two have
  // `applies` as the boolean true and the third has the text "true", which does not count, giving
  // 2 right and 3 - 2 = 1 exception. A null total counts as missing too. A count of the wrong
  // type, such as "3" or 1.0, rejects the whole reply, so neither its products nor its fingerprint
  // are kept.
  const Case cases[] = {
      {"counts derived from the products",
       body(R"({"products": [{"applies": true}, {"applies": true}, {"applies": "true"}],
                "fingerprint": "f1"})"),
       u"3 produto(s) encontrados: 2 certo(s), 1 excecao(oes). Nada foi gravado ainda."_s, false, 3,
       u"f1"_s},
      {"counts as given, fingerprint in its text form",
       body(R"({"products": [{}], "total": 10, "correct": 4, "exceptions": 5, "fingerprint": 7})"),
       u"10 produto(s) encontrados: 4 certo(s), 5 excecao(oes). Nada foi gravado ainda."_s, false,
       1, u"7"_s},
      {"elements that are no objects skipped, null fingerprint is none",
       body(R"({"products": [1, "x", {"applies": true}], "total": null, "fingerprint": null})"),
       u"1 produto(s) encontrados: 1 certo(s), 0 excecao(oes). Nada foi gravado ainda."_s, false, 1,
       std::nullopt},
      {"nothing found", body(R"({"products": [], "total": 0, "fingerprint": "f0"})"),
       u"Nenhum produto encontrado com os NCMs informados."_s, false, 0, u"f0"_s},
      {"no products key at all", body(R"({})"),
       u"Nenhum produto encontrado com os NCMs informados."_s, false, 0, std::nullopt},
      {"a total given as text", body(R"({"products": [{}], "total": "3", "fingerprint": "f"})"),
       kTrelmoDetail, true, 0, std::nullopt},
      {"a count given as a real", body(R"({"products": [], "correct": 1.0})"), kTrelmoDetail, true,
       0, std::nullopt},
      {"products of another kind", body(R"({"products": {"a": 1}, "fingerprint": "f"})"),
       kTrelmoDetail, true, 0, std::nullopt},
      {"a list instead of an object", body(R"([{"applies": true}])"),
       u"Resposta inesperada do monitor."_s, false, 0, std::nullopt},
      {"a body that is not JSON", FakeHttpService::text(200, "ok"), kTrelmoDetail, true, 0,
       std::nullopt},
      {"a refusal with a body", FakeHttpService::text(422, "  NCM 99 invalido \n"),
       u"NCM 99 invalido"_s, false, 0, std::nullopt},
      {"a refusal without a body", FakeHttpService::text(500, ""),
       u"O monitor recusou a operacao. Codigo 500."_s, false, 0, std::nullopt},
      {"the connection cut", Reply::reset(), kLc224MonitorDown, true, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    // Each preview starts from a shown one: it is cleared whatever the reply.
    previewWith(previewOfTwo());
    // Confirms there is something to clear; otherwise the zero sizes expected below would prove
    // nothing.
    ASSERT_EQ(s.lc224().lc224Preview().size(), 2) << c.what;
    previewWith(c.reply);
    if (c.prefix)
      EXPECT_TRUE(s.lc224().lc224Message().startsWith(c.message))
          << c.what << ": " << s.lc224().lc224Message().toStdString();
    else
      EXPECT_EQ(s.lc224().lc224Message(), c.message) << c.what;
    EXPECT_EQ(s.lc224().lc224Preview().size(), c.products) << c.what;
    EXPECT_EQ(s.lc224().lc224PreviewFingerprint(), c.fingerprint) << c.what;
    EXPECT_FALSE(s.lc224().previewingLc224()) << c.what;
  }
  // No preview above, good or failed, raised a toast: their results are told in the card's
  // message.
  EXPECT_TRUE(app.ui.toasts.isEmpty());
}

TEST_F(Lc224Test, PreviewSendsTheListsAsTypedForTheChosenBranch) {
  // An empty branch list still allows a preview once the login is validated; the request then
  // carries a null branch.
  app.monitor.setBranches(Json::array());
  storeLogin(u"operador"_s, u"senha"_s);
  IntegrationMonitorState& s = startSettled();
  ASSERT_TRUE(s.session().trelmoValidated());
  ASSERT_TRUE(s.branchDirectory().branches().isEmpty());
  s.settingsForm().lc224InclusionText().setText(u"  8471\n"_s);
  s.settingsForm().lc224ExceptionText().setText(u"8517.10 "_s);

  // Runs one preview and returns the body it sent. Counting the requests before and after shows
  // that exactly one was added, so the last one belongs to this call and not to an earlier one.
  const auto sentBody = [&] {
    const auto before = app.monitor.requests("POST", kPreviewPath).size();
    QCoro::waitFor(s.previewLc224());
    const auto sent = app.monitor.requests("POST", kPreviewPath);
    EXPECT_EQ(sent.size(), before + 1);
    EXPECT_EQ(sent.constLast().header("Content-Type"), QByteArray("application/json"));
    return sent.constLast().body;
  };
  // Compared as raw bytes, which fixes the key order and shows that the leading and trailing
  // blanks of both lists are sent untrimmed. The \n here is the JSON escape for the line break
  // typed in the field.
  EXPECT_EQ(
      sentBody(),
      QByteArray(R"({"branchId":null,"inclusionText":"  8471\n","exceptionText":"8517.10 "})"));

  // The backend's refresh brings two branches.
  app.monitor.setBranches(Json::parse(R"([{"id": "b1"}, {"id": "b2"}])"));
  // Changing the fake's branches does not reach the state by itself; the refresh brings them in
  // before the next body is built.
  ASSERT_TRUE(QCoro::waitFor(s.refreshMonitorData()).ok());
  EXPECT_EQ(Json::parse(sentBody())["branchId"], "b1");  // "all": the first branch
  s.lc224().setLc224Filter(u"b2"_s);
  EXPECT_EQ(Json::parse(sentBody())["branchId"], "b2");
}

TEST_F(Lc224Test, NothingIsAskedBeforeTheErpIsValidatedOrBeforeAPreview) {
  IntegrationMonitorState& s = startSettled();  // no login
  ASSERT_FALSE(s.session().trelmoValidated());
  // Both commands finish at once with a warning and no request. The toasts are checked by index,
  // so the preview has to run before the apply.
  QCoro::waitFor(s.previewLc224());
  QCoro::waitFor(s.applyLc224());
  ASSERT_EQ(app.ui.toasts.size(), 2);
  EXPECT_EQ(app.ui.toasts[0].kind, ToastKind::Warning);
  EXPECT_EQ(app.ui.toasts[0].message, u"Conferir o Trelmo antes de consultar a LC 224."_s);
  EXPECT_EQ(app.ui.toasts[1].kind, ToastKind::Warning);
  EXPECT_EQ(app.ui.toasts[1].message, u"Confira os produtos antes de aplicar a LC 224."_s);
  EXPECT_TRUE(app.monitor.requests("POST", kPreviewPath).isEmpty());
  EXPECT_TRUE(app.monitor.requests("POST", kApplyPath).isEmpty());
  EXPECT_FALSE(s.lc224().previewingLc224() || s.lc224().applyingLc224());
}

TEST_F(Lc224Test, AFingerprintWithoutProductsCannotBeApplied) {
  IntegrationMonitorState& s = startValidated();
  // A fingerprint alone does not open the way to an apply: with zero products it stops with the
  // same warning as when no preview was made.
  previewWith(FakeHttpService::json(200, {{"products", Json::array()}, {"fingerprint", "f0"}}));
  ASSERT_EQ(s.lc224().lc224PreviewFingerprint(), u"f0"_s);
  QCoro::waitFor(s.applyLc224());
  ASSERT_EQ(app.ui.toasts.size(), 1);
  EXPECT_EQ(app.ui.toasts[0].message, u"Confira os produtos antes de aplicar a LC 224."_s);
  EXPECT_TRUE(app.monitor.requests("POST", kApplyPath).isEmpty());
}

TEST_F(Lc224Test, ApplyRepliesByTheirRules) {
  IntegrationMonitorState& s = startValidated();
  struct Case {
    const char* what;
    Reply reply;
    QString message;
    bool prefix;
    // Failure keeps the two products and the fingerprint, so the user can try again without a new
    // preview.
    bool applied;  // preview cleared and the text toasted as a success
  };
  // Any JSON value with status 200 counts as success, even a bare `true`, and the default text is
  // used when there is no message. An empty body is not JSON, so it fails despite the 200. Refusal
  // bodies are shown trimmed.
  const Case cases[] = {
      {"the backend's message",
       FakeHttpService::json(200, {{"message", "120 produtos atualizados."}}),
       u"120 produtos atualizados."_s, false, true},
      {"an object without message", FakeHttpService::json(200, Json::object()),
       u"LC 224 aplicada no Trelmo."_s, false, true},
      {"another JSON value", FakeHttpService::json(200, true), u"LC 224 aplicada no Trelmo."_s,
       false, true},
      {"an empty body", FakeHttpService::text(200, ""), kTrelmoDetail, true, false},
      {"a refusal with a body", FakeHttpService::text(409, " A previa mudou. "),
       u"A previa mudou."_s, false, false},
      {"a refusal without a body", FakeHttpService::text(500, ""),
       u"O monitor recusou a operacao. Codigo 500."_s, false, false},
      {"the connection cut", Reply::reset(), kLc224MonitorDown, true, false},
  };
  for (const Case& c : cases) {
    // A successful case leaves a toast behind, which would upset the counts of the next one.
    app.ui.toasts.clear();
    // Needed in each round because a successful apply clears the preview, and without one the next
    // apply would send nothing.
    previewWith(previewOfTwo());
    ASSERT_TRUE(s.lc224().lc224PreviewFingerprint()) << c.what;
    app.monitor.route("POST", kApplyPath, c.reply);
    QCoro::waitFor(s.applyLc224());

    // The filter was not touched, so the branch is the first of the three, "1". Both lists are
    // empty, and the fingerprint is the one from the preview's reply.
    EXPECT_EQ(app.monitor.requests("POST", kApplyPath).constLast().body,
              QByteArray(R"({"branchId":"1","inclusionText":"","exceptionText":"",)"
                         R"("previewFingerprint":"fp-2"})"))
        << c.what;
    if (c.prefix)
      EXPECT_TRUE(s.lc224().lc224Message().startsWith(c.message)) << c.what;
    else
      EXPECT_EQ(s.lc224().lc224Message(), c.message) << c.what;
    EXPECT_FALSE(s.lc224().applyingLc224()) << c.what;
    EXPECT_EQ(s.lc224().lc224Preview().size(), c.applied ? 0 : 2) << c.what;
    EXPECT_EQ(bool(s.lc224().lc224PreviewFingerprint()), !c.applied) << c.what;
    if (c.applied) {
      ASSERT_EQ(app.ui.toasts.size(), 1) << c.what;
      EXPECT_EQ(app.ui.toasts[0].kind, ToastKind::Success);
      EXPECT_EQ(app.ui.toasts[0].message, c.message);
    } else {
      EXPECT_TRUE(app.ui.toasts.isEmpty()) << c.what;
    }
  }
}

TEST_F(Lc224Test, AnImportedFileJoinsTheListAndDropsThePreview) {
  IntegrationMonitorState& s = startValidated();
  s.settingsForm().lc224InclusionText().setText(u"2710"_s);
  // A preview must exist here so that its disappearance after the import can be seen.
  previewWith(previewOfTwo());

  // The content is trimmed at both ends and added to the existing text after a line break: "2710"
  // and "  8471\n8517  " give "2710\n8471\n8517". The line break inside the file is kept.
  app.platform.files.push_back(PickedFile{u"ncm.csv"_s, "  8471\n8517  "});
  QCoro::waitFor(s.importLc224Csv(Lc224List::Inclusion));
  ASSERT_EQ(app.platform.fileRequests.size(), 1);
  EXPECT_EQ(app.platform.fileRequests[0].extensions, (QStringList{u"csv"_s, u"txt"_s}));
  // The limit handed to the picker is 5 * 1024 * 1024 = 5242880 bytes.
  EXPECT_EQ(app.platform.fileRequests[0].maxBytes, 5 << 20);
  EXPECT_EQ(s.settingsForm().lc224InclusionText().text(), u"2710\n8471\n8517"_s);
  EXPECT_EQ(s.lc224().lc224Message(), u"Arquivo ncm.csv importado para a lista."_s);
  EXPECT_TRUE(s.lc224().lc224Preview().isEmpty());
  EXPECT_FALSE(s.lc224().lc224PreviewFingerprint());

  // A cancelled picker or a file of blanks changes nothing, not even the preview.
  previewWith(previewOfTwo());
  // Each import takes the next queued answer, so the three entries match the three turns of the
  // loop below: a cancel, a file of blanks and an empty file.
  app.platform.files.push_back(PickCancelled{});
  app.platform.files.push_back(PickedFile{u"vazio.txt"_s, " \r\n "});
  app.platform.files.push_back(PickedFile{u"nada.txt"_s, {}});
  for (int i = 0; i < 3; ++i) QCoro::waitFor(s.importLc224Csv(Lc224List::Exception));
  EXPECT_TRUE(s.settingsForm().lc224ExceptionText().text().isEmpty());
  EXPECT_EQ(s.lc224().lc224PreviewFingerprint(), u"fp-2"_s);

  // Joining an empty list adds no leading line break. The other list, asserted below, is left
  // alone.
  app.platform.files.push_back(PickedFile{u"excecoes.txt"_s, "22030000"});
  QCoro::waitFor(s.importLc224Csv(Lc224List::Exception));
  EXPECT_EQ(s.settingsForm().lc224ExceptionText().text(), u"22030000"_s);
  EXPECT_EQ(s.settingsForm().lc224InclusionText().text(), u"2710\n8471\n8517"_s);
  EXPECT_TRUE(app.monitor.requests("POST", kApplyPath).isEmpty());
}

// A file past 5 MB is no NCM list: refused with a warning before it is read, the card as it was.
TEST_F(Lc224Test, AFileLargerThanAnyListIsRefusedByItsSize) {
  IntegrationMonitorState& s = startValidated();
  s.settingsForm().lc224InclusionText().setText(u"2710"_s);
  previewWith(previewOfTwo());
  // The preview's message is kept for comparison, since a refused file must not replace it.
  const QString message = s.lc224().lc224Message();
  app.ui.toasts.clear();

  // The limit is met in two ways: the picker itself reports the file as too large, or it hands
  // over content of 5242881 bytes, one past the limit. Both have to end in the same warning.
  app.platform.files.push_back(PickTooLarge{u"tabela.csv"_s});
  app.platform.files.push_back(PickedFile{u"todos.txt"_s, QByteArray((5 << 20) + 1, '8')});
  for (int i = 0; i < 2; ++i) QCoro::waitFor(s.importLc224Csv(Lc224List::Inclusion));
  ASSERT_EQ(app.ui.toasts.size(), 2);
  const QString texts[] = {u"O arquivo tabela.csv passa do limite de 5 MB."_s,
                           u"O arquivo todos.txt passa do limite de 5 MB."_s};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(app.ui.toasts[i].kind, ToastKind::Warning);
    EXPECT_EQ(app.ui.toasts[i].message, texts[i]);
  }
  EXPECT_EQ(s.settingsForm().lc224InclusionText().text(), u"2710"_s);
  EXPECT_EQ(s.lc224().lc224Message(), message);
  EXPECT_EQ(s.lc224().lc224PreviewFingerprint(), u"fp-2"_s);
  EXPECT_TRUE(app.monitor.requests("POST", kApplyPath).isEmpty());
}

// Against the fake's own backend: the fingerprint ties an apply to the branch and lists seen.
TEST_F(Lc224Test, ARealPreviewIsAppliedOnlyForWhatWasSeen) {
  IntegrationMonitorState& s = startValidated();
  // Commas, semicolons and blanks separate the codes, so this is three products. 2710 is also in
  // the exception list, which leaves 2 right and 1 exception.
  s.settingsForm().lc224InclusionText().setText(u"8471, 8517; 2710"_s);
  s.settingsForm().lc224ExceptionText().setText(u"2710"_s);
  QCoro::waitFor(s.previewLc224());
  ASSERT_EQ(s.lc224().lc224Preview().size(), 3);
  EXPECT_EQ(s.lc224().lc224Message(),
            u"3 produto(s) encontrados: 2 certo(s), 1 excecao(oes). Nada foi gravado ainda."_s);

  // Editing a list by hand keeps the fingerprint; the backend refuses the changed lists.
  s.settingsForm().lc224InclusionText().edit(u"8471"_s, 4);
  // The apply sends the lists as they are now with the fingerprint of the lists as they were. The
  // mismatch is found by the backend, not by the state, and the refusal keeps the old preview of
  // three.
  QCoro::waitFor(s.applyLc224());
  EXPECT_EQ(s.lc224().lc224Message(), u"A previa nao confere com as listas; confira de novo."_s);
  EXPECT_EQ(s.lc224().lc224Preview().size(), 3);

  // The new preview replaces the fingerprint with one for the single code 8471, so the apply that
  // follows is accepted and reports 1 product.
  QCoro::waitFor(s.previewLc224());
  QCoro::waitFor(s.applyLc224());
  EXPECT_EQ(s.lc224().lc224Message(), u"1 produtos atualizados."_s);
  EXPECT_TRUE(s.lc224().lc224Preview().isEmpty());
  EXPECT_FALSE(s.lc224().lc224PreviewFingerprint());
}

TEST_F(Lc224Test, ChangingTheFilterAfterARealPreviewLeavesNothingToApply) {
  IntegrationMonitorState& s = startValidated();
  s.settingsForm().lc224InclusionText().setText(u"8471\n8517"_s);
  QCoro::waitFor(s.previewLc224());
  ASSERT_EQ(s.lc224().lc224Preview().size(), 2);
  ASSERT_TRUE(s.lc224().lc224PreviewFingerprint());

  // The fingerprint belongs to the branch asked for, here the first one. Moving to branch "2"
  // therefore drops the products, the fingerprint and the message together.
  s.lc224().setLc224Filter(u"2"_s);
  EXPECT_TRUE(s.lc224().lc224Preview().isEmpty());
  EXPECT_FALSE(s.lc224().lc224PreviewFingerprint());
  EXPECT_TRUE(s.lc224().lc224Message().isEmpty());
  // With the preview gone the apply stops before any request, as if none had been made.
  QCoro::waitFor(s.applyLc224());
  EXPECT_TRUE(app.monitor.requests("POST", kApplyPath).isEmpty());
  ASSERT_EQ(app.ui.toasts.size(), 1);
  EXPECT_EQ(app.ui.toasts[0].message, u"Confira os produtos antes de aplicar a LC 224."_s);
}

TEST_F(Lc224Test, APreviewAnsweredAfterTheFilterChangedIsDropped) {
  IntegrationMonitorState& s = startValidated();
  s.settingsForm().lc224InclusionText().setText(u"8471"_s);
  // The reply is held back so that the filter can change while the request is open. It carries two
  // products, so it would be noticed if it were taken in.
  app.monitor.routeOnce("POST", kPreviewPath, Reply::held(previewOfTwo()));
  auto preview = s.previewLc224();
  // Without this wait the filter might change before the request was sent, and the test would no
  // longer cover a reply that arrives late.
  ASSERT_TRUE(app.monitor.waitForRequest("POST", kPreviewPath));
  EXPECT_TRUE(s.lc224().previewingLc224());
  s.lc224().setLc224Filter(u"3"_s);
  app.monitor.releaseHolds();
  // QCoro tasks can be moved but not copied, so the stored task is handed over here to be
  // finished.
  QCoro::waitFor(std::move(preview));
  // The reply is thrown away, yet the busy flag must still be cleared, or the card would look as
  // if it were still checking.
  EXPECT_FALSE(s.lc224().previewingLc224());
  EXPECT_TRUE(s.lc224().lc224Preview().isEmpty());
  EXPECT_FALSE(s.lc224().lc224PreviewFingerprint());
  EXPECT_TRUE(s.lc224().lc224Message().isEmpty());
}

TEST_F(Lc224Test, AReplyAfterDisposalChangesNothing) {
  IntegrationMonitorState& s = startValidated();
  app.monitor.routeOnce("POST", kPreviewPath, Reply::held(previewOfTwo()));
  auto preview = s.previewLc224();
  ASSERT_TRUE(app.monitor.waitForRequest("POST", kPreviewPath));
  s.dispose();
  // The spy is attached after the disposal, so it counts just the signals that the late reply
  // might cause.
  QSignalSpy changes(&s.lc224(), &StatePart::changed);
  app.monitor.releaseHolds();
  QCoro::waitFor(std::move(preview));
  EXPECT_EQ(changes.count(), 0);
  EXPECT_TRUE(s.lc224().lc224Preview().isEmpty());
  // The progress text set when the preview began is still there: after disposal nothing replaces
  // it with a result.
  EXPECT_EQ(s.lc224().lc224Message(), u"Conferindo produtos no Trelmo..."_s);
}

// A chosen branch that a refresh took out of the list shows as "Primeira filial carregada": the
// preview and the apply ask for the first branch, and the apply is accepted for what was seen.
TEST_F(Lc224Test, ABranchThatLeftTheListIsAskedForAsTheFirstBranch) {
  IntegrationMonitorState& s = startValidated();
  s.settingsForm().lc224InclusionText().setText(u"8471"_s);
  // Branch "3" is chosen while it still exists; the refreshed list below holds just "1" and "2".
  s.lc224().setLc224Filter(u"3"_s);
  app.monitor.setBranches(Json::parse(R"([
      {"id": "1", "name": "Matriz Centro", "tokenAlias": "chave-centro", "enabled": true},
      {"id": "2", "name": "Filial Norte", "tokenAlias": "chave-norte", "enabled": true}])"));
  ASSERT_TRUE(QCoro::waitFor(s.refreshMonitorData()).ok());
  ASSERT_EQ(s.branchDirectory().branches().size(), 2);

  QCoro::waitFor(s.previewLc224());
  ASSERT_EQ(s.lc224().lc224Preview().size(), 1);
  QCoro::waitFor(s.applyLc224());
  EXPECT_EQ(s.lc224().lc224Message(), u"1 produtos atualizados."_s);
  // Both requests have to name the same branch, since the fingerprint of the preview is tied to
  // it. Falling back to "1" in one and sending "3" in the other would get the apply refused.
  for (const QByteArray& path : {QByteArray(kPreviewPath), QByteArray(kApplyPath)}) {
    SCOPED_TRACE(path.constData());
    const auto sent = app.monitor.requests("POST", path);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(Json::parse(sent[0].body.toStdString())["branchId"], "1");
  }
}
