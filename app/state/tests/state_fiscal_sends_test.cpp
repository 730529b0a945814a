/*
 * Runs the two fiscal sends as whole commands: dialog answers are queued, the command coroutine is
 * awaited, and then the dialogs, the start and end texts and the recorded requests are compared.
 * Both commands ask first, save the settings next and post last, so a dismissed dialog must leave
 * no trace in the later steps. The tests with held replies look at a command while it is still
 * running, through its busy flag.
 */
#include "app/state/tests/long_command_fixture.h"

// The fiscal documents full load after its confirmation, and the period resend after its two
// dates, end to end against the fake backend.

using namespace Qt::StringLiterals;
using Reply = FakeHttpService::Reply;
using Json = nlohmann::ordered_json;

namespace {

constexpr char kFullLoad[] = "/api/monitor/fiscal-documents/send-full-load";
constexpr char kResend[] = "/api/monitor/fiscal-documents/resend-period";

}  // namespace

TEST_F(LongCommandTest, TheFullLoadAsksFirstThenSendsTheSettings) {
  app.monitor.route(
      "POST", kFullLoad,
      FakeHttpService::json(200, Json{{"documentsSent", 250}, {"branchesProcessed", 3}}));
  // Queued before the call, because the command asks for its confirmation while it is being
  // awaited.
  app.ui.answer(true);
  // Taken before the command runs, as the reference for the final check of the requests.
  const QByteArray settings = payloadNow();
  QCoro::waitFor(state->commands().sendFiscalDocumentsFullLoad());

  ASSERT_EQ(app.ui.confirmRequests.size(), 1);
  const ConfirmRequest& asked = app.ui.confirmRequests[0];
  EXPECT_EQ(asked.title, u"Enviar carga geral"_s);
  EXPECT_EQ(asked.message,
            u"A carga geral reenviara todos os documentos C100/C170 encontrados na base e "
            "reiniciara o cursor incremental."_s);
  EXPECT_EQ(asked.cancelLabel, u"Cancelar"_s);
  EXPECT_EQ(asked.confirmLabel, u"Enviar"_s);
  EXPECT_EQ(started, (QList<Shown>{{u"Enviando carga geral"_s,
                                    u"Enviando todos os documentos fiscais para a Brivex."_s}}));
  // Both numbers come from the reply: documentsSent 250 and branchesProcessed 3.
  EXPECT_EQ(finished, (QList<Shown>{{u"Carga geral enviada"_s,
                                     u"250 documento(s) enviado(s) em 3 filial(is)."_s}}));
  EXPECT_FALSE(state->commands().sendingFiscalDocumentsFullLoad());

  expectSavedThenPosted(kFullLoad, settings);
}

