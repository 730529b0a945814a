/*
 * Runs the screen's model against the fake backend and reads the results from its lists, the
 * recorded requests and the toasts. Most tests begin with open(), which leaves a loaded screen;
 * those that shape the first loads set their routes between startOnQueue() and enter(). Saves and
 * deletes are awaited, so their requests and toasts can be checked on the next line. Toasts pile
 * up during a test, hence the clear() before a step whose own toast is checked.
 */
#include "app/features/fiscal_entry/model/tests/fiscal_entry_test_fixture.h"
#include "app/helpers/json_read.h"

// The fiscal entry screen's loads, derived lists and rule form against the fake backend.

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// Rules fail while the other three loads succeed: their results are applied all the same, and one
// toast carries the error.
TEST_F(FiscalEntryTest, TheFourLoadsGoOutTogetherAndTheFirstFailureIsShownOnce) {
  startOnQueue();
  // Every load held: all four are sent before any has ended.
  app.monitor.route(
      "GET", kDocuments,
      Reply::held(FakeHttpService::json(200, FakeFiscalEntry::generatedDocuments(3, 1))));
  app.monitor.route("GET", kSummary,
                    Reply::held(FakeHttpService::json(200, Json{{"launchedToday", 4}})));
  app.monitor.route("GET", kRules,
                    Reply::held(FakeHttpService::text(500, "{\"detail\": \"Regras fora\"}")));
  app.monitor.route("GET", kOperations, Reply::held(FakeHttpService::json(200, Json::array())));
  // The routes above must be set by now, since entering the screen sends the loads.
  FiscalEntryModel& m = enter();
  // No reply has been released yet, so loads sent one after another would get stuck at the first,
  // and the wait for the next path would fail.
  for (const char* path : {kDocuments, kSummary, kRules, kOperations})
    ASSERT_TRUE(app.monitor.waitForRequest("GET", path)) << path;
  EXPECT_TRUE(m.loading());
  EXPECT_TRUE(m.rulesLoading());
  EXPECT_EQ(app.monitor.requests("GET", kDocuments).front().target,
            "/api/monitor/fiscal-entry/documents?limit=500");
  app.monitor.releaseHolds();
  settle();
  EXPECT_EQ(m.documents().size(), 3);
  EXPECT_EQ(m.summary().launchedToday, 4);
  EXPECT_TRUE(m.operations().isEmpty());
  EXPECT_FALSE(m.rulesLoading());
  ASSERT_EQ(app.ui.toasts.size(), 1);
  EXPECT_EQ(app.ui.toasts[0].kind, ToastKind::Error);
  EXPECT_EQ(toastTexts(), QStringList{composed(u"Regras fora"_s)});
}

TEST_F(FiscalEntryTest, ALoadPastItsTimeLimitSaysSo) {
  // Long enough for the three answered loads to arrive first on a busy machine, too.
  app.durations.set(Dur::TimeoutFiscalEntryLoad, 1500ms);
  startOnQueue();
  // Held until the end of the test, so the summary can only run into its time limit.
  app.monitor.route("GET", kSummary, Reply::held(FakeHttpService::json(200, Json::object())));
  FiscalEntryModel& m = enter();
  // The documents have to arrive before the limit strikes; waiting for them first shows that they
  // did not depend on the summary.
  ASSERT_TRUE(QTest::qWaitFor([&] { return m.documents().size() == 500; }, 10000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !app.ui.toasts.isEmpty(); }, 10000));
  EXPECT_EQ(toastTexts(),
            QStringList{composed(u"Tempo limite atingido ao falar com o monitor local."_s)});
  EXPECT_FALSE(m.loading());
  EXPECT_EQ(m.documents().size(), 500);  // the others applied
  app.monitor.releaseHolds();
}

// Two kinds of wrong answer are told apart. Valid JSON of another shape, an object for a list or
// the reverse, is passed over without a toast. A body that is no JSON, or a rule with text where a
// boolean belongs, is a failure. Either way the earlier data stays.
TEST_F(FiscalEntryTest, RepliesOfAnotherKindKeepWhatIsShownAndBadBodiesFail) {
  FiscalEntryModel& m = open();
  ASSERT_EQ(m.documents().size(), 500);
  EXPECT_EQ(m.rules().size(), 1);
  struct Case {
    const char* path;
    Reply reply;
    bool fails;
  };
  const Case cases[] = {
      {kDocuments, FakeHttpService::json(200, Json{{"items", Json::array()}}), false},
      {kSummary, FakeHttpService::json(200, Json::array()), false},
      {kDocuments, FakeHttpService::text(200, "<html>", "text/html"), true},
      {kRules, FakeHttpService::json(200, Json::array({Json{{"id", 1}, {"enabled", "sim"}}})),
       true},
  };
  for (const Case& c : cases) {
    app.monitor.clearRoutes();
    app.monitor.route("GET", c.path, c.reply);
    app.ui.toasts.clear();
    // True even in the failing cases: once the error has been shown as a toast, the caller is not
    // told of it again.
    EXPECT_TRUE(QCoro::waitFor(m.loadData()));
    EXPECT_EQ(m.documents().size(), 500) << c.path;
    EXPECT_EQ(m.summary().launchedToday, 7) << c.path;
    EXPECT_EQ(m.rules().size(), 1) << c.path;
    EXPECT_EQ(app.ui.toasts.size(), c.fails ? 1 : 0) << c.path;
  }
  // Without showError the failure goes back to the caller instead.
  app.ui.toasts.clear();
  // The route of the last case is still set, so this load fails on the rules once more.
  const Result<void> quiet = QCoro::waitFor(m.loadData(false));
  EXPECT_FALSE(quiet);
  EXPECT_TRUE(app.ui.toasts.isEmpty());
}

