/*
 * Runs the state's long commands as coroutines against a fake monitor server and a fake UI, then
 * reads back the activity texts, the busy getters and the server's request log. A call runs up to
 * its first suspension, so a test can look at the busy state before it waits for the task. Where
 * the middle of a run matters, the route holds its reply until releaseHolds. The tables of
 * commands and cases run on one state per test, so each row has to clear or count off what the
 * rows before it left behind.
 */
#include <QSignalSpy>

#include "app/state/tests/long_command_fixture.h"
#include "tests/support/app/communication_failed_text.h"
#include "tests/support/app/replies_delivered.h"

// The Brivex returns check end to end, and the shape every long command shares: preconditions,
// the settings saved first, one finish of the activity, the busy flag, and nothing after the
// window closed.

using namespace Qt::StringLiterals;
using Reply = FakeHttpService::Reply;
using Json = nlohmann::ordered_json;

namespace {

constexpr char kCheckNow[] = "/api/monitor/brivex/returns/check-now";
constexpr char kSendPricing[] = "/api/monitor/pricing/products/send-now";

}  // namespace

TEST_F(LongCommandTest, ReturnsCheckSavesThenAsksWithoutBodyAndShowsTheCounts) {
  // The documents switch is not the returns check's business.
  state->settingsForm().setFlag(SettingFlag::FiscalDocumentsEnabled, false);
  // The keys differ in their first letter on purpose: "ReturnedItems" and "ProductsFailed" beside
  // "productsApplied". The finished text below must still show 10, 8 and 0, so both spellings have
  // to be read.
  app.monitor.route("POST", kCheckNow,
                    FakeHttpService::json(200, Json::parse(R"({"ReturnedItems": 10,
                        "productsApplied": 8, "ProductsFailed": 0})")));
  // Taken before the command starts, so the saved body is compared with what the form held at the
  // press and not with what the save's answer may have changed.
  const QByteArray settings = payloadNow();

  // The task is kept instead of awaited at once: the two busy getters have to be true as soon as
  // the call returns, before any reply is handled.
  auto task = state->commands().checkProductReturnsNow();
  EXPECT_TRUE(state->commands().checkingReturns());
  EXPECT_TRUE(state->commands().brivexBusy());
  QCoro::waitFor(std::move(task));

  EXPECT_FALSE(state->commands().checkingReturns());
  EXPECT_EQ(started, (QList<Shown>{{u"Buscando retornos"_s,
                                    u"Consultando retornos da Brivex e aplicando no Trelmo."_s}}));
  EXPECT_EQ(finished,
            (QList<Shown>{{u"Retornos buscados"_s,
                           u"10 item(ns) recebido(s). 8 produto(s) aplicado(s). 0 falha(s)."_s}}));
  // The settings went first, then the check with neither body nor Content-Type.
  const auto log = app.monitor.requests();
  // Each index ends on the last match in the log, and -1 means that no such request was made. A
  // missing PUT stops at the first assertion and a missing check at the second, since -1 is not
  // greater than a valid index. Both guards must stay ahead of the log lookups below them.
  qsizetype put = -1, check = -1;
  for (qsizetype i = 0; i < log.size(); ++i) {
    if (log[i].method == "PUT") put = i;
    if (log[i].path() == kCheckNow) check = i;
  }
  ASSERT_GE(put, 0);
  ASSERT_GT(check, put);
  EXPECT_EQ(log[put].body, settings);
  EXPECT_TRUE(log[check].body.isEmpty());
  EXPECT_FALSE(log[check].header("Content-Type"));
  // Finishing arms the countdown to the next check again.
  EXPECT_TRUE(state->activity().nextReturnCheckAt().has_value());
  EXPECT_TRUE(countdownTicks());
  EXPECT_TRUE(app.ui.toasts.isEmpty());
}

TEST_F(LongCommandTest, DocumentsSendPostsTheSavedSettingsAndCountsWhatWent) {
  app.monitor.route(
      "POST", kSendPricing,
      FakeHttpService::json(
          200, Json{{"productsSent", 40}, {"productsSkipped", 5}, {"branchesProcessed", 1}}));
  // The expected body of both requests: unlike the returns check, this command posts the settings
  // it has just saved.
  const QByteArray settings = payloadNow();
  auto task = state->commands().sendPricingNow();
  EXPECT_TRUE(state->commands().sendingPricing());
  QCoro::waitFor(std::move(task));

  EXPECT_FALSE(state->commands().sendingPricing());
  EXPECT_EQ(started,
            (QList<Shown>{{u"Enviando documentos fiscais"_s,
                           u"Enviando ofertas vigentes e documentos fiscais pela Brivex."_s}}));
  // The order of the counts in the text is not that of the reply: 40 sent, then 1 branch, then 5
  // skipped.
  EXPECT_EQ(finished, (QList<Shown>{{u"Documentos enviados"_s,
                                     u"40 itens incrementais enviados em 1 filial(is). 5 sem "
                                     "mudanca/ignorado(s)."_s}}));
  expectSavedThenPosted(kSendPricing, settings);
}

// Crosses three commands with three situations. The situations build on each other, because they
// all arrange the same state: the second has to switch the documents back on, or its rows would
// stop at the first situation's toast. The returns check skips the first situation, which leaves 2
// + 3 + 3 = 8 runs.
TEST_F(LongCommandTest, PreconditionsToastAfterTheDialogsAndSendNothing) {
  struct Command {
    const char* name;
    std::function<QCoro::Task<>(IntegrationMonitorState&)> run;
    QList<FakeUi::Answer> answers;  // the dialogs come before the preconditions
    QString notValidated;
    // False for a command that runs with the documents switched off. The first situation then
    // gives an empty toast for it and the loop passes over the pair.
    bool needsDocuments;
  };
  const QString documentsErp = u"Conferir o Trelmo antes de enviar documentos fiscais."_s;
  const Command commands[] = {
      {"returns check",
       [](auto& s) { return s.commands().checkProductReturnsNow(); },
       {},
       u"Conferir o Trelmo antes de buscar retornos."_s,
       false},
      {"full load",
       [](auto& s) { return s.commands().sendFiscalDocumentsFullLoad(); },
       {true},
       documentsErp,
       true},
      {"period resend",
       [](auto& s) { return s.commands().resendFiscalDocumentsPeriod(); },
       {QDate(2025, 3, 1), QDate(2025, 3, 5)},
       documentsErp,
       true},
  };
  struct Situation {
    const char* name;
    std::function<void(IntegrationMonitorState&)> arrange;
    std::function<QString(const Command&)> toast;  // empty: the command runs
  };
  const Situation situations[] = {
      {"documents switched off",
       [](auto& s) { s.settingsForm().setFlag(SettingFlag::FiscalDocumentsEnabled, false); },
       [](const Command& c) {
         return c.needsDocuments ? u"Ligue os documentos fiscais antes de enviar."_s : QString();
       }},
      {"no enabled branch with a key",
       [](auto& s) {
         s.settingsForm().setFlag(SettingFlag::FiscalDocumentsEnabled, true);
         // A key of blanks counts as no key, just like an empty one. Branch 3 does get a real key,
         // and the warning is still expected, so a key on a branch that is not enabled does not
         // satisfy the check.
         s.settingsForm().branchText(BranchField::Token, u"1"_s).setText(u"  "_s);
         s.settingsForm().branchText(BranchField::Token, u"2"_s).setText({});
         s.settingsForm().branchText(BranchField::Token, u"3"_s).setText(u"chave-desligada"_s);
       },
       [](const Command&) {
         return u"Informe a chave Brivex em pelo menos uma filial habilitada."_s;
       }},
      {"ERP not validated",
       [this](auto& s) {
         // A save the ERP refuses leaves the access unvalidated.
         app.monitor.setTrelmoLogin(u"operador"_s, u"outra"_s);
         // Nothing here restores the keys blanked by the situation before, yet the expected toast
         // is the one about the ERP. The ERP check therefore has to come ahead of the key check.
         QCoro::waitFor(s.saveSettings());
         // A failed ASSERT returns from this lambda only, so the loop would still go on to run the
         // commands.
         ASSERT_FALSE(s.session().trelmoValidated());
       },
       [](const Command& c) { return c.notValidated; }},
  };
  for (const Situation& situation : situations) {
    situation.arrange(*state);
    // Counted after the arranging, because the last situation makes a save of its own. From here
    // on the number must not move: a command stopped by a precondition may not save either.
    const auto puts = app.monitor.requests("PUT", "/api/monitor/settings").size();
    for (const Command& command : commands) {
      const QString toast = situation.toast(command);
      if (toast.isEmpty()) continue;
      SCOPED_TRACE(std::string(situation.name) + ", " + command.name);
      app.ui.toasts.clear();
      const auto dialogs = app.ui.dialogTitles.size();
      // The answers are queued before the run, since the command asks its dialogs while it is
      // running.
      for (const FakeUi::Answer& answer : command.answers) app.ui.answer(answer);
      QCoro::waitFor(command.run(*state));
      // Each queued answer must match one dialog shown: none for the returns check, one for the
      // full load, two for the period resend. A precondition tested before the dialogs would leave
      // this count short.
      EXPECT_EQ(app.ui.dialogTitles.size(), dialogs + command.answers.size());
      ASSERT_EQ(app.ui.toasts.size(), 1);
      EXPECT_EQ(app.ui.toasts[0].kind, ToastKind::Warning);
      EXPECT_EQ(app.ui.toasts[0].message, toast);
    }
    EXPECT_EQ(app.monitor.requests("PUT", "/api/monitor/settings").size(), puts);
  }
  // These totals cover all the runs above: no activity was started, neither route was posted to,
  // and no busy flag was left up by an early return.
  EXPECT_TRUE(started.isEmpty());
  EXPECT_TRUE(app.monitor.requests("POST", kCheckNow).isEmpty());
  EXPECT_TRUE(app.monitor.requests("POST", kSendPricing).isEmpty());
  EXPECT_FALSE(state->commands().checkingReturns());
  EXPECT_FALSE(state->commands().sendingPricing());
  EXPECT_FALSE(state->commands().sendingFiscalDocumentsFullLoad());
  EXPECT_FALSE(state->commands().resendingFiscalDocumentsPeriod());
}

// Runs three commands through every way the save or the routine can fail. What went wrong picks
// the title: a save that was answered but is not good enough pauses, a missing or unreadable reply
// fails, and an error status from the routine is a refusal with a title of its own.
TEST_F(LongCommandTest, EveryFailureFinishesOnceWithItsTitle) {
  using std::chrono::milliseconds;
  struct Command {
    const char* name;
    QByteArray path;
    std::function<QCoro::Task<>(IntegrationMonitorState&)> run;
    std::function<bool(const LongCommands&)> busy;
    QList<FakeUi::Answer> answers;
    // The first three are titles. The prefix goes in front of the server's own text when the
    // routine refuses; it is empty for the returns check, which shows that text bare.
    QString paused, failed, refused, refusedPrefix;
    bool productRegister = false;  // the rows that read a product register reply
  };
  const QString notConcluded = u"Nao foi possivel concluir o envio.\n\nMotivo: "_s;
  const Command commands[] = {
      {"product register send",
       "/api/monitor/sped/0200/send-now",
       [](auto& s) { return s.commands().send0200Now(); },
       [](auto& c) { return c.sending0200(); },
       {},
       u"Envio pausado"_s,
       u"Envio falhou"_s,
       u"Envio de produtos falhou"_s,
       notConcluded,
       true},
      {"returns check",
       kCheckNow,
       [](auto& s) { return s.commands().checkProductReturnsNow(); },
       [](auto& c) { return c.checkingReturns(); },
       {},
       u"Busca pausada"_s,
       u"Busca falhou"_s,
       u"Busca de retornos falhou"_s,
       QString()},
      {"full load",
       "/api/monitor/fiscal-documents/send-full-load",
       [](auto& s) { return s.commands().sendFiscalDocumentsFullLoad(); },
       [](auto& c) { return c.sendingFiscalDocumentsFullLoad(); },
       {true},
       u"Envio pausado"_s,
       u"Envio falhou"_s,
       u"Envio de documentos falhou"_s,
       notConcluded},
  };
  // Each row sets either the save's reply or the routine's, not both. The last check of the loop
  // relies on this: a row with a routine reply must reach the routine, and a row with a save reply
  // must stop before it.
  struct Case {
    const char* name;
    std::optional<Reply> save;  // none: the fake's own
    std::optional<Reply> routine;
    // None: the row is not about this command's reply.
    std::function<std::optional<Shown>(const Command&)> shown;
    // Only the cases about a time-out shorten it: elsewhere a slow machine must not time out.
    std::optional<std::pair<Dur, milliseconds>> timeout = std::nullopt;
  };
  // A save answered with status 200 can still stop the command: both flags have to be true for the
  // routine to be asked.
  const auto status = [](bool connected, bool ready, const char* message) {
    return FakeHttpService::json(200, Json{{"trelmoConnected", connected},
                                           {"supportDatabaseReady", ready},
                                           {"message", message}});
  };
  const Case cases[] = {
      {"ERP not connected", status(false, true, "Trelmo fora do ar."), std::nullopt,
       [](const Command& c) {
         return Shown{c.paused, u"Trelmo fora do ar."_s};
       }},
      {"support database not ready", status(true, false, "Banco de apoio indisponivel."),
       std::nullopt,
       [](const Command& c) {
         return Shown{c.paused, u"Banco de apoio indisponivel."_s};
       }},
      {"not ready with an empty message", status(true, false, ""), std::nullopt,
       [](const Command& c) {
         return Shown{c.paused, kCommunicationFailed};
       }},
      {"save refused", FakeHttpService::text(500, "sem banco"), std::nullopt,
       [](const Command& c) {
         return Shown{c.paused,
                      u"Nao foi possivel conectar ao Trelmo. Resposta do monitor: sem banco"_s};
       }},
      {"save not answered", Reply::reset(), std::nullopt,
       [](const Command& c) {
         return Shown{c.failed, kCommunicationFailed};
       }},
      {"save past its time-out", Reply::held(FakeHttpService::json(200, Json::object())),
       std::nullopt,
       [](const Command& c) {
         return Shown{c.failed, kCommunicationFailed};
       },
       std::pair(Dur::TimeoutSettingsSave, milliseconds(150))},
      {"routine refused", std::nullopt, FakeHttpService::text(502, "Brivex indisponivel"),
       [](const Command& c) {
         return Shown{c.refused, c.refusedPrefix + u"Brivex indisponivel"_s};
       }},
      {"send refused by Brivex without a reason", std::nullopt, FakeHttpService::text(403, ""),
       [](const Command& c) -> std::optional<Shown> {
         if (!c.productRegister) return std::nullopt;
         return Shown{c.refused, u"A Brivex recusou o envio.\n\nMotivo: "_s + kCommunicationFailed};
       }},
      {"routine not answered", std::nullopt, Reply::reset(),
       [](const Command& c) {
         return Shown{c.failed, kCommunicationFailed};
       }},
      {"routine not JSON", std::nullopt, FakeHttpService::text(200, "<html>", "text/html"),
       [](const Command& c) {
         return Shown{c.failed, kCommunicationFailed};
       }},
      {"a count as text", std::nullopt, FakeHttpService::json(200, Json{{"productsSent", "12"}}),
       [](const Command& c) -> std::optional<Shown> {
         if (!c.productRegister) return std::nullopt;
         return Shown{c.failed, kCommunicationFailed};
       }},
      {"no branch switched on", std::nullopt,
       FakeHttpService::json(200, {{"productsSent", 0}, {"message", "Nenhuma filial habilitada."}}),
       [](const Command& c) -> std::optional<Shown> {
         if (!c.productRegister) return std::nullopt;
         return Shown{u"Nenhuma filial ligada"_s,
                      u"Nenhuma filial habilitada.\n\n0 produtos enviados, 0 ignorados, 0 filiais "
                      "processadas.\n\nLigue pelo menos uma filial nas configuracoes para o envio "
                      "acontecer."_s};
       }},
      {"routine past its time-out", std::nullopt,
       Reply::held(FakeHttpService::json(200, Json::object())),
       [](const Command& c) {
         return Shown{c.failed, kCommunicationFailed};
       },
       std::pair(Dur::TimeoutLongRoutine, milliseconds(150))},
  };
  for (const Command& command : commands) {
    // The product register send runs all 13 rows. The other two commands skip the three rows about
    // its reply, so the runs are 13 + 10 + 10 = 33.
    for (const Case& c : cases) {
      const std::optional<Shown> shown = c.shown(command);
      if (!shown) continue;
      SCOPED_TRACE(std::string(command.name) + ", " + c.name);
      // The list gathers for the whole test, and the row expects exactly one entry of its own.
      finished.clear();
      // Whole routes, not single replies, cleared after each row.
      if (c.save) app.monitor.route("PUT", "/api/monitor/settings", *c.save);
      if (c.routine) app.monitor.route("POST", command.path, *c.routine);
      for (const FakeUi::Answer& answer : command.answers) app.ui.answer(answer);
      const auto calls = app.monitor.requests("POST", command.path).size();
      // A copy, put back after the run, so that a 150 ms time-out does not carry over into the
      // rows that must not time out.
      const Durations base = app.durations;
      if (c.timeout) app.durations.set(c.timeout->first, c.timeout->second);
      // Each change of the command's busy state, as the commands announce them.
      QList<bool> busyMoves;
      const auto connection = QObject::connect(&state->commands(), &StatePart::changed, [&] {
        const bool busy = command.busy(state->commands());
        // Only changes are kept, with false assumed before the first signal. Signals seen as true,
        // true, false, false give {true, false}; a flag that dropped between the save and the
        // routine would give four entries and fail.
        if (busy != (busyMoves.isEmpty() ? false : busyMoves.constLast())) busyMoves << busy;
      });

      QCoro::waitFor(command.run(*state));
      // The handler refers to busyMoves and to other locals of this pass, so it has to be cut off
      // before they go out of scope. The commands object outlives the pass and would go on calling
      // it.
      QObject::disconnect(connection);
      app.durations = base;
      app.monitor.releaseHolds();
      app.monitor.clearRoutes();
      EXPECT_EQ(finished, QList<Shown>{*shown});
      EXPECT_FALSE(command.busy(state->commands()));
      EXPECT_FALSE(state->commands().brivexBusy());
      // The busy state went up and down once.
      EXPECT_EQ(busyMoves, (QList<bool>{true, false}));
      // A save that did not succeed never reaches the routine.
      EXPECT_EQ(app.monitor.requests("POST", command.path).size() > calls, c.routine.has_value());
    }
  }
  // After all the rows: these failures are told through the activity, not by a toast as the
  // preconditions are.
  EXPECT_TRUE(app.ui.toasts.isEmpty());
}

TEST_F(LongCommandTest, TheSaveReplacesTheBranchesBeforeTheRoutine) {
  // The backend now knows a fourth branch and another city; the keys typed in the form stay.
  state->settingsForm().branchText(BranchField::Token, u"2"_s).setText(u"chave-nova"_s);
  // The list has no branch 3 and a new branch 4, so a replaced list has 3 entries where a merged
  // one would have 4. The empty keys of branches 1 and 2 must not wipe the keys held in the form.
  app.monitor.setBranches(Json::parse(R"([
      {"id": "1", "name": "Matriz Centro", "tokenAlias": "", "enabled": true, "city": "Osasco"},
      {"id": "2", "name": "Filial Norte", "tokenAlias": "", "enabled": true},
      {"id": "4", "name": "Filial Nova", "tokenAlias": "chave-4", "enabled": true}])"));
  // The held reply stops the command between the save and the routine's end, which is where the
  // branches have to be in place already.
  app.monitor.route("POST", kCheckNow,
                    Reply::held(FakeHttpService::json(200, Json{{"ReturnedItems", 1}})));

  auto task = state->commands().checkProductReturnsNow();
  ASSERT_TRUE(app.monitor.waitForRequest("POST", kCheckNow));
  const QList<BranchConfig>& branches = state->branchDirectory().branches();
  ASSERT_EQ(branches.size(), 3);
  EXPECT_EQ(branches[0].tokenAlias, u"chave-centro"_s);
  EXPECT_EQ(branches[1].tokenAlias, u"chave-nova"_s);
  EXPECT_EQ(branches[2].id, u"4"_s);
  EXPECT_EQ(branches[2].tokenAlias, u"chave-4"_s);
  // The form has to follow the directory: the new branch gets a key field, filled with the key the
  // backend sent.
  EXPECT_EQ(state->settingsForm().branchTexts(BranchField::Token).value(u"4"_s)->text(),
            u"chave-4"_s);
  app.monitor.releaseHolds();
  QCoro::waitFor(std::move(task));
  EXPECT_EQ(finished.size(), 1);
}

TEST_F(LongCommandTest, AReplyAfterTheWindowClosedChangesNothing) {
  app.monitor.route("POST", kCheckNow,
                    Reply::held(FakeHttpService::json(200, Json{{"ReturnedItems", 1}})));
  auto task = state->commands().checkProductReturnsNow();
  // The window may close only once the POST is out; closed earlier, the test would not cover a
  // reply that arrives late.
  ASSERT_TRUE(app.monitor.waitForRequest("POST", kCheckNow));
  state->dispose();
  // Made after dispose, so it counts only what the late reply causes. The command still has to run
  // to its end without a signal, and the activity keeps the title of its start because no finish
  // replaces it.
  QSignalSpy changes(&state->commands(), &StatePart::changed);
  app.monitor.releaseHolds();
  QCoro::waitFor(std::move(task));
  EXPECT_EQ(changes.count(), 0);
  EXPECT_TRUE(finished.isEmpty());
  EXPECT_EQ(state->activity().activityTitle(), u"Buscando retornos"_s);
}

// Starts each command twice in a row and expects the second call to end by itself, leaving the
// flags, the dialogs and the activity to the first.
TEST_F(LongCommandTest, ASecondPressWhileACommandRunsStartsNothingAndLeavesItBusy) {
  struct Command {
    const char* name;
    QByteArray path;
    std::function<QCoro::Task<>(IntegrationMonitorState&)> run;
    std::function<bool(const LongCommands&)> busy;
    QList<FakeUi::Answer> answers;  // the first press's dialogs; the second asks none
  };
  const Command commands[] = {
      {"product register send",
       "/api/monitor/sped/0200/send-now",
       [](auto& s) { return s.commands().send0200Now(); },
       [](auto& c) { return c.sending0200(); },
       {}},
      {"documents send",
       kSendPricing,
       [](auto& s) { return s.commands().sendPricingNow(); },
       [](auto& c) { return c.sendingPricing(); },
       {}},
      {"returns check",
       kCheckNow,
       [](auto& s) { return s.commands().checkProductReturnsNow(); },
       [](auto& c) { return c.checkingReturns(); },
       {}},
      {"full load",
       "/api/monitor/fiscal-documents/send-full-load",
       [](auto& s) { return s.commands().sendFiscalDocumentsFullLoad(); },
       [](auto& c) { return c.sendingFiscalDocumentsFullLoad(); },
       {true}},
      {"period resend",
       "/api/monitor/fiscal-documents/resend-period",
       [](auto& s) { return s.commands().resendFiscalDocumentsPeriod(); },
       [](auto& c) { return c.resendingFiscalDocumentsPeriod(); },
       {QDate(2025, 3, 1), QDate(2025, 3, 5)}},
  };
  for (const Command& command : commands) {
    SCOPED_TRACE(command.name);
    finished.clear();
    // Only the first POST is held: a second would be answered at once.
    app.monitor.routeOnce("POST", command.path,
                          Reply::held(FakeHttpService::json(200, Json{{"productsSent", 1}})));
    const auto posts = app.monitor.requests("POST", command.path).size();
    const auto dialogs = app.ui.dialogTitles.size();
    for (const FakeUi::Answer& answer : command.answers) app.ui.answer(answer);
    // Nothing turns the event loop between the two calls. The second can be turned away only by
    // something the first set before it suspended, so a busy state raised later, such as after the
    // save, would let both through.
    auto first = command.run(*state);
    auto second = command.run(*state);
    // The second press ended at once, without a dialog of its own.
    EXPECT_TRUE(second.isReady());
    EXPECT_EQ(app.ui.dialogTitles.size(), dialogs + command.answers.size());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return app.monitor.requests("POST", command.path).size() == posts + 1; }, 10000));
    ASSERT_TRUE(repliesDelivered(*app.http, 1));
    // Counted again because the wait above ends at the first POST and would miss a second one that
    // came a little later.
    EXPECT_EQ(app.monitor.requests("POST", command.path).size(), posts + 1);
    // The first run holds the busy state until it ends.
    EXPECT_TRUE(command.busy(state->commands()));
    EXPECT_TRUE(state->commands().brivexBusy());
    // The hold must go before the wait: until then the first run has no reply to finish with.
    app.monitor.releaseHolds();
    QCoro::waitFor(std::move(first));
    EXPECT_FALSE(command.busy(state->commands()));
    EXPECT_FALSE(state->commands().brivexBusy());
    // One finish for two presses: the second must not close the activity that belongs to the
    // first.
    EXPECT_EQ(finished.size(), 1);
    app.monitor.clearRoutes();
  }
}
