#include <QSignalSpy>

#include "app/features/fiscal_entry/model/product_link_dialog_model.h"
#include "app/features/fiscal_entry/model/supplier_fraction_dialog_model.h"
#include "app/features/fiscal_entry/model/tests/fiscal_entry_test_fixture.h"

// The two invoice dialogs against the fake backend: loads, searches, saves and their failures,
// and what the screen does with the text a dialog closes with.

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Three of the paths carry the id that invoice() returns, so the two must change together. The
// product search names no invoice: it goes by branch.
constexpr char kFractions[] = "/api/monitor/fiscal-entry/documents/7/supplier-fractions";
constexpr char kPending[] = "/api/monitor/fiscal-entry/documents/7/pending-product-links";
constexpr char kProducts[] = "/api/monitor/fiscal-entry/products";
constexpr char kLinks[] = "/api/monitor/fiscal-entry/documents/7/product-links";

// The id 7 ends up in the request paths above and the branch "1" in searchTarget(), so a change
// here has to be made there too.
FiscalEntryDocument invoice() {
  FiscalEntryDocument document;
  document.id = 7;
  document.branchId = u"1"_s;
  document.number = u"4512"_s;
  document.supplierName = u"Distribuidora Atlantica"_s;
  return document;
}

}  // namespace

class FiscalEntryDialogsTest : public FiscalEntryTest {
 protected:
  // Starting up may leave toasts behind; clearing them lets a test read the list as its own
  // result.
  void SetUp() override {
    startOnQueue();
    app.ui.toasts.clear();
  }

  // A second call replaces the dialog of the first, so a reference returned earlier must not be
  // used after it. The spy is attached before the load, so a close during the load would be
  // counted as well.
  SupplierFractionDialogModel& fractionDialog() {
    fraction = std::make_unique<SupplierFractionDialogModel>(app.context, invoice());
    closed = std::make_unique<QSignalSpy>(fraction.get(), &SupplierFractionDialogModel::closed);
    QCoro::waitFor(fraction->loadItems());
    return *fraction;
  }

  // Waiting for loadPending() also covers the product search for the first pending item, which is
  // why tests can read products() right after this call.
  ProductLinkDialogModel& linkDialog() {
    link = std::make_unique<ProductLinkDialogModel>(app.context, invoice());
    closed = std::make_unique<QSignalSpy>(link.get(), &ProductLinkDialogModel::closed);
    QCoro::waitFor(link->loadPending());
    return *link;
  }

  // An empty string stands for "not closed", so a missing signal fails the comparison instead of
  // reading from an empty list. Only the first signal is looked at.
  QString closedWith() const {
    return closed->isEmpty() ? QString() : closed->first().first().toString();
  }

  // Full targets with their query, in the order they were recorded. Searches of every dialog
  // opened so far in the test are included, so a test with several dialogs has to compare counts.
  QList<QByteArray> searchTargets() const {
    QList<QByteArray> targets;
    for (const Request& r : app.monitor.requests("GET", kProducts)) targets << r.target;
    return targets;
  }

  // The query must come in already percent-encoded, as nothing is encoded here: "cha" gives
  // "?branchId=1&query=cha&limit=20" after the path.
  static QByteArray searchTarget(const QByteArray& query) {
    return QByteArray(kProducts) + "?branchId=1&query=" + query + "&limit=20";
  }

  // Both dialogs share the one spy, which belongs to whichever was opened last. Members go in
  // reverse order, so the spy is destroyed before the dialogs, and those before the base fixture
  // with the app they refer to.
  std::unique_ptr<SupplierFractionDialogModel> fraction;
  std::unique_ptr<ProductLinkDialogModel> link;
  std::unique_ptr<QSignalSpy> closed;
};

// Opening selects the first item and fills the form from it. Selecting another item refills both
// fields, so the 99 typed for the first one is lost and never reaches the backend.
TEST_F(FiscalEntryDialogsTest, TheFractionDialogEditsTheChosenItemAndSavesItByteForByte) {
  SupplierFractionDialogModel& d = fractionDialog();
  EXPECT_FALSE(d.loading());
  ASSERT_EQ(d.items().size(), 2);
  EXPECT_EQ(d.selectedItem(), d.items().first());
  EXPECT_EQ(d.fractionText().text(), u"12");
  EXPECT_EQ(d.fractionType(), u"M");
  // Another item replaces what was typed; a "d" reads as "D", a text fraction as its number.
  d.fractionText().setText(u"99"_s);
  d.selectItem(d.items()[1]);
  EXPECT_EQ(d.fractionText().text(), u"6");
  EXPECT_EQ(d.fractionType(), u"D");
  // Blanks around the number are dropped and the comma is read as the decimal point, so " 2,5 "
  // leaves as 2.5.
  d.fractionText().setText(u" 2,5 "_s);
  QCoro::waitFor(d.save());
  const QList<Request> posts = app.monitor.requests("POST", kFractions);
  ASSERT_EQ(posts.size(), 1);
  // Compared as text, so key order and number format are part of the check, not just the values.
  EXPECT_EQ(posts[0].body, R"({"supplierCode":"FD-220","fraction":2.5,"fractionType":"D"})");
  EXPECT_EQ(posts[0].header("Content-Type"), "application/json");
  EXPECT_EQ(closedWith(), u"Fracao do item FD-220 atualizada.");
  EXPECT_FALSE(d.saving());
}

