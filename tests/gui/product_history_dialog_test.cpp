/*
 * Opens the product history dialog by clicking a row of the products screen and follows it from
 * the first load to its end. open() prepares the scenario, clock and login, then builds the screen
 * in a window. clickFirstRow() opens the dialog and returns once its content or failure is drawn.
 * Audit entries and return topics come from two GETs, and a test routes them before the click,
 * since the first load starts there. After that load the dialog may reload by itself, so tests
 * about reloads hold the second audit reply and count requests to tell whether loading has
 * stopped.
 */
#include <QAccessible>
#include <QPointer>
#include <QTableView>
#include <QTimeZone>
#include <QVBoxLayout>

#include "app/features/products/model/products_model.h"
#include "app/features/products/view/compact_audit_change_row.h"
#include "app/features/products/view/product_history_content.h"
#include "app/features/products/view/product_history_dialog.h"
#include "app/features/products/view/product_history_parts.h"
#include "app/features/products/view/product_history_round_card.h"
#include "app/features/products/view/product_list_panel.h"
#include "app/features/products/view/product_return_topics.h"
#include "app/features/products/view/product_table.h"
#include "app/features/products/view/products_view.h"
#include "app/state/tests/state_fixture.h"
#include "app/widgets/audit_value_pill.h"
#include "app/widgets/clamped_text.h"
#include "app/widgets/inline_states.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "tests/gui/column_window.h"
#include "tests/gui/render_wait.h"
#include "tests/support/app/replies_delivered.h"

// The product history dialog opened from a row of the products screen over the fake backend:
// its size on each screen, what it shows of a history, copying, failures, the reloads and what
// closing it, the screen or the window leaves behind.

using namespace Qt::StringLiterals;
using Reply = FakeHttpService::Reply;
using Json = nlohmann::ordered_json;

namespace {

// One audit request is sent per load, so the number of GETs on this path is used as the number of
// loads made.
constexpr char kAudit[] = "/api/monitor/products/audit-logs";
constexpr char kTopics[] = "/api/monitor/products/return-topics";

}  // namespace

// Adds the products window and the dialog's helpers to the application state that StateTest
// provides. open() comes first in a test: the other helpers use the window, the screen or the
// product that it sets.
class ProductHistoryDialogTest : public StateTest {
 protected:
  // Also runs when an ASSERT ends a test early, so a reply still held at that point is let go as
  // well.
  void TearDown() override { app.monitor.releaseHolds(); }

  // The products screen in a window as large as `screen`, which it takes for the screen.
  ProductsView& open(QSize screen = {1600, 900}) {
    // The scenario, the clock and the login are set before the state starts, so the start already
    // sees them. The clock's 14:07 in Sao Paulo is 17:07 UTC, and the relative times checked later
    // count from it.
    app.monitor.loadScenario(u"products_120"_s);
    app.clock.set(QDateTime(QDate(2025, 3, 5), QTime(14, 7), QTimeZone("America/Sao_Paulo")));
    storeLogin(u"operador"_s, u"senha"_s);
    startSettled();
    // On the heap, so that a test can destroy the window itself while the fixture lives on.
    window = std::make_unique<ThemedWindow>();
    // The refresh callback keeps a plain pointer to the state and does not keep it alive, so the
    // state has to outlive the screen.
    view = new ProductsView(app.context, state->branchDirectory(),
                            [s = state.get()] { return s->refreshMonitorData(); });
    window->column().addWidget(view);
    resizeTo(screen);
    window->show();
    // EXPECT and not ASSERT, because a failing ASSERT returns without a value and so does not
    // compile in a function that returns one.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !view->model().loadingProducts(); }, 10000));
    QCoreApplication::processEvents();
    // The product in the first row, whose ids go into entry() and the expected queries. It must be
    // read again whenever the list may have changed.
    product = view->listPanel().table().model().product(0);
    return *view;
  }

