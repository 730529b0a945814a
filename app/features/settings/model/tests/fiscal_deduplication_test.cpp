/*
 * Drives the tax deduplication model end to end against a fake HTTP monitor and checks what is
 * sent, shown and kept. A fixture builds the app, two branches and the model, whose confirmation
 * is answered by the fixture instead of a dialog. Most cases set a scope, run a preview or an
 * apply to its end, and then look at the recorded requests, the toasts and the model's result and
 * message. One case leaves a run unfinished on purpose, and the last one checks the text and
 * parsing helpers without the fixture.
 */
#include <gtest/gtest.h>
#include <QCoroTask>
#include <QTest>
#include <memory>

#include "app/features/settings/model/fiscal_deduplication_model.h"
#include "app/helpers/json_read.h"
#include "app/state/branches/branch_directory.h"
#include "app/state/settings/settings_form.h"
#include "tests/support/app/test_app.h"

// The tax registration clean-up against the fake monitor backend: the body it sends, the replies
// and failures it shows, the confirmation before an apply, and a visit that ends mid-run.

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using Reply = FakeHttpService::Reply;

namespace {

constexpr char kPath[] = "/api/monitor/products/tax-deduplication";

// Survivor ids count up from 100 and each group moves two products, so thirty groups end at id 129
// and move 60 products in total.
Json groups(int count) {
  Json list = Json::array();
  for (int i = 0; i < count; ++i)
    list.push_back({{"taxType", "ICMS"},
                    {"codFilial", 12},
                    {"survivorId", 100 + i},
                    {"duplicateRules", 1},
                    {"productsToMove", 2}});
  return list;
}

}  // namespace

// Gives each test a fresh app, branch list and model, and plays the user who answers the
// confirmation.
class FiscalDeduplicationTest : public testing::Test {
 protected:
  FiscalDeduplicationTest() {
    QList<BranchConfig> list;
    // One id is a number and can be sent as a branch code; the other is not and cannot.
    for (const char* id : {"12", "filial-a"}) {
      BranchConfig branch;
      branch.id = QString::fromLatin1(id);
      branch.name = u"Filial "_s + branch.id;
      list.append(branch);
    }
    branches.replace(list);
    model = std::make_unique<FiscalDeduplicationModel>(
        app.context, branches, [this](std::optional<FiscalDeduplicationResult> shown) {
          return confirm(std::move(shown));
        });
  }

  // Records what the model offers for confirmation and answers at once with confirmAnswer, so a
  // test can steer the choice and see whether the question was asked at all.
  QCoro::Task<bool> confirm(std::optional<FiscalDeduplicationResult> shown) {
    confirmationsShown.append(shown);
    co_return confirmAnswer;
  }

  // Waiting runs the event loop until the task ends, so the tests can read the outcome on the next
  // line.
  void preview() { QCoro::waitFor(model->runPreview()); }
  void apply() { QCoro::waitFor(model->apply()); }
  // Previews and applies share one path, so both are counted here; only the "apply" value in the
  // body tells them apart.
  QList<FakeHttpService::Request> runs() const { return app.monitor.requests("POST", kPath); }

  // The order matters: the directory is built from the app's context and the form, and the model
  // refers to both the context and the directory. Members are destroyed in reverse, so the model
  // goes before what it uses.
  TestApp app;
  SettingsForm form;
  BranchDirectory branches{app.context, form};
  std::unique_ptr<FiscalDeduplicationModel> model;
  QList<std::optional<FiscalDeduplicationResult>> confirmationsShown;
  bool confirmAnswer = true;
};