// Infinity is greater than zero and 1e999 is beyond the range of a double, so a plain comparison
// with zero would not be enough to refuse them all.
TEST_F(FiscalEntryDialogsTest, TheFractionDialogRefusesWhatItCannotSendAndSendsNothing) {
  SupplierFractionDialogModel& d = fractionDialog();
  for (const QString& typed :
       {u""_s, u"0"_s, u"-1"_s, u"abc"_s, u"inf"_s, u"-inf"_s, u"nan"_s, u"1e999"_s}) {
    d.fractionText().setText(typed);
    QCoro::waitFor(d.save());
    EXPECT_EQ(d.error(), u"Informe uma fracao maior que zero.") << typed.toStdString();
  }
  // Dropping the item empties the fraction and sets the type back to "M". The fraction is now
  // missing too, yet the error speaks of the product: the item is checked first.
  d.selectItem(std::nullopt);
  EXPECT_EQ(d.fractionText().text(), u"");
  EXPECT_EQ(d.fractionType(), u"M");
  QCoro::waitFor(d.save());
  EXPECT_EQ(d.error(), u"Selecione o produto do fornecedor.");
  EXPECT_EQ(count("POST", kFractions), 0);
  EXPECT_TRUE(closed->isEmpty());
}

TEST_F(FiscalEntryDialogsTest, TheFractionDialogReadsItemsWithoutFractionAndRepliesWithoutMessage) {
  // Routes have to be in place before fractionDialog(), which already waits for the load. The bare
  // 3 is no object and is skipped, leaving one item; the numeric code 55 becomes text and goes
  // back as "55".
  app.monitor.route("GET", kFractions,
                    Reply::json(200, R"([{"supplierCode": 55, "description": null}, 3])"));
  app.monitor.route("POST", kFractions, Reply::json(200, R"({"message": null})"));
  SupplierFractionDialogModel& d = fractionDialog();
  ASSERT_EQ(d.items().size(), 1);
  EXPECT_EQ(d.items()[0].supplierCode, u"55");
  // The item brings neither fraction nor type, so the form starts at 1 and "M". The save sends
  // that fraction as 1.0.
  EXPECT_EQ(d.fractionText().text(), u"1");
  EXPECT_EQ(d.fractionType(), u"M");
  QCoro::waitFor(d.save());
  EXPECT_EQ(closedWith(), u"Fracao atualizada.");
  EXPECT_EQ(app.monitor.requests("POST", kFractions).at(0).body,
            R"({"supplierCode":"55","fraction":1.0,"fractionType":"M"})");

  // The save went through once its status is below 400: a body that is no JSON closes too.
  app.monitor.route("POST", kFractions, FakeHttpService::text(204, ""));
  // This replaces the dialog that d refers to; from here on only the new reference is valid.
  SupplierFractionDialogModel& again = fractionDialog();
  QCoro::waitFor(again.save());
  EXPECT_EQ(closedWith(), u"Fracao atualizada.");
  EXPECT_FALSE(again.error());

  // An empty list: the empty text, and nothing to save.
  app.monitor.route("GET", kFractions, Reply::json(200, "[]"));
  SupplierFractionDialogModel& empty = fractionDialog();
  EXPECT_TRUE(empty.items().isEmpty());
  EXPECT_FALSE(empty.selectedItem());
  EXPECT_FALSE(empty.error());
}