  // Gives the screen the size to take for the monitor's and makes the window as large, so dialog
  // layouts can be tested whatever display the tests run on.
  void resizeTo(QSize screen) {
    view->setScreenSize(screen);
    window->resize(screen);
  }

  // Clicks the first row and waits for its history to be drawn.
  ProductHistoryDialog& clickFirstRow() {
    ProductTable& table = view->listPanel().table();
    // Clicks the cell in the Changes column, through the viewport that receives the table's mouse
    // events.
    QTest::mouseClick(table.view().viewport(), Qt::LeftButton, {},
                      table.cellRect(0, ProductColumn::Changes).center());
    // Read directly after the click: the dialog is expected to open at once, before its data has
    // come.
    auto* shown = dialog();
    EXPECT_TRUE(shown);
    // The first load drawn, as its content or its failure; a reload may already be on its way.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          // The model stops loading before the widgets are built, so the view is asked as well.
          // Accepting a failure lets the test of a refused load use this helper too.
          return !shown->model().loading() &&
                 (shown->loaderView().content() || shown->loaderView().failure());
        },
        10000));
    return *shown;
  }

  // The cast gives null when no modal is open or the current one is of another class, so tests use
  // a null result to check that the dialog is gone.
  ProductHistoryDialog* dialog() const {
    return qobject_cast<ProductHistoryDialog*>(delmora::ModalHost::of(window.get()).current());
  }

  // For use with the dialog open and its first load successful. The content is replaced when a
  // reload brings new history, so keep no plain reference to it across one.
  ProductHistoryContent& content() const {
    ProductHistoryContent* shown = dialog()->loaderView().content();
    EXPECT_TRUE(shown);
    return *shown;
  }

  void closeDialog() {
    // The events are processed after the click so that work queued by the closing has run before
    // the caller looks.
    QTest::mouseClick(&dialog()->closeButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
  }

  // An audit entry of the product opened.
  Json entry(int id, const char* field, const char* roundId, const char* occurredAt) const {
    // Carries the ids of `product`, so it has to be called after open(). No old or new value is
    // set here; tests add those they need, and an empty `roundId` stands for an entry outside a
    // round.
    return {{"id", id},
            {"branchId", product.branchId.toStdString()},
            {"productCode", product.code.toStdString()},
            {"actionType", "product_return_applied"},
            {"fieldName", field},
            {"roundId", roundId},
            {"occurredAt", occurredAt}};
  }

  // The first load answers `entries`; every reload after it is held until released, so a
  // reload is under way however slowly the test runs.
  void holdReloads(const Json& entries = Json::array()) {
    // The one-off route answers the first load and the lasting one the rest. A count of 2 on the
    // audit path therefore means that a reload has been sent and is waiting.
    app.monitor.routeOnce("GET", kAudit, FakeHttpService::json(200, entries));
    app.monitor.route("GET", kAudit, Reply::held(FakeHttpService::json(200, Json::array())));
  }

  // Answers with a single subject, NCM, in the given status. The reload tests use "received" and
  // expect the dialog to go on reloading after its first load.
  void routeTopics(const char* status) {
    app.monitor.route(
        "GET", kTopics,
        FakeHttpService::json(200, Json::array({{{"label", "NCM"}, {"status", status}}})));
  }

  // Counts from the start of the test, over all dialogs opened in it. A test that opens several
  // compares with an earlier count or adds up the visits.
  qsizetype sentCount(const char* path) const { return app.monitor.requests("GET", path).size(); }

  // These members are destroyed before those of the base class, so the window and the screen
  // inside it go before the state the screen points to.
  std::unique_ptr<ThemedWindow> window;
  // Owned by the window it was added to. A test that deletes the screen or the window sets this to
  // null itself.
  ProductsView* view = nullptr;
  ProductIntegration product;
};