// Compares whole bodies as bytes, so the order of the keys, the null for all branches and the
// group limit are all part of what is fixed here.
TEST_F(FiscalDeduplicationTest, TheBodyNamesTheScopeByteForByte) {
  app.monitor.setDeduplicationGroups(groups(2));
  struct Case {
    const char* name;
    QString branch;
    bool icms, pisCofins;
    QByteArray body;
  };
  const Case cases[] = {
      {"one branch, ICMS", u"12"_s, true, false,
       R"({"apply":false,"codFilialCadastro":12,"includeIcms":true,"includePisCofins":false,"maxGroups":500})"},
      {"all branches, both", u"all"_s, true, true,
       R"({"apply":false,"codFilialCadastro":null,"includeIcms":true,"includePisCofins":true,"maxGroups":500})"},
      {"a branch no longer listed is all", u"99"_s, false, true,
       R"({"apply":false,"codFilialCadastro":null,"includeIcms":false,"includePisCofins":true,"maxGroups":500})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The request log grows over the loop, so each case is measured against the count just before
    // it.
    const qsizetype before = runs().size();
    model->setRegistrationBranch(c.branch);
    model->setIncludeIcms(c.icms);
    model->setIncludePisCofins(c.pisCofins);
    preview();
    // Stops here when nothing was sent; otherwise last() would show the previous case's request.
    ASSERT_EQ(runs().size(), before + 1);
    EXPECT_EQ(runs().last().body, c.body);
    EXPECT_EQ(runs().last().header("Content-Type"), QByteArray("application/json"));
  }

  // The apply of a preview for branch 12 sends the same scope.
  model->setRegistrationBranch(u"12"_s);
  model->setIncludeIcms(true);
  model->setIncludePisCofins(false);
  preview();
  const qsizetype before = runs().size();
  // The preview just made is what gets confirmed, and confirmAnswer is still true, so exactly one
  // more request goes out.
  apply();
  ASSERT_EQ(runs().size(), before + 1);
  EXPECT_EQ(
      runs().last().body,
      R"({"apply":true,"codFilialCadastro":12,"includeIcms":true,"includePisCofins":false,"maxGroups":500})");
}

// Null in the body stands for all branches, so a branch whose id is no number must be refused
// instead of being sent as null.
TEST_F(FiscalDeduplicationTest, ABranchWithoutANumericCodeIsNeverWidenedToEveryBranch) {
  model->setRegistrationBranch(u"filial-a"_s);
  model->setIncludeIcms(true);
  // The id is listed, so it stays selected, unlike the unlisted "99", which is treated as all. The
  // refusal therefore comes from the run and not from the selection.
  ASSERT_EQ(model->registrationBranch(), u"filial-a"_s);
  using Press = std::function<void()>;
  for (const Press& press : {Press([this] { preview(); }), Press([this] { apply(); })}) {
    // Cleared for each press, so the single toast expected belongs to that press.
    app.ui.toasts.clear();
    press();
    ASSERT_EQ(app.ui.toasts.size(), 1);
    EXPECT_EQ(app.ui.toasts[0].kind, ToastKind::Warning);
    EXPECT_EQ(app.ui.toasts[0].message,
              u"Esta filial nao tem codigo numerico para o saneamento."_s);
  }
  // Neither press reached the backend or even the confirmation, and the model is left idle with no
  // message.
  EXPECT_TRUE(runs().isEmpty());
  EXPECT_TRUE(confirmationsShown.isEmpty());
  EXPECT_FALSE(model->busy());
  EXPECT_TRUE(model->message().isEmpty());
}

// Walks one model through a whole visit; each step starts from the state the previous one left, so
// the order of the blocks matters.
TEST_F(FiscalDeduplicationTest, PreviewAndApplyFollowTheRunsAndTheScopeChanges) {
  // Neither switch: a warning and nothing else.
  preview();
  ASSERT_EQ(app.ui.toasts.size(), 1);
  EXPECT_EQ(app.ui.toasts[0].message, u"Selecione ICMS ou PIS/COFINS."_s);
  EXPECT_TRUE(runs().isEmpty());
  EXPECT_TRUE(model->message().isEmpty());

  // No group found: nothing to apply.
  app.monitor.setDeduplicationGroups(Json::array());
  model->setIncludeIcms(true);
  preview();
  ASSERT_TRUE(model->result());
  EXPECT_EQ(model->message(), u"Nenhuma duplicidade encontrada."_s);
  EXPECT_EQ(model->result()->groupsFound, 0);
  EXPECT_FALSE(model->result()->applied);
  // A result alone is not enough to apply: it must also have found groups.
  EXPECT_FALSE(model->canApply());

  // Thirty groups, all kept in reply order.
  app.monitor.setDeduplicationGroups(groups(30));
  preview();
  EXPECT_EQ(model->message(), u"Previa pronta. Confira os grupos antes de aplicar."_s);
  EXPECT_EQ(model->result()->groupsFound, 30);
  ASSERT_EQ(model->result()->groups.size(), 30);
  EXPECT_EQ(model->result()->groups[29].survivorId, 129);
  EXPECT_TRUE(model->canApply());

  // Dismissed or cancelled: nothing sent.
  confirmAnswer = false;
  const qsizetype before = runs().size();
  apply();
  // The question was asked once and showed the preview's own numbers, 30 groups of two products,
  // before the refusal stopped the request.
  ASSERT_EQ(confirmationsShown.size(), 1);
  ASSERT_TRUE(confirmationsShown[0]);
  EXPECT_EQ(confirmationsShown[0]->productsMoved, 60);
  EXPECT_EQ(runs().size(), before);

  // Confirmed: applied, success toast, nothing more to apply.
  confirmAnswer = true;
  app.ui.toasts.clear();
  apply();
  ASSERT_EQ(runs().size(), before + 1);
  EXPECT_TRUE(model->result()->applied);
  EXPECT_EQ(model->message(), u"Saneamento aplicado."_s);
  ASSERT_EQ(app.ui.toasts.size(), 1);
  EXPECT_EQ(app.ui.toasts[0].kind, ToastKind::Success);
  EXPECT_EQ(app.ui.toasts[0].message, u"Tributacoes duplicadas saneadas."_s);
  // The applied result stays on show, but it cannot be applied a second time.
  EXPECT_FALSE(model->canApply());

  // A switch clears the result and keeps the message; a branch clears both.
  model->setIncludePisCofins(true);
  EXPECT_FALSE(model->result());
  EXPECT_EQ(model->message(), u"Saneamento aplicado."_s);
  // Brings a result back, so that the branch change below has something to clear.
  preview();
  ASSERT_TRUE(model->result());
  model->setRegistrationBranch(u"12"_s);
  EXPECT_FALSE(model->result());
  EXPECT_TRUE(model->message().isEmpty());
}

// Each failure must reach both the message and one error toast, with the earlier preview left in
// place.
TEST_F(FiscalDeduplicationTest, FailuresShowTheirTextAndKeepTheResultShown) {
  const QString trelmo = u"Nao foi possivel validar a conexao com o Trelmo. Detalhe: Exception: "_s;
  struct Case {
    const char* name;
    Reply reply;
    QString message;  // a text that ends "..." is a prefix
    bool outOfTime = false;
  };
  const Case cases[] = {
      {"a refusal with a body", FakeHttpService::text(500, "Banco <b>ocupado</b>"),
       trelmo + u"Banco <b>ocupado</b>"_s},
      {"a refusal without a body", FakeHttpService::text(400, ""),
       trelmo + u"Opa! A comunicação não funcionou."_s},
      {"a list", FakeHttpService::json(200, Json::array()),
       trelmo + u"Resposta inesperada do saneamento fiscal."_s},
      {"an applied that is no boolean", FakeHttpService::json(200, {{"applied", "sim"}}),
       u"Nao foi possivel validar a conexao com o Trelmo. Detalhe: ..."_s},
      {"no JSON", FakeHttpService::text(200, "<html>"),
       u"Nao foi possivel validar a conexao com o Trelmo. Detalhe: ..."_s},
      {"no connection", Reply::reset(),
       u"Nao foi possivel falar com o monitor local. Confira se a API esta aberta e tente novamente. Detalhe: ..."_s},
      {"no reply in time", Reply::hang(),
       u"Nao foi possivel conectar ao Trelmo dentro do tempo esperado. Confira o arquivo C:\\Trelmoc\\Trelmo\\conexao.xml e a rede."_s,
       true},
  };
  model->setIncludeIcms(true);
  // A good preview of three groups comes first; its count is what each failure is later checked
  // against.
  app.monitor.setDeduplicationGroups(groups(3));
  preview();
  ASSERT_TRUE(model->result());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Short only for the reply that never comes: an answer a loaded machine delays past a short
    // time-out would read as the time-out.
    app.durations.set(Dur::TimeoutDeduplication,
                      c.outOfTime ? 150ms : Durations::forTests()[Dur::TimeoutDeduplication]);
    // Replaces the working reply on the same path by the failing one of this case.
    app.monitor.route("POST", kPath, c.reply);
    app.ui.toasts.clear();
    preview();
    // The detail behind the three dots comes from a parser or the network layer, so only the text
    // before them is compared.
    if (c.message.endsWith(u"..."_s))
      EXPECT_TRUE(model->message().startsWith(c.message.chopped(3)))
          << model->message().toStdString();
    else
      EXPECT_EQ(model->message(), c.message);
    ASSERT_EQ(app.ui.toasts.size(), 1);
    EXPECT_EQ(app.ui.toasts[0].kind, ToastKind::Error);
    EXPECT_EQ(app.ui.toasts[0].message, model->message());
    EXPECT_FALSE(model->busy());
    ASSERT_TRUE(model->result());
    // Still the three groups of the first preview: a failed run does not clear the result.
    EXPECT_EQ(model->result()->groupsFound, 3);
  }
  app.monitor.releaseHolds();
}