// The effective status can differ from the one sent: document 2 says waiting_operation_link, but
// its reason names a missing tax rule, so it is found under waiting_tax_rule. Documents 4 and 7,
// already registered and launched, are not part of the queue at all.
TEST_F(FiscalEntryTest, TheQueueFiltersByEffectiveStatusAndTheDonutCountsEverything) {
  FiscalEntryModel& m = open();
  app.monitor.setFiscalEntryDocuments(Json::parse(R"([
      {"id": 1, "workflowStatus": "waiting_operation_link", "reason": "sem operacao"},
      {"id": 2, "workflowStatus": "waiting_operation_link", "reason": "Falta regra ICMS"},
      {"id": 3, "workflowStatus": "waiting_operation_link", "reason": ""},
      {"id": 4, "workflowStatus": "already_registered"},
      {"id": 5, "workflowStatus": "received"},
      {"id": 6, "workflowStatus": "ready_to_launch"},
      {"id": 7, "workflowStatus": "launched"}])"));
  EXPECT_TRUE(QCoro::waitFor(m.loadData()));
  // Asks the model anew on each call, so it follows the filter set in between.
  const auto ids = [&m] {
    QList<qint64> shown;
    for (const FiscalEntryDocument& d : m.queueDocuments()) shown << d.id;
    return shown;
  };
  EXPECT_EQ(ids(), (QList<qint64>{1, 2, 3, 5, 6}));
  EXPECT_EQ(m.queueDocumentCount(), 5);
  // The third filter finds nothing although document 4 has that status: filters narrow the queue,
  // and the queue does not hold it.
  const std::pair<QString, QList<qint64>> filters[] = {
      {u"waiting_operation_link"_s, {1, 3}},
      {u"waiting_tax_rule"_s, {2}},
      {u"already_registered"_s, {}},
      {u"received"_s, {5}},
  };
  for (const auto& [filter, expected] : filters) {
    m.setStatusFilter(filter);
    EXPECT_EQ(ids(), expected) << filter.toStdString();
    // The count ignores the filter and stays at the five documents of the whole queue.
    EXPECT_EQ(m.queueDocumentCount(), 5);
  }
  // The filter is still "received", which shows a single document, while these parts add up to
  // more: the donut does not follow the filter.
  QList<qint64> counts;
  for (const FiscalEntryDonutCount& part : m.donutCounts()) counts << part.count;
  EXPECT_EQ(counts, (QList<qint64>{2, 0, 1, 0, 0, 1, 7}));
}

TEST_F(FiscalEntryTest, WithoutBranchesTheRuleFormHasNoBranchAndASaveIsRefused) {
  app.monitor.loadScenario(u"fiscal_entry_500"_s);
  // Set before start(), so the app never sees a branch.
  app.monitor.setSettings(Json::object());  // no branches saved, and no ERP login to list them
  start();
  FiscalEntryModel& m = enter();
  settle();
  EXPECT_EQ(m.ruleBranchId(), u"");
  EXPECT_EQ(m.shownRuleBranchId(), u"");
  // With both CFOPs filled in, the branch is the only one of the three fields the warning names
  // that is missing.
  m.mainCfop().setText(u"5102"_s);
  m.entryCfop().setText(u"1102"_s);
  app.ui.toasts.clear();
  QCoro::waitFor(m.saveRule());
  EXPECT_EQ(toastTexts(), QStringList{u"Informe filial, CFOP recebido e CFOP de entrada."_s});
  EXPECT_EQ(count("PUT", kRules), 0);
}