TEST_F(ProductHistoryDialogTest, TheCardIsItsOwnSizeOnFullHdAndMostOfASmallerScreen) {
  open();
  // One entry makes one round, so the number of compact rows below is 1 or 0 depending on the
  // layout alone.
  app.monitor.setAuditLogs(Json::array({entry(1, "ncm", "r1", "2025-03-05T10:00:00-03:00")}));
  const struct {
    QSize screen;
    QSize card;
    bool compact;
  } cases[] = {
      {{1366, 768}, {1120, 618}, true},
      {{1920, 1080}, {760, 600}, false},
      // Wide enough, but lower than full HD.
      {{2560, 1000}, {1120, 720}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.width() << "x" << c.screen.height());
    // Resized while no dialog is open. Each pass opens a new one, which picks its layout from the
    // screen size given here.
    resizeTo(c.screen);
    QCoreApplication::processEvents();
    ProductHistoryDialog& shown = clickFirstRow();
    EXPECT_EQ(shown.size(), c.card);
    EXPECT_EQ(shown.compact(), c.compact);
    EXPECT_EQ(shown.heading().text(), product.description);
    EXPECT_EQ(shown.heading().maxLines(), c.compact ? 2 : 4);
    EXPECT_EQ(shown.closeButton().label(), u"Fechar"_s);
    EXPECT_EQ(content().topics().hasLegend(), !c.compact);
    // A compact round lists each change on one line.
    ASSERT_EQ(content().rounds().size(), 1);
    // findChildren searches the whole tree under the card, so the row is found however deeply the
    // layout nests it.
    EXPECT_EQ(content().rounds()[0]->findChildren<CompactAuditChangeRow*>().size(),
              c.compact ? 1 : 0);
    // Closed before the next size: an open dialog would cover the table, and the next click would
    // not reach the row.
    closeDialog();
    EXPECT_FALSE(dialog());
  }
}

TEST_F(ProductHistoryDialogTest, ARowsHistoryAsksForItsProductUnderThePeriodTheScreenFilters) {
  open();
  // The period's name and what it adds to the query. "all" adds nothing, so the parameter is left
  // out and not sent empty.
  const std::pair<QString, QByteArray> cases[] = {
      {u"30d"_s, "&activityPeriod=30d"},
      {u"all"_s, ""},
  };
  for (const auto& [period, narrowed] : cases) {
    // Changing the filter loads the list again, which may put another product first. Hence the
    // wait and the fresh read of `product` before the click.
    view->model().setActivityPeriodFilter(period);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !view->model().loadingProducts(); }, 10000));
    QCoreApplication::processEvents();
    product = view->listPanel().table().model().product(0);
    // Counted after the list has settled and right before the click, so the difference of one in
    // each belongs to this dialog.
    const qsizetype audits = sentCount(kAudit), topics = sentCount(kTopics);
    clickFirstRow();
    ASSERT_EQ(sentCount(kAudit), audits + 1);
    ASSERT_EQ(sentCount(kTopics), topics + 1);
    // Both requests must carry the same query in this order, since the whole target is compared.
    // With 30d it ends in "&pageSize=80&activityPeriod=30d".
    const QByteArray query = "?branchId=" + product.branchId.toUtf8() +
                             "&productCode=" + product.code.toUtf8() + "&pageSize=80" + narrowed;
    EXPECT_EQ(app.monitor.requests("GET", kAudit).last().target.toStdString(),
              kAudit + query.toStdString());
    EXPECT_EQ(app.monitor.requests("GET", kTopics).last().target.toStdString(),
              kTopics + query.toStdString());
    closeDialog();
    ASSERT_FALSE(dialog());
  }
}