// Once the visit has ended, a late reply must set neither result nor message and raise no toast.
TEST_F(FiscalDeduplicationTest, AReplyAfterTheVisitEndedChangesNothing) {
  model->setIncludeIcms(true);
  app.monitor.route("POST", kPath, Reply::held(FakeHttpService::json(200, {{"groupsFound", 2}})));
  // Started without waiting, so the test goes on while the reply is held back.
  auto running = model->runPreview();
  // The request has to arrive before the visit ends; otherwise the run might be stopped before
  // sending and the late reply would not be tested.
  ASSERT_TRUE(app.monitor.waitForRequest("POST", kPath));
  EXPECT_TRUE(model->previewing());
  EXPECT_EQ(model->message(), u"Conferindo duplicidades fiscais..."_s);
  model->markLeft();
  app.monitor.releaseHolds();
  // Lets the run finish, so the checks below see the state after the reply and not before it.
  QCoro::waitFor(std::move(running));
  EXPECT_FALSE(model->result());
  // The progress text is left as it was when the visit ended.
  EXPECT_EQ(model->message(), u"Conferindo duplicidades fiscais..."_s);
  EXPECT_TRUE(app.ui.toasts.isEmpty());
}

// Case and surrounding blanks do not matter for the confirmation word, but a missing letter or an
// added sign does. A tax type without a label of its own is shown as it came.
TEST(FiscalDeduplicationTexts, TheConfirmationWordAndTheTaxTypes) {
  using Typed = std::pair<QString, bool>;
  for (const auto& [typed, accepted] :
       {Typed{u"SANEAR"_s, true}, Typed{u"sanear"_s, true}, Typed{u" SANEAR "_s, true},
        Typed{u"SANEA"_s, false}, Typed{u"SANEAR!"_s, false}, Typed{u""_s, false}})
    EXPECT_EQ(confirmsDeduplication(typed), accepted) << typed.toStdString();
  using Label = std::pair<QString, QString>;
  for (const auto& [type, label] :
       {Label{u"icms"_s, u"ICMS"_s}, Label{u"ICMS_DETALHE"_s, u"ICMS detalhe"_s},
        Label{u"pis_cofins"_s, u"PIS/COFINS"_s}, Label{u"IPI"_s, u"IPI"_s}})
    EXPECT_EQ(deduplicationTaxTypeLabel(type), label);
  // Counts read leniently, groups only from objects.
  const auto read = FiscalDeduplicationResult::fromJson(Json::parse(
      R"({"groupsFound": "4", "productsMoved": 2.9, "groups": [1, {"codFilial": "7", "taxType": 3}]})"));
  // The text "4" counts as 4 and 2.9 is cut to 2. The bare 1 in the groups is dropped, while the
  // object beside it is kept, with its code read from text and its numeric tax type turned into
  // text.
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read->groupsFound, 4);
  EXPECT_EQ(read->productsMoved, 2);
  ASSERT_EQ(read->groups.size(), 1);
  EXPECT_EQ(read->groups[0].codFilial, 7);
  EXPECT_EQ(read->groups[0].taxType, u"3"_s);
}