// Each case makes one request fail and expects its text in error(), no closed signal and the busy
// flags down. For a search or a save, the typed fraction or the list must survive as well.
TEST_F(FiscalEntryDialogsTest, DialogFailuresStayInTheDialogWithTheInputKept) {
  const QString timeout = composed(u"Tempo limite atingido ao falar com o monitor local."_s);
  struct Case {
    const char* name;
    QByteArray method;
    const char* path;
    Reply reply;
    QString error;
    std::optional<Dur> entry = std::nullopt;  // shortened for this case
  };
  // The backend's text is taken from "message", from "detail" or from a bare JSON string, and an
  // empty body falls back to opa(). A 200 counts as a failure too when a list was expected and the
  // body is something else, such as {"items": []}.
  const Case cases[] = {
      {"fraction load refused", "GET", kFractions,
       Reply::json(500, R"({"message": "Nota sem itens."})"), composed(u"Nota sem itens."_s)},
      {"fraction load not a list", "GET", kFractions, Reply::json(200, R"({"items": []})"),
       composed(u"Resposta invalida do backend."_s)},
      {"fraction load not JSON", "GET", kFractions, FakeHttpService::text(200, "<html>"),
       composed(u"Resposta invalida do backend."_s)},
      {"fraction load past its time", "GET", kFractions, Reply::hang(), timeout,
       Dur::TimeoutFiscalEntryDialogLoad},
      {"fraction save refused", "POST", kFractions, Reply::json(409, R"({"detail": "Em uso."})"),
       composed(u"Em uso."_s)},
      {"fraction save past its time", "POST", kFractions, Reply::hang(), timeout,
       Dur::TimeoutFiscalEntryDialogPost},
      {"pending load refused", "GET", kPending, Reply::json(500, ""), composed(opa())},
      {"pending load past its time", "GET", kPending, Reply::hang(), timeout,
       Dur::TimeoutFiscalEntryDialogLoad},
      {"search not a list", "GET", kProducts, Reply::json(200, "{}"),
       composed(u"Resposta invalida do backend."_s)},
      {"search past its time", "GET", kProducts, Reply::hang(), timeout,
       Dur::TimeoutFiscalEntryDialogLoad},
      {"link save refused", "POST", kLinks, Reply::json(400, R"("Produto bloqueado.")"),
       composed(u"Produto bloqueado."_s)},
      {"link save past its time", "POST", kLinks, Reply::hang(), timeout,
       Dur::TimeoutFiscalEntryDialogPost},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Back to the default answers, so that only the request this case names goes wrong.
    app.monitor.clearRoutes();
    // True when the failing request is the one that opens the dialog. Opening the link dialog also
    // searches products, but that search has to succeed here: the case is about a later one, with
    // a list already shown.
    const bool onLoad = c.method == "GET" && QByteArray(c.path) != kProducts;
    // Shortened only once the dialog's loads that answer are done: an answer a loaded machine
    // delays past a short time-out would read as the time-out.
    const auto arrange = [&] {
      if (c.entry) app.durations.set(*c.entry, 150ms);
      app.monitor.route(c.method, c.path, c.reply);
    };
    // The dialog helpers wait for the load, so a failing load has to be arranged before they run.
    if (onLoad) arrange();
    // Load and save of the fraction dialog share a path, so the path alone tells which dialog the
    // case needs.
    if (QByteArray(c.path) == kFractions) {
      SupplierFractionDialogModel& d = fractionDialog();
      if (!onLoad) {
        arrange();
        d.fractionText().setText(u"3,5"_s);
        QCoro::waitFor(d.save());
        EXPECT_EQ(d.fractionText().text(), u"3,5");
        EXPECT_EQ(d.selectedItem(), d.items().first());
        EXPECT_FALSE(d.saving());
      }
      EXPECT_EQ(d.error(), c.error);
      EXPECT_FALSE(d.loading());
    } else {
      ProductLinkDialogModel& d = linkDialog();
      if (!onLoad) {
        // Without a product, first() below would read from an empty list.
        ASSERT_FALSE(d.products().isEmpty());
        // A copy, so the size from before the search is still known after it.
        const QList<FiscalEntryTrelmoProductOption> before = d.products();
        d.selectProduct(before.first());
        d.fractionText().setText(u"2"_s);
        arrange();
        if (c.method == "GET") {
          // Only the search drops the chosen product; a failed save, in the other branch, keeps
          // it.
          d.searchText().setText(u"cha"_s);
          QCoro::waitFor(d.searchProducts());
          // A failed search keeps the list it had, with no product chosen.
          EXPECT_EQ(d.products().size(), before.size());
          EXPECT_FALSE(d.selectedProduct());
          EXPECT_FALSE(d.searching());
        } else {
          QCoro::waitFor(d.saveLink());
          EXPECT_TRUE(d.selectedProduct());
          EXPECT_EQ(d.fractionText().text(), u"2");
          EXPECT_FALSE(d.saving());
        }
      }
      EXPECT_EQ(d.error(), c.error);
      EXPECT_FALSE(d.loading());
    }
    EXPECT_TRUE(closed->isEmpty());
    // The next case opens a dialog of its own, and its loads must not run against the 150 ms of
    // this one.
    if (c.entry) app.durations.set(*c.entry, Durations::base()[*c.entry]);
    // Lets go of the requests left hanging, so none is carried into the next case.
    app.monitor.releaseHangs();
  }
}