TEST_F(ProductHistoryDialogTest, ShowsTheFieldsFirstAndNowAndTheRoundsNewestFirstInLocalTime) {
  open({1920, 1080});
  // Two entries share round r1, this one at 17:05 and the NCM one at 17:07 UTC. The card shows the
  // later time, 14:07 local. This entry's own action type has it drawn as a tax summary.
  Json tax = entry(2, "id_calc_icms", "r1", "2025-03-05T17:05:00Z");
  tax["actionType"] = "product_tax_normalized";
  tax["oldValue"] = "12";
  tax["newValue"] = "40";
  // The description is added to the new code only, giving "Codigo 40 - ICMS 18%" beside a plain
  // "Codigo 12". `createdRule` brings the note about the new tax rule.
  tax["newData"] = {{"taxDescription", "ICMS 18%"}, {"taxType", "ICMS"}, {"createdRule", true}};
  Json ncm = entry(1, "ncm", "r1", "2025-03-05T17:07:00Z");
  ncm["oldValue"] = "10063021";
  ncm["newValue"] = "10063029";
  ncm["details"] = "sac_alq: 18";
  // Without a round id the entry forms a card of its own. It has no old value either, so both the
  // first values and the pills show "-" for it.
  Json cest = entry(3, "cest", "", "2025-03-04T10:00:00+00:00");
  cest["newValue"] = "1700100";
  app.monitor.setAuditLogs(Json::array({tax, ncm, cest}));
  // The second subject has no key, message or time. It must still get a row, with an empty text
  // where the time would be.
  app.monitor.route("GET", kTopics, FakeHttpService::json(200, Json::parse(R"([
      {"key": "ncm", "label": "NCM", "status": "checked", "message": "Conferido.",
       "receivedAt": "2025-03-05T16:47:00Z", "details": ["sac_alq: 18"]},
      {"label": "CEST", "status": "CHECKED"}])")));
  clickFirstRow();
  ProductHistoryContent& shown = content();

  const QList<ProductReturnTopicRow*> topics = shown.topics().rows();
  // Asserted because the rows are indexed right after; a missing one would otherwise be read past
  // the end of the list.
  ASSERT_EQ(topics.size(), 2);
  EXPECT_EQ(topics[0]->statusText(), u"Conferido"_s);
  // How long ago stays relative to now; 16:47 UTC is 13:47 here.
  EXPECT_EQ(topics[0]->receivedText(), u"20 min atras"_s);
  EXPECT_EQ(topics[0]->detailTexts(),
            QStringList{u"Saida Atacado Contribuinte - aliquota ICMS: 18"_s});
  // A status in capitals is none of the known ones: undefined, in the neutral colour.
  EXPECT_EQ(topics[1]->statusText(), u"Indefinido"_s);
  EXPECT_EQ(topics[1]->statusColor(), QColor(0x47, 0x55, 0x69));
  EXPECT_EQ(topics[1]->receivedText(), QString());

  QStringList initial, current;
  for (const ProductHistoryValue* chip : shown.initialValues()) initial << chip->text();
  for (const ProductHistoryValue* chip : shown.currentValues()) current << chip->text();
  // The chips come sorted by label, CEST, ICMS, NCM, though the entries were sent as tax, NCM,
  // CEST. Old values fill the first list and new ones the second, and the field id_calc_icms
  // appears as "ICMS".
  EXPECT_EQ(initial, (QStringList{u"CEST: -"_s, u"ICMS: 12"_s, u"NCM: 10063021"_s}));
  EXPECT_EQ(current, (QStringList{u"CEST: 1700100"_s, u"ICMS: 40"_s, u"NCM: 10063029"_s}));

  // Times with "Z" or an offset are shown as the clock here reads them.
  const QList<ProductHistoryRoundCard*> rounds = shown.rounds();
  // r1 comes first because its latest entry is from 5 March. The entry outside a round is from the
  // day before, 10:00 UTC, shown as 07:00.
  ASSERT_EQ(rounds.size(), 2);
  EXPECT_EQ(rounds[0]->titleText(), u"Rodada de correcao"_s);
  EXPECT_EQ(rounds[0]->timeText(), u"05/03/2025 14:07"_s);
  EXPECT_EQ(rounds[0]->detailTexts(),
            QStringList{u"Saida Atacado Contribuinte - aliquota ICMS: 18"_s});
  EXPECT_EQ(rounds[1]->titleText(), u"Retorno tratado no Trelmo"_s);
  EXPECT_EQ(rounds[1]->timeText(), u"04/03/2025 07:00"_s);

  // Of the two changes in r1 just the tax one is drawn as a summary, so exactly one is expected
  // here.
  const QList<TaxChangeSummary*> taxes = rounds[0]->findChildren<TaxChangeSummary*>();
  ASSERT_EQ(taxes.size(), 1);
  EXPECT_EQ(taxes[0]->titleText(), u"ICMS"_s);
  EXPECT_EQ(taxes[0]->pillTexts(),
            (QStringList{u"Antes: Codigo 12"_s, u"Agora: Codigo 40 - ICMS 18%"_s}));
  EXPECT_EQ(taxes[0]->noteText(), u"Nova tributacao cadastrada. O produto foi vinculado a ela."_s);
  QStringList pills;
  for (const AuditValuePill* pill : rounds[1]->findChildren<AuditValuePill*>())
    pills << pill->text();
  EXPECT_EQ(pills, (QStringList{u"Antes: -"_s, u"Depois: 1700100"_s}));
}

TEST_F(ProductHistoryDialogTest, NoHistoryShowsTheDefaultSubjectAndSaysThereIsNothingYet) {
  open();
  clickFirstRow();
  ProductHistoryContent& shown = content();
  const QList<ProductReturnTopicRow*> topics = shown.topics().rows();
  // The backend sent no subject at all, yet one row stands there: NCM is filled in with its own
  // status and message, so the section is not left blank.
  ASSERT_EQ(topics.size(), 1);
  EXPECT_EQ(topics[0]->labelText(), u"NCM"_s);
  EXPECT_EQ(topics[0]->statusText(), u"Sem retorno"_s);
  EXPECT_EQ(topics[0]->messageText(), u"Sem retorno da Brivex para este assunto."_s);
  ASSERT_TRUE(shown.emptyState());
  EXPECT_EQ(shown.emptyState()->message(),
            u"Ainda nao existe historico de alteracao detalhada para este produto."_s);
  EXPECT_TRUE(shown.rounds().isEmpty());
  EXPECT_TRUE(shown.initialValues().isEmpty());
}

TEST_F(ProductHistoryDialogTest, AClickCopiesAValueAndSaysSoButABlankOneTakesNoClick) {
  open();
  // A product without EAN, its barcode only blanks.
  app.monitor.setProducts(Json::parse(R"([{"code": " 123 ", "description": "Arroz tipo 1",
      "barcode": "   ", "ncm": "10063021", "branchId": "1", "branch": "Matriz Centro"}])"));
  // The new list takes effect when a page is loaded again. Without this the table would still hold
  // the scenario's products.
  QCoro::waitFor(view->model().loadProductsPage(0));
  QCoreApplication::processEvents();
  product = view->listPanel().table().model().product(0);
  clickFirstRow();
  // Earlier toasts are dropped, because the checks below go by position and count.
  app.ui.toasts.clear();
  const QList<CopyableProductInfo*> infos = content().header().infos();
  // The labels checked next fix the order that the indexes rely on: 1 is the internal code, 2 the
  // EAN, 3 the barcode, 4 the NCM and 5 the branch.
  ASSERT_EQ(infos.size(), 6);
  QStringList labels;
  for (const CopyableProductInfo* info : infos) labels << info->label();
  EXPECT_EQ(labels, (QStringList{u"Descricao"_s, u"Codigo interno"_s, u"EAN"_s, u"Barras"_s,
                                 u"NCM"_s, u"Filial"_s}));
  for (const CopyableProductInfo* info : infos) EXPECT_EQ(info->toolTip(), u"Clique para copiar"_s);

  QTest::mouseClick(infos[1], Qt::LeftButton);
  // The toast is waited for since the copy need not end within the click. Once it is there, the
  // clipboard text has been recorded as well.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !app.ui.toasts.isEmpty(); }, 5000));
  // The code was sent as " 123 " and is copied without the blanks around it.
  EXPECT_EQ(app.platform.clipboardTexts, QStringList{u"123"_s});
  EXPECT_EQ(app.ui.toasts[0].message, u"Codigo interno copiado."_s);
  QTest::mouseClick(infos[0], Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return app.ui.toasts.size() == 2; }, 5000));
  EXPECT_EQ(app.ui.toasts[1].message, u"Descricao copiado."_s);

  // Without an EAN, or with blanks for a barcode: "-", and a click copies nothing.
  for (CopyableProductInfo* blank : {infos[2], infos[3]}) {
    EXPECT_EQ(blank->shownValue(), u"-"_s);
    EXPECT_EQ(blank->linesAt(400), QStringList{blank->label() + u" -"_s});
    EXPECT_FALSE(blank->copyable());
    QTest::mouseClick(blank, Qt::LeftButton);
  }
  // Gives a copy started by mistake the time to show itself. Checking right after the click would
  // pass even if one were on its way.
  ASSERT_TRUE(paintedAfter(*window));
  EXPECT_EQ(app.platform.clipboardTexts, (QStringList{u"123"_s, u"Arroz tipo 1"_s}));
  EXPECT_EQ(app.ui.toasts.size(), 2);

  // A reader hears each by its label and value; a press of one that copies, or Space on it,
  // copies as a click does, and a blank one is only read.
  QAccessibleInterface* ncm = QAccessible::queryAccessibleInterface(infos[4]);
  EXPECT_EQ(ncm->role(), QAccessible::Button);
  EXPECT_EQ(ncm->text(QAccessible::Name), u"NCM 10063021"_s);
  // Presses through the accessibility interface, with no mouse involved, so this path to the copy
  // is tested apart from the click.
  ncm->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  ASSERT_TRUE(QTest::qWaitFor([&] { return app.ui.toasts.size() == 3; }, 5000));
  EXPECT_EQ(app.platform.clipboardTexts.last(), u"10063021"_s);
  infos[5]->setFocus();
  QTest::keyClick(infos[5], Qt::Key_Space);
  ASSERT_TRUE(QTest::qWaitFor([&] { return app.ui.toasts.size() == 4; }, 5000));
  EXPECT_EQ(app.platform.clipboardTexts.last(), u"Matriz Centro"_s);
  QAccessibleInterface* blank = QAccessible::queryAccessibleInterface(infos[2]);
  // A blank value is exposed as plain text and not as a button, so a screen reader does not offer
  // an action that would do nothing.
  EXPECT_EQ(blank->role(), QAccessible::StaticText);
  EXPECT_EQ(blank->text(QAccessible::Name), u"EAN -"_s);
}