TEST_F(FiscalEntryTest, TheRuleSaveSendsTheFormByteForByteAndEmptiesItButTheBranch) {
  FiscalEntryModel& m = open();
  EXPECT_EQ(m.ruleBranchId(), u"1");
  m.selectRuleBranch(u"2"_s);
  // The branch is chosen first, then the operation. The end of the key, 21, is the operation id
  // found in the request body below.
  m.selectOperation(m.operations()[2]);
  EXPECT_EQ(m.selectedOperationKey(), u"2|21");
  m.mainCfop().setText(u" 5102 "_s);
  m.entryCfop().setText(u"1102"_s);
  m.supplierDocuments().setText(u" 98765432000110 "_s);  // kept and sent in xml mode too
  // Taken before the save, so that the reload it triggers shows as exactly one more.
  const qsizetype loads = count("GET", kDocuments);
  QCoro::waitFor(m.saveRule());
  const QList<Request> puts = app.monitor.requests("PUT", kRules);
  ASSERT_EQ(puts.size(), 1);
  // An exact text comparison: key order counts, the ids go out as numbers, and the blanks typed
  // around 5102 and the supplier document are gone.
  EXPECT_EQ(
      puts[0].body,
      R"({"branchId":"2","mainCfop":"5102","entryCfop":"1102","trelmoOperationId":21,)"
      R"("trelmoOperationCode":1102,"operationDescription":"Compra para comercializacao",)"
      R"("taxRuleMode":"xml","productRuleSupplierDocuments":"98765432000110","enabled":true})");
  EXPECT_EQ(puts[0].header("Content-Type"), "application/json");
  EXPECT_EQ(toastTexts(), QStringList{u"Vinculo CFOP/operacao salvo."_s});
  EXPECT_EQ(count("GET", kDocuments), loads + 1);
  EXPECT_EQ(m.rules().size(), 2);
  EXPECT_EQ(m.ruleBranchId(), u"2");
  // Pointers, because the loop has to look at the form's own text models. Every field is emptied,
  // while the branch stays at "2" for the next rule.
  for (TextModel* text : {&m.mainCfop(), &m.entryCfop(), &m.operationId(), &m.operationCode(),
                          &m.operationDescription(), &m.supplierDocuments()})
    EXPECT_EQ(text->text(), u"");
  EXPECT_EQ(m.selectedOperationKey(), u"");
  EXPECT_FALSE(m.savingRule());
}

// The cases follow the order of the checks: branch and CFOPs, then the operation, then the
// suppliers. Blanks alone count as missing, both in a CFOP and in the supplier list, and the
// latter is only required in product_suppliers mode.
TEST_F(FiscalEntryTest, TheRuleFormRefusesWhatIsMissing) {
  FiscalEntryModel& m = open();
  struct Case {
    QString main, entry;
    bool operation;
    QString mode, suppliers, warning;
  };
  const Case cases[] = {
      {u" "_s,
       u"1102"_s,
       true,
       u"xml"_s,
       {},
       u"Informe filial, CFOP recebido e CFOP de entrada."_s},
      {u"5102"_s, u""_s, true, u"xml"_s, {}, u"Informe filial, CFOP recebido e CFOP de entrada."_s},
      {u"5102"_s, u"1102"_s, false, u"xml"_s, {}, u"Escolha a operacao do Trelmo."_s},
      {u"5102"_s, u"1102"_s, true, u"product_suppliers"_s, u"  "_s,
       u"Informe os CNPJs/CPFs dos fornecedores que devem usar a regra tributaria do produto."_s},
  };
  // Each round sets every field, so nothing is left over from the case before.
  for (const Case& c : cases) {
    m.mainCfop().setText(c.main);
    m.entryCfop().setText(c.entry);
    m.selectOperation(c.operation ? std::optional(m.operations()[0]) : std::nullopt);
    m.setTaxRuleMode(c.mode);
    m.supplierDocuments().setText(c.suppliers);
    app.ui.toasts.clear();
    QCoro::waitFor(m.saveRule());
    EXPECT_EQ(toastTexts(), QStringList{c.warning}) << c.warning.toStdString();
  }
  EXPECT_EQ(count("PUT", kRules), 0);
  // A refusal keeps the form as typed.
  EXPECT_EQ(m.mainCfop().text(), u"5102");
}