TEST_F(FiscalEntryDialogsTest, TheLinkDialogSearchesTheItemsDescriptionsAndWhatIsTyped) {
  ProductLinkDialogModel& d = linkDialog();
  ASSERT_EQ(d.pendingItems().size(), 2);
  EXPECT_EQ(d.selectedItem(), d.pendingItems().first());
  EXPECT_EQ(d.fractionText().text(), u"1");
  EXPECT_EQ(d.fractionType(), u"M");
  // Nothing was typed yet: opening the dialog searches for the description of its first item, with
  // the spaces encoded as %20.
  EXPECT_EQ(searchTargets(), QList<QByteArray>{searchTarget("Suco%20de%20uva%20integral%201L")});
  EXPECT_EQ(d.products().size(), 1);

  d.selectProduct(d.products().first());
  // Choosing an item drops the product picked for the one before, puts the new description in the
  // search field and searches for it. Its comma travels as %2C.
  QCoro::waitFor(d.chooseItem(d.pendingItems()[1]));
  EXPECT_FALSE(d.selectedProduct());
  EXPECT_EQ(d.searchText().text(), u"Cha gelado limao 1,5L");
  d.searchText().setText(u"  cha  "_s);
  QCoro::waitFor(d.searchProducts());
  // A search of blanks is still sent, with an empty query, and brings the unfiltered list.
  d.searchText().setText(u"   "_s);
  QCoro::waitFor(d.searchProducts());
  EXPECT_EQ(searchTargets(), (QList<QByteArray>{searchTarget("Suco%20de%20uva%20integral%201L"),
                                                searchTarget("Cha%20gelado%20limao%201%2C5L"),
                                                searchTarget("cha"), searchTarget("")}));
  EXPECT_EQ(d.products().size(), 4);  // every product of the branch
  EXPECT_FALSE(d.error());
}

// An older search is answered after a newer one. Its reply carries product 999, so that number in
// the list would mean the late answer had overwritten the current one.
TEST_F(FiscalEntryDialogsTest, ASearchHeldWhileAnotherItemIsChosenLeavesTheListOnTheLatest) {
  ProductLinkDialogModel& d = linkDialog();
  // Good for one request only: "uva" gets the held reply, and the search that follows gets the
  // usual answer.
  app.monitor.routeOnce(
      "GET", kProducts,
      Reply::held(Reply::json(200, R"([{"productId": 999, "description": "X"}])")));
  d.searchText().setText(u"uva"_s);
  // A QCoro task starts running at the call, so the search is under way without being awaited.
  QCoro::Task<> older = d.searchProducts();
  // The held route must be used up by "uva" first; otherwise the search of chooseItem() could take
  // it.
  ASSERT_TRUE(app.monitor.waitForRequest(
      [](const Request& r) { return r.target == searchTarget("uva"); }, 5000ms));
  QCoro::waitFor(d.chooseItem(d.pendingItems()[1]));
  ASSERT_EQ(d.products().size(), 1);
  EXPECT_EQ(d.products()[0].productId, 503);
  // The newer result is already shown, so the old answer arrives last.
  app.monitor.releaseHolds();
  QCoro::waitFor(std::move(older));
  ASSERT_EQ(d.products().size(), 1);
  EXPECT_EQ(d.products()[0].productId, 503);
  EXPECT_EQ(d.selectedItem(), d.pendingItems()[1]);
  EXPECT_FALSE(d.searching());
}