TEST_F(ProductHistoryDialogTest, AFirstLoadRefusedShowsTheFailureUntilClosedAndIsNotRetried) {
  open();
  // Only the audit request is refused, while the topics succeed. One failure of the two is enough
  // for the dialog to show its failure and no partial content.
  app.monitor.route("GET", kAudit, FakeHttpService::text(500, "auditoria fora"));
  routeTopics("received");
  ProductHistoryDialog& shown = clickFirstRow();
  ASSERT_TRUE(shown.loaderView().failure());
  // The dialog shows its own general message. The text sent by the backend does not reach the
  // user.
  EXPECT_EQ(shown.loaderView().failure()->text(),
            u"Nao foi possivel carregar o historico do produto."_s);
  EXPECT_FALSE(shown.loaderView().content());
  EXPECT_FALSE(shown.loaderView().showsSpinner());
  // Not retried: no reload is scheduled.
  EXPECT_FALSE(shown.model().refreshing());
  // Leaves time for a wrongly started second load before the count is read.
  ASSERT_TRUE(paintedAfter(shown));
  EXPECT_EQ(sentCount(kAudit), 1);
  EXPECT_TRUE(shown.loaderView().failure());
}

TEST_F(ProductHistoryDialogTest, AReloadShowsTheSmallSpinnerOverTheHistoryAndClosingDropsIt) {
  open();
  holdReloads(Json::array({entry(1, "ncm", "r1", "2025-03-05T10:00:00-03:00")}));
  routeTopics("received");
  ProductHistoryDialog& shown = clickFirstRow();
  ASSERT_TRUE(shown.model().refreshing());
  // A QPointer turns null when its object is deleted. If the reload rebuilt the content, the
  // comparison further down would fail instead of reading freed memory.
  const QPointer<ProductHistoryContent> first = shown.loaderView().content();
  ASSERT_TRUE(first);
  ASSERT_EQ(first->rounds().size(), 1);

  // The next reload is held: the history stays with the small spinner over it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return sentCount(kAudit) == 2; }, 5000));
  QCoreApplication::processEvents();
  // Two different spinners: the large one belongs to the first load, and the small one lies over
  // content that stays readable.
  EXPECT_TRUE(shown.loaderView().showsRefreshSpinner());
  EXPECT_FALSE(shown.loaderView().showsSpinner());
  EXPECT_EQ(shown.loaderView().content(), first);

  const QPointer<ProductHistoryLoaderModel> model = &shown.model();
  int changes = 0;
  // Connected before the dialog is closed, so a change signalled by the closing itself would count
  // too. None is expected, then or when the late reply comes in.
  QObject::connect(model, &ProductHistoryLoaderModel::changed, [&] { ++changes; });
  closeDialog();
  EXPECT_FALSE(dialog());
  // Closing may or may not have deleted the model by now. Both are accepted, as long as a model
  // that remains has stopped reloading.
  if (model) {
    EXPECT_FALSE(model->refreshing());
  }
  // The held reply arrives after the dialog has closed. It must change nothing, raise no toast and
  // lead to no further request.
  app.monitor.releaseHolds();
  ASSERT_TRUE(repliesDelivered(*app.http));
  ASSERT_TRUE(paintedAfter(*window));
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(sentCount(kAudit), 2);
  EXPECT_TRUE(app.ui.toasts.isEmpty());
}