TEST_F(LongCommandTest, ACancelledDialogEndsTheCommandSilently) {
  struct Case {
    const char* name;
    // Takes the state as an argument, so both commands fit in one table.
    std::function<QCoro::Task<>(IntegrationMonitorState&)> run;
    QList<FakeUi::Answer> answers;
  };
  const auto fullLoad = [](IntegrationMonitorState& s) {
    return s.commands().sendFiscalDocumentsFullLoad();
  };
  const auto resend = [](IntegrationMonitorState& s) {
    return s.commands().resendFiscalDocumentsPeriod();
  };
  // The number of answers is also the number of dialogs expected: the last row accepts the start
  // date and therefore reaches a second dialog.
  const Case cases[] = {
      {"full load cancelled", fullLoad, {false}},
      {"full load dismissed", fullLoad, {FakeUi::Dismissed{}}},
      {"start date dismissed", resend, {FakeUi::Dismissed{}}},
      {"end date dismissed", resend, {QDate(2025, 3, 1), FakeUi::Dismissed{}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The titles add up over the rounds, so each round counts from here. Before the last one there
    // are 3, and its two answers make 5.
    const auto dialogs = app.ui.dialogTitles.size();
    for (const FakeUi::Answer& answer : c.answers) app.ui.answer(answer);
    QCoro::waitFor(c.run(*state));
    EXPECT_EQ(app.ui.dialogTitles.size(), dialogs + c.answers.size());
  }
  EXPECT_TRUE(app.ui.toasts.isEmpty());
  EXPECT_TRUE(started.isEmpty());
  // The settings are saved only after the last dialog, so no cancelled round may have sent them.
  EXPECT_TRUE(app.monitor.requests("PUT", "/api/monitor/settings").isEmpty());
}

TEST_F(LongCommandTest, TheResendAsksTheDatesAndPostsThePeriod) {
  // Fixes today, on which the proposed dates and the latest date allowed depend.
  app.clock.set(QDateTime(QDate(2025, 3, 31), QTime(9, 30), Qt::LocalTime));
  app.monitor.route("POST", kResend, FakeHttpService::json(200, Json{{"documentsSent", 0}}));
  // Answers are taken in order: the start date first, then the end date.
  app.ui.answer(QDate(2025, 3, 1));
  app.ui.answer(QDate(2025, 3, 31));
  QCoro::waitFor(state->commands().resendFiscalDocumentsPeriod());

  ASSERT_EQ(app.ui.datePickRequests.size(), 2);
  const DatePickRequest& first = app.ui.datePickRequests[0];
  EXPECT_EQ(first.title, u"Data inicial"_s);
  EXPECT_EQ(first.initial, QDate(2025, 3, 1));
  EXPECT_EQ(first.first, QDate(2020, 1, 1));
  // No later day than today can be picked, for the start as for the end.
  EXPECT_EQ(first.last, QDate(2025, 3, 31));
  const DatePickRequest& second = app.ui.datePickRequests[1];
  EXPECT_EQ(second.title, u"Data final"_s);
  EXPECT_EQ(second.initial, QDate(2025, 3, 31));
  EXPECT_EQ(second.first, QDate(2025, 3, 1));  // never before the start
  EXPECT_EQ(second.last, QDate(2025, 3, 31));

  // The operator reads day/month/year, while the request below carries ISO dates.
  EXPECT_EQ(started,
            (QList<Shown>{{u"Reenviando periodo"_s,
                           u"Reenviando documentos fiscais de 01/03/2025 a 31/03/2025."_s}}));
  // Zero documents has a text of its own instead of "0 documento(s)", and the reply needs no
  // branchesProcessed for it.
  EXPECT_EQ(finished, (QList<Shown>{{u"Nenhum documento no periodo"_s,
                                     u"Nenhum documento C100/C170 encontrado para envio."_s}}));
  // The settings are saved first, though the period alone is sent.
  EXPECT_EQ(app.monitor.requests("PUT", "/api/monitor/settings").size(), 1);
  const auto posts = app.monitor.requests("POST", kResend);
  ASSERT_EQ(posts.size(), 1);
  // Compared byte by byte, so the order of the keys and the absence of spaces count too.
  EXPECT_EQ(posts[0].body, QByteArray(R"({"startDate":"2025-03-01","endDate":"2025-03-31"})"));
  EXPECT_EQ(posts[0].header("Content-Type"), QByteArray("application/json"));
  EXPECT_FALSE(state->commands().resendingFiscalDocumentsPeriod());
}

TEST_F(LongCommandTest, ARunningSendRefusesItsSecondCallButNotTheOtherSend) {
  // Both replies are held so that the two sends overlap, each with its own busy flag.
  app.monitor.route("POST", kFullLoad,
                    Reply::held(FakeHttpService::json(
                        200, Json{{"documentsSent", 1}, {"branchesProcessed", 1}})));
  app.monitor.route("POST", kResend,
                    Reply::held(FakeHttpService::json(
                        200, Json{{"documentsSent", 2}, {"branchesProcessed", 1}})));
  app.ui.answer(true);
  auto fullLoad = state->commands().sendFiscalDocumentsFullLoad();
  // Makes sure the first send is past its dialog and its save before the second call is tried.
  ASSERT_TRUE(app.monitor.waitForRequest("POST", kFullLoad));
  EXPECT_TRUE(state->commands().sendingFiscalDocumentsFullLoad());
  // No second confirmation: the call does nothing at all.
  QCoro::waitFor(state->commands().sendFiscalDocumentsFullLoad());
  EXPECT_EQ(app.ui.confirmRequests.size(), 1);

  // Dates for one resend only: the refused call further down must open no picker.
  app.ui.answer(QDate(2025, 3, 1));
  app.ui.answer(QDate(2025, 3, 5));
  auto resend = state->commands().resendFiscalDocumentsPeriod();
  ASSERT_TRUE(app.monitor.waitForRequest("POST", kResend));
  EXPECT_TRUE(state->commands().resendingFiscalDocumentsPeriod());
  QCoro::waitFor(state->commands().resendFiscalDocumentsPeriod());
  // Still the two pickers of the first resend.
  EXPECT_EQ(app.ui.datePickRequests.size(), 2);

  // Lets both replies go; the tasks are waited for afterwards, since waiting earlier would never
  // end.
  app.monitor.releaseHolds();
  QCoro::waitFor(std::move(fullLoad));
  QCoro::waitFor(std::move(resend));
  EXPECT_FALSE(state->commands().sendingFiscalDocumentsFullLoad());
  EXPECT_FALSE(state->commands().resendingFiscalDocumentsPeriod());
  // One post for each command, though each was called twice.
  EXPECT_EQ(app.monitor.requests("POST", kFullLoad).size(), 1);
  EXPECT_EQ(app.monitor.requests("POST", kResend).size(), 1);
}