// "Vincular este CFOP" on an invoice of a branch the card does not list says so and fills
// nothing, so no rule goes to another branch; a rule branch unlisted otherwise (gone from the
// list) saves the branch the card shows.
TEST_F(FiscalEntryTest, AnInvoiceOfAnUnlistedBranchFillsNoRuleAndSaysWhy) {
  FiscalEntryModel& m = open();
  // Differs from the 5102 of the invoice, so the check below can tell that the typed value was not
  // overwritten.
  m.mainCfop().setText(u"6102"_s);
  FiscalEntryDocument document;
  document.branchId = u"99"_s;  // a tile whose branch is not listed
  document.mainCfop = u"5102"_s;
  m.prepareOperationLinkFromDocument(document);
  ASSERT_EQ(app.ui.toasts.size(), 1);
  EXPECT_EQ(app.ui.toasts[0].kind, ToastKind::Warning);
  EXPECT_EQ(app.ui.toasts[0].message,
            u"A filial desta nota nao esta entre as filiais configuradas. Cadastre-a em "
            u"Configuracoes > Filiais para vincular o CFOP.");
  EXPECT_EQ(m.ruleBranchId(), u"1");
  EXPECT_EQ(m.mainCfop().text(), u"6102");

  // The chosen branch is not in the list, so the card falls back to branch 1. The save must send
  // what is shown, not the "99" that was set.
  m.selectRuleBranch(u"99"_s);
  EXPECT_EQ(m.shownRuleBranchId(), u"1");
  // Together with the 6102 still in the form and an operation, this makes the rule complete enough
  // to be sent.
  m.entryCfop().setText(u"1102"_s);
  m.selectOperation(m.operations()[1]);
  QCoro::waitFor(m.saveRule());
  const QList<Request> puts = app.monitor.requests("PUT", kRules);
  ASSERT_EQ(puts.size(), 1);
  EXPECT_EQ(puts[0].json().value("branchId", std::string()), "1");
}

TEST_F(FiscalEntryTest, PreparingALinkFillsTheFormFromTheInvoice) {
  FiscalEntryModel& m = open();
  m.entryCfop().setText(u"1999"_s);
  m.setTaxRuleMode(u"product_all"_s);
  m.selectOperation(m.operations()[0]);
  // Its branch is a listed one, so the missing CFOP is the reason for stopping. It is noticed
  // before the form is touched: the 1999 typed earlier is still there.
  FiscalEntryDocument blank;
  blank.branchId = u"2"_s;
  m.prepareOperationLinkFromDocument(blank);
  EXPECT_EQ(toastTexts(), QStringList{u"Esta nota nao trouxe CFOP recebido."_s});
  EXPECT_EQ(m.entryCfop().text(), u"1999");

  // An invoice with a CFOP starts a new rule: branch and received CFOP come from the invoice,
  // while the entry CFOP, the operation and the tax mode go back to their initial state.
  m.prepareOperationLinkFromDocument(documentById(1));
  EXPECT_EQ(m.ruleBranchId(), u"1");
  EXPECT_EQ(m.mainCfop().text(), u"5102");
  EXPECT_EQ(m.entryCfop().text(), u"");
  EXPECT_EQ(m.taxRuleMode(), u"xml");
  EXPECT_EQ(m.selectedOperationKey(), u"");
  EXPECT_EQ(app.ui.toasts.back().kind, ToastKind::Success);
}

TEST_F(FiscalEntryTest, DeletingARuleAsksFirstAndNamesItsOperation) {
  FiscalEntryModel& m = open();
  // Has no operation, which the question shows as "-".
  FiscalEntryOperationRule bare;
  bare.id = 1;
  bare.mainCfop = u"5405"_s;
  // The answer is set before the call, because deleteOperationRule() asks its question while it is
  // being awaited.
  app.ui.answer(false);
  QCoro::waitFor(m.deleteOperationRule(bare));
  ASSERT_EQ(app.ui.confirmRequests.size(), 1);
  const ConfirmRequest& asked = app.ui.confirmRequests[0];
  EXPECT_EQ(asked.title, u"Remover vinculo CFOP?");
  EXPECT_EQ(asked.message,
            u"O vinculo do CFOP 5405 com a operacao - sera removido. Notas que dependerem dele "
            u"voltarao a pedir vinculo antes do lancamento.");
  EXPECT_EQ(asked.confirmLabel, u"Remover");
  // Declining sends nothing, so the rule is still there for the second attempt.
  EXPECT_EQ(count("DELETE", "/api/monitor/fiscal-entry/operation-rules/1"), 0);

  app.ui.answer(true);
  // The loaded rule also has id 1 but does carry an operation, so the question names 12 in place
  // of the dash.
  QCoro::waitFor(m.deleteOperationRule(m.rules()[0]));
  EXPECT_TRUE(app.ui.confirmRequests[1].message.contains(u"com a operacao 12 sera"));
  EXPECT_EQ(count("DELETE", "/api/monitor/fiscal-entry/operation-rules/1"), 1);
  EXPECT_EQ(toastTexts(), QStringList{u"Vinculo CFOP removido."_s});
  EXPECT_TRUE(m.rules().isEmpty());

  app.ui.answer(true);
  app.ui.toasts.clear();
  QCoro::waitFor(m.deleteOperationRule(bare));  // gone already: the backend's 404 text
  EXPECT_EQ(toastTexts(), QStringList{composed(u"Regra nao encontrada."_s)});
}