TEST_F(ProductHistoryDialogTest, AReloadWithNewHistoryTakesTheOldContentsPlace) {
  open();
  // The first load has one entry and so one round. The reloads add an entry outside it, making
  // two, and the number of rounds tells the contents apart.
  app.monitor.routeOnce(
      "GET", kAudit,
      FakeHttpService::json(200, Json::array({entry(1, "ncm", "r1", "2025-03-05T10:00:00Z")})));
  app.monitor.route(
      "GET", kAudit,
      FakeHttpService::json(200, Json::array({entry(1, "ncm", "r1", "2025-03-05T10:00:00Z"),
                                              entry(2, "cest", "", "2025-03-05T11:00:00Z")})));
  routeTopics("received");
  ProductHistoryDialog& shown = clickFirstRow();
  const QPointer<ProductHistoryContent> first = shown.loaderView().content();
  ASSERT_TRUE(first);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        // Asked anew on each try, as the content object is replaced during the wait and may be
        // absent for a moment.
        const ProductHistoryContent* now = shown.loaderView().content();
        return now && now->rounds().size() == 2;
      },
      5000));
  // The old content goes, not hidden beside the new one.
  ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 5000));
  // Searches all descendants, hidden ones included, so an old content left under the new one would
  // be counted.
  EXPECT_EQ(shown.loaderView().findChildren<ProductHistoryContent*>().size(), 1);
  closeDialog();
}