TEST_F(FiscalEntryDialogsTest, TheLinkSaveSendsTheItemTheProductAndTheFraction) {
  ProductLinkDialogModel& d = linkDialog();
  // Opening has already selected an item, so it is the product that is missing here.
  QCoro::waitFor(d.saveLink());
  EXPECT_EQ(d.error(), u"Selecione o item da nota e o produto do Trelmo.");
  d.selectProduct(d.products().first());
  // With a product chosen, the check moves on to the fraction and refuses 0. Neither refusal sends
  // a request.
  d.fractionText().setText(u"0"_s);
  QCoro::waitFor(d.saveLink());
  EXPECT_EQ(d.error(), u"Informe uma fracao maior que zero.");
  EXPECT_EQ(count("POST", kLinks), 0);
  d.fractionText().setText(u"2,5"_s);
  d.setFractionType(u"D"_s);
  QCoro::waitFor(d.saveLink());
  const QList<Request> posts = app.monitor.requests("POST", kLinks);
  ASSERT_EQ(posts.size(), 1);
  EXPECT_EQ(posts[0].body,
            R"({"supplierCode":"PC-310","productId":501,"fraction":2.5,"fractionType":"D"})");
  EXPECT_EQ(posts[0].header("Content-Type"), "application/json");
  EXPECT_EQ(closedWith(), u"Produto vinculado ao item PC-310.");

  // A reply without a message, and an invoice without pending items.
  app.monitor.route("POST", kLinks, Reply::json(201, "[]"));
  ProductLinkDialogModel& again = linkDialog();
  again.selectProduct(again.products().first());
  QCoro::waitFor(again.saveLink());
  EXPECT_EQ(closedWith(), u"Produto vinculado.");
  app.monitor.route("GET", kPending, Reply::json(200, "[]"));
  // Earlier dialogs of this test have searched as well, so only a change in the count tells
  // whether this one did. Without a pending item there is no description to search for.
  const qsizetype searches = searchTargets().size();
  ProductLinkDialogModel& none = linkDialog();
  EXPECT_TRUE(none.pendingItems().isEmpty());
  EXPECT_FALSE(none.selectedItem());
  EXPECT_EQ(searchTargets().size(), searches);
}

TEST_F(FiscalEntryDialogsTest, ADialogClosedWhileItsSaveIsHeldChangesNothing) {
  SupplierFractionDialogModel& d = fractionDialog();
  app.monitor.route("POST", kFractions, Reply::held(Reply::json(200, R"({"message": "ok"})")));
  // Runs up to the wait for the reply, so saving() is already true on the next line.
  QCoro::Task<> save = d.save();
  ASSERT_TRUE(d.saving());
  // Released only once it is held: one still on its way would be held for good.
  ASSERT_TRUE(app.monitor.waitForRequest("POST", kFractions));
  // Once marked as left, the dialog ignores the reply: though it reports success, no closed signal
  // follows.
  d.markLeft();
  app.monitor.releaseHolds();
  QCoro::waitFor(std::move(save));
  EXPECT_TRUE(closed->isEmpty());
  EXPECT_TRUE(d.saving());  // left as it was when the dialog closed
  EXPECT_TRUE(app.ui.toasts.isEmpty());
}

TEST_F(FiscalEntryDialogsTest, TheScreenShowsTheClosingTextThenReloadsThenRefreshes) {
  const QString closing = u"Fracao do item CX-100 atualizada."_s;
  // The two functions stand in for the dialogs, the fraction one first and the link one second.
  // Each returns the text its dialog closed with, or nullopt for none.
  enter(
      {[closing](FiscalEntryDocument) -> QCoro::Task<std::optional<QString>> {
         // The captured text lives in the lambda, not in the coroutine, so the lambda has to
         // outlive the task it returns.
         co_return std::optional<QString>(closing);
       },
       [](FiscalEntryDocument) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; }});
  settle();
  app.ui.toasts.clear();
  // Entering the screen has already sent requests; starting from this index leaves them out.
  const qsizetype before = app.monitor.requests().size();
  QCoro::waitFor(model->adjustSupplierFraction(invoice()));
  EXPECT_EQ(toastTexts(), QStringList{closing});
  EXPECT_EQ(app.ui.toasts[0].kind, ToastKind::Success);
  // Only these two paths are collected, so other requests in between do not disturb the order:
  // documents first, then bootstrap.
  QList<QByteArray> screenPaths;
  const QList<Request> all = app.monitor.requests();
  for (qsizetype i = before; i < all.size(); ++i)
    if (all[i].path() == kDocuments || all[i].path() == kBootstrap) screenPaths << all[i].path();
  EXPECT_EQ(screenPaths, (QList<QByteArray>{kDocuments, kBootstrap}));

  // Closed without a text: nothing at all.
  app.ui.toasts.clear();
  const qsizetype settled = app.monitor.requests().size();
  QCoro::waitFor(model->linkSupplierProduct(invoice()));
  EXPECT_TRUE(app.ui.toasts.isEmpty());
  const QList<Request> later = app.monitor.requests();
  // Requests to other paths may go on; only those of this screen would show a reload.
  for (qsizetype i = settled; i < later.size(); ++i)
    EXPECT_FALSE(later[i].path().startsWith("/api/monitor/fiscal-entry")) << later[i].target.data();
}