TEST_F(ProductHistoryDialogTest, EscapeStopsTheReloadsAsFecharDoes) {
  open();
  holdReloads();
  routeTopics("received");
  ProductHistoryDialog& shown = clickFirstRow();
  ASSERT_TRUE(shown.model().refreshing());
  // Waits until the reload is at the backend, so Escape is pressed with a request under way and
  // not between two of them.
  ASSERT_TRUE(QTest::qWaitFor([&] { return sentCount(kAudit) == 2; }, 5000));
  const QPointer<ProductHistoryLoaderModel> model = &shown.model();
  // A key press goes to the widget with the focus, as it would for a user. With no focus anywhere
  // it is sent to the dialog.
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &shown,
                  Qt::Key_Escape);
  QCoreApplication::processEvents();
  EXPECT_FALSE(dialog());
  if (model) {
    EXPECT_FALSE(model->refreshing());
  }
  app.monitor.releaseHolds();
  ASSERT_TRUE(repliesDelivered(*app.http));
  EXPECT_EQ(sentCount(kAudit), 2);
}

TEST_F(ProductHistoryDialogTest, LeavingTheScreenOrClosingTheWindowWithTheDialogOpenShowsNothing) {
  open();
  holdReloads();
  routeTopics("received");
  // Keeps just the model, and through a QPointer: the dialog is about to go together with the
  // screen, and a reference to it would be left dangling.
  const QPointer<ProductHistoryLoaderModel> model = &clickFirstRow().model();
  ASSERT_TRUE(QTest::qWaitFor([&] { return sentCount(kAudit) == 2; }, 5000));

  // The screen goes (the gate takes its place): its dialog goes with it, and its reloads.
  delete view;
  view = nullptr;
  QCoreApplication::processEvents();
  // The window is still there, so its modal host can be asked. The dialog must have gone though it
  // is shown over the window and not inside the screen.
  EXPECT_FALSE(dialog());
  EXPECT_TRUE(!model || !model->refreshing());
  app.monitor.releaseHolds();
  ASSERT_TRUE(repliesDelivered(*app.http));
  EXPECT_EQ(sentCount(kAudit), 2);

  // Another visit, its dialog open while a reload is held, and the window closed.
  app.monitor.clearRoutes();
  // The first visit used up the one-off reply, so both routes are set up again. Otherwise the
  // first load of this visit would be held too.
  holdReloads();
  routeTopics("received");
  // The new screen goes into the same window, in the place the old one left in its layout.
  auto* column = static_cast<QVBoxLayout*>(window->layout());
  view = new ProductsView(app.context, state->branchDirectory(),
                          [s = state.get()] { return s->refreshMonitorData(); });
  column->addWidget(view);
  ASSERT_TRUE(QTest::qWaitFor([this] { return !view->model().loadingProducts(); }, 10000));
  QCoreApplication::processEvents();
  ProductHistoryDialog& again = clickFirstRow();
  ASSERT_TRUE(again.model().refreshing());
  const QPointer<ProductHistoryLoaderModel> againModel = &again.model();
  // The request record goes on from the first visit, which clearing the routes does not change: 2
  // + 2 = 4.
  const qsizetype sent = 4;  // two loads of each visit
  ASSERT_TRUE(QTest::qWaitFor([&] { return sentCount(kAudit) == sent; }, 5000));
  // close() is what a user does, and reset() then destroys the window with the screen in it.
  // `view` would dangle after that, so it is set to null.
  window->close();
  window.reset();
  view = nullptr;
  EXPECT_TRUE(!againModel || !againModel->refreshing());
  app.monitor.releaseHolds();
  // Waits until the late reply has been delivered with neither window nor dialog left, so the
  // count and the toasts are read after anything it could have set off.
  ASSERT_TRUE(repliesDelivered(*app.http));
  EXPECT_EQ(sentCount(kAudit), sent);
  EXPECT_TRUE(app.ui.toasts.isEmpty());
}
