/*
 * Photographs the fiscal entry screen, its confirmations, its two invoice dialogs and its help, in
 * twenty-two states at three sizes, light and dark. Small factories build the hooks of the state
 * table: those for the fake backend run before the view exists, those for the screen after its
 * queue has loaded. shootEntry also starts an IntegrationMonitorState with stored ERP credentials,
 * because the view needs its branch directory and calls back into it. Invoices are picked by id
 * from the 500-invoice scenario, so the ids in the hooks and in the routed paths must agree.
 */
#include "tests/shots/fiscal_entry_screen_sheet.h"

#include <QApplication>
#include <QListView>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include <QScrollArea>
#include <QScrollBar>
#include "app/features/fiscal_entry/model/fiscal_entry_model.h"
#include "app/features/fiscal_entry/model/product_link_dialog_model.h"
#include "app/features/fiscal_entry/model/supplier_fraction_dialog_model.h"
#include "app/features/fiscal_entry/view/fiscal_entry_documents_card.h"
#include "app/features/fiscal_entry/view/fiscal_entry_help_dialog.h"
#include "app/features/fiscal_entry/view/fiscal_entry_view.h"
#include "app/features/fiscal_entry/view/product_link_dialog.h"
#include "app/features/fiscal_entry/view/supplier_fraction_dialog.h"
#include "app/services/initial_secrets.h"
#include "app/state/activity/brivex_activity.h"
#include "app/state/branches/branch_directory.h"
#include "app/state/integration_monitor_state.h"
#include "app/state/session/erp_session.h"
#include "app/widgets/dialogs/dialog_kit.h"
#include "tests/gui/render_wait.h"
#include "tests/shots/design_system_sheet.h"
#include "tests/shots/shot_gallery.h"
#include "tests/support/app/fake_secret_protector.h"
#include "tests/support/app/test_app.h"

namespace {

using Json = nlohmann::ordered_json;
using EntryReply = FakeHttpService::Reply;

// The queue's request: held or awaited for the loading state, and answered by the scenario
// otherwise.
constexpr char kDocuments[] = "/api/monitor/fiscal-entry/documents";

// What a state does to the fake before the screen opens, and to the screen once it has loaded.
struct EntryState {
  QString name;
  std::function<void(TestApp&)> before;
  std::function<void(TestApp&, FiscalEntryView&, QWidget&)> after;
  // False only where the queue's reply is held; shootEntry then waits for the request to be sent
  // instead of for the load to end.
  bool waitsForQueue = true;
  bool showsQueue = false;  // the page scrolled down to the documents card
};

// Asks the model's confirmation (answered no by the fake) and shows the same request for real.
std::function<void(TestApp&, FiscalEntryView&, QWidget&)> confirmation(
    std::function<QCoro::Task<>(FiscalEntryModel&, FiscalEntryDocument)> ask, qint64 id) {
  // The invoice is looked up when the hook runs, since the table is built before any view has
  // documents. ask and id are captured by value because the hook outlives this call.
  return [ask = std::move(ask), id](TestApp& app, FiscalEntryView& view, QWidget& window) {
    // Stays a default document when no invoice has the id.
    FiscalEntryDocument document;
    for (const FiscalEntryDocument& d : view.model().documents())
      if (d.id == id) document = d;
    // Queued before ask runs. The no ends the action at its confirmation, so the picture shows the
    // question with nothing launched, removed or activated.
    app.ui.answer(false);
    // A QCoro task starts when it is called, so it reaches the confirmation even though the
    // returned task is dropped.
    ask(view.model(), document);
    if (!app.ui.confirmRequests.isEmpty()) confirmDialog(&window, app.ui.confirmRequests.last());
  };
}

// Both dialog paths name invoice 1, the one firstInvoice returns. Change one and the other must
// follow, or the routes and waits miss the dialog's request.
constexpr char kFractionsOf1[] = "/api/monitor/fiscal-entry/documents/1/supplier-fractions";
constexpr char kPendingOf1[] = "/api/monitor/fiscal-entry/documents/1/pending-product-links";

// Fills the rules card with fifteen rules whose fields change at different intervals, so that many
// combinations appear together.
void withRules(TestApp& app) {
  Json rules = Json::array();
  // Rule 5 (i = 4) has main CFOP 5105, an empty entry CFOP, operation 16, the product_suppliers
  // mode with a supplier document, and is enabled. Rule 12 (i = 11) has a null operation and is
  // disabled.
  for (int i = 0; i < 15; ++i)
    rules.push_back({{"id", i + 1},
                     {"branchId", i % 3 == 0 ? "2" : "1"},
                     {"mainCfop", std::to_string(5101 + i)},
                     {"entryCfop", i % 5 == 4 ? "" : std::to_string(1101 + i)},
                     {"trelmoOperationId", i % 4 == 3 ? Json() : Json(12 + i)},
                     {"operationDescription", "Compra para revenda"},
                     {"taxRuleMode", i % 3 == 1 ? "product_suppliers" : "xml"},
                     {"productRuleSupplierDocuments", i % 3 == 1 ? "98765432000110" : ""},
                     {"enabled", i % 6 != 5}});
  app.monitor.setFiscalEntryRules(rules);
}

// The after half of a pair with withRules: the rules must be in the fake before the screen loads,
// while expanding needs the view's model.
void expandRules(TestApp&, FiscalEntryView& view, QWidget&) {
  view.model().setRulesExpanded(true);
  view.model().mainCfop().setText(u"5102"_s);
}

// The hook keeps the bare pointer, so path must outlive the table; the constants above do.
std::function<void(TestApp&)> holdDialogLoad(const char* path) {
  return [path](TestApp& app) {
    app.monitor.route("GET", path, EntryReply::held(FakeHttpService::json(200, Json::array())));
  };
}

// Replaces the answer to a dialog's load: an empty list gives the empty state, a status of 500 or
// 503 the refused one. The body is copied into the hook, so a temporary string may be passed.
std::function<void(TestApp&)> answerDialogLoad(const char* path, std::string body,
                                               int status = 200) {
  return [path, body, status](TestApp& app) {
    app.monitor.route("GET", path, EntryReply::json(status, body));
  };
}

// Returns a copy, or a default document when invoice 1 is not in the loaded queue.
FiscalEntryDocument firstInvoice(FiscalEntryView& view) {
  for (const FiscalEntryDocument& d : view.model().documents())
    if (d.id == 1) return d;
  return {};
}

// The dialog of `Dialog` over `window`, drawn with its load answered, or still loading when the
// fake holds it.
template <class Dialog>
void dialogDrawn(QWidget& window, bool held) {
  // Finds the dialog by its type among the window's descendants. Each picture has its own window,
  // so no dialog of an earlier state can be found.
  auto* dialog = window.findChild<Dialog*>();
  if (!dialog) {
    qWarning("fiscal entry: the dialog did not open");
    return;
  }
  // A held load would not end here, so the wait is left out for it and the loading state is drawn
  // as it is.
  if (!held && !QTest::qWaitFor([&] { return !dialog->model().loading(); }, 10000))
    qWarning("fiscal entry: the dialog's load did not end");
  if (!settledPaint(window)) qWarning("fiscal entry: the dialog was not drawn");
}

// Opens a dialog and waits for what it shows first (a held load leaves it loading).
std::function<void(TestApp&, FiscalEntryView&, QWidget&)> openFraction(bool held = false) {
  // held must be true exactly when the state's before hook holds this path: otherwise the wait
  // times out, or the picture may be taken before the form is filled.
  return [held](TestApp& app, FiscalEntryView& view, QWidget& window) {
    showSupplierFractionDialog(&window, app.context, firstInvoice(view));
    // Makes sure the load has begun, so that dialogDrawn does not take one not yet started for one
    // that has ended.
    app.monitor.waitForRequest("GET", kFractionsOf1);
    dialogDrawn<SupplierFractionDialog>(window, held);
  };
}

std::function<void(TestApp&, FiscalEntryView&, QWidget&)> openLink(bool held = false) {
  // Works as openFraction does, then picks a product so that the form is shown with a choice made.
  return [held](TestApp& app, FiscalEntryView& view, QWidget& window) {
    showProductLinkDialog(&window, app.context, firstInvoice(view));
    app.monitor.waitForRequest("GET", kPendingOf1);
    dialogDrawn<ProductLinkDialog>(window, held);
    if (auto* dialog = window.findChild<ProductLinkDialog*>()) {
      const ProductLinkDialogModel& model = dialog->model();
      // With no products, as after the empty answer, nothing is picked. The selection is drawn by
      // the last settledPaint in shootEntry.
      if (!model.products().isEmpty()) dialog->model().selectProduct(model.products().first());
    }
  };
}

// Takes one picture. The locals are destroyed in reverse order: the window with its view first,
// then the monitor, the protector and the app they were built on.
void shootEntry(Gallery& gallery, const EntryState& state, const ShotSize& size,
                Brightness brightness) {
  TestApp app;
  FakeSecretProtector protector;
  app.monitor.loadScenario(u"fiscal_entry_500"_s);
  app.preferences.values.insert(u"trelmo_user"_s, u"operador"_s);
  // The password is stored as the fake protector's token, the form readInitialSecrets is given to
  // read with that same protector.
  app.preferences.values.insert(u"trelmo_password"_s, FakeSecretProtector::tokenFor(u"senha"_s));
  // waitFor runs the event loop until the secrets are read, as the constructor takes the result
  // and not the task.
  IntegrationMonitorState monitor(app.context, protector,
                                  QCoro::waitFor(readInitialSecrets(app.preferences, protector)));
  monitor.initialise();
  // The ERP check ends before the state's hook and the view come in, so pictures don't depend on
  // how far it got.
  if (!QTest::qWaitFor([&] { return !monitor.session().validatingTrelmo(); }, 10000))
    qWarning("fiscal entry %s: the ERP did not answer", qPrintable(state.name));
  if (state.before) state.before(app);
  auto window = themedWindow(stillShotTheme(brightness, size.dense), size.size);
  auto* column = new QVBoxLayout(window.get());
  column->setContentsMargins(0, 0, 0, 0);
  // The callbacks hold monitor by reference, which is why it is declared before the window and
  // outlives the view.
  auto* view = new FiscalEntryView(
      app.context, monitor.branchDirectory(), [&monitor] { return monitor.refreshMonitorData(); },
      [&monitor](QString title, QString message) {
        monitor.activity().finish(std::move(title), std::move(message));
      });
  column->addWidget(view);
  window->resize(size.size);
  showExposed(*window);
  const bool ready = state.waitsForQueue
                         ? QTest::qWaitFor([&] { return !view->model().loading(); }, 10000)
                         : app.monitor.waitForRequest("GET", kDocuments).has_value();
  if (!ready) qWarning("fiscal entry %s: the screen did not load", qPrintable(state.name));
  app.ui.toasts.clear();
  if (state.after) state.after(app, *view, *window);
  if (state.showsQueue) {
    // The card's position and the bar's range are known only after a layout, so the screen is
    // drawn before it is scrolled.
    if (!settledPaint(*window)) qWarning("fiscal entry %s: not drawn", qPrintable(state.name));
    // Leaves 16 pixels above the card: at y 700 the bar goes to 684, or to its maximum if the page
    // is shorter.
    view->page().verticalScrollBar()->setValue(view->documentsCard().y() - 16);
  }
  if (!settledPaint(*window)) qWarning("fiscal entry %s: not drawn", qPrintable(state.name));
  if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
  gallery.save(*window, u"fiscal_entry_"_s + state.name + u'_' + size.name + u'_' +
                            (brightness == Brightness::Dark ? u"dark"_s : u"light"_s));
  // Comes before the release, so the held replies reach a model already told that its screen was
  // left.
  view->model().markLeft();
  app.monitor.releaseHolds();
}

}  // namespace

// Saves 132 pictures: twenty-two states, three sizes, two brightnesses.
void fiscalEntryScreenShots(Gallery& gallery) {
  const ShotSize sizes[] = {{u"desktop"_s, {1600, 900}, false},
                            {u"dense"_s, {1280, 720}, true},
                            {u"compact"_s, {960, 720}, true}};
  // Makes a hook that puts a row at the top of the queue. The list is drawn first because scrollTo
  // needs the items laid out.
  const auto scrollTo = [](int row) {
    return [row](TestApp&, FiscalEntryView& view, QWidget&) {
      QListView& list = view.documentsCard().list();
      if (!settledPaint(list)) qWarning("fiscal entry: the queue was not drawn");
      list.scrollTo(list.model()->index(row, 0), QAbstractItemView::PositionAtTop);
    };
  };
  const EntryState states[] = {
      {u"loading"_s,
       [](TestApp& app) {
         app.monitor.route("GET", kDocuments,
                           EntryReply::held(FakeHttpService::json(200, Json::array())));
       },
       {},
       false,
       true},
      {u"empty"_s,
       [](TestApp& app) { app.monitor.setFiscalEntryDocuments(Json::array()); },
       {},
       true,
       true},
      {u"queue"_s, {}, {}, true, true},
      {u"queue_ready"_s, {}, scrollTo(4), true, true},
      {u"busy_launch"_s,
       [](TestApp& app) {
         // The activated invoice is "ready" by the time its reply comes: its launch reads busy.
         app.monitor.route("POST", "/api/monitor/fiscal-entry/documents/6/activate-products",
                           EntryReply::held(FakeHttpService::json(200, Json::object())));
       },
       [](TestApp& app, FiscalEntryView& view, QWidget&) {
         // Copied out of the model before the action starts, so changes to the queue don't touch
         // the document passed on.
         FiscalEntryDocument ready;
         for (const FiscalEntryDocument& d : view.model().documents())
           if (d.id == 6) ready = d;
         // Accepts the confirmation, so that the activation goes on to its held POST.
         app.ui.answer(true);
         view.model().activateInactiveProducts(ready);
         // The filter changes only once the POST is out, when the invoice is surely busy.
         app.monitor.waitForRequest("POST",
                                    "/api/monitor/fiscal-entry/documents/6/activate-products");
         view.model().setStatusFilter(u"ready"_s);
       },
       true, true},
      {u"confirm_remove"_s,
       {},
       confirmation([](FiscalEntryModel& m,
                       FiscalEntryDocument d) { return m.removeDocumentFromQueue(std::move(d)); },
                    1)},
      {u"confirm_launch"_s,
       {},
       confirmation([](FiscalEntryModel& m,
                       FiscalEntryDocument d) { return m.launchDocumentInTrelmo(std::move(d)); },
                    6)},
      {u"confirm_activate"_s,
       {},
       confirmation([](FiscalEntryModel& m,
                       FiscalEntryDocument d) { return m.activateInactiveProducts(std::move(d)); },
                    4)},
      // The upper part: header, summary and rules card.
      {u"overview"_s, {}, {}},
      {u"overview_empty"_s,
       [](TestApp& app) { app.monitor.setFiscalEntryDocuments(Json::array()); },
       {}},
      {u"header_busy"_s,
       [](TestApp& app) {
         // Both replies are held so that the two header actions run at the same time in one
         // picture.
         app.monitor.route("POST", "/api/monitor/fiscal-entry/sync-classified",
                           EntryReply::held(FakeHttpService::json(200, Json::object())));
         app.monitor.route("POST", "/api/monitor/fiscal-entry/xml/launch",
                           EntryReply::held(FakeHttpService::json(200, Json::object())));
       },
       [](TestApp& app, FiscalEntryView& view, QWidget&) {
         view.model().syncClassified();
         // The file must be waiting before launchManualXml asks the fake platform for one.
         app.platform.files.push_back(PickedFile(u"nota.xml"_s, "<NFe/>"));
         view.model().launchManualXml();
         app.monitor.waitForRequest("POST", "/api/monitor/fiscal-entry/xml/launch");
       }},
      {u"rules_expanded"_s, withRules, expandRules},
      {u"rules_no_operations"_s,
       [](TestApp& app) {
         // Keeps the same rules but empties the operations list, so the operation ids in the rules
         // have no entry to match.
         withRules(app);
         app.monitor.setFiscalEntryOperations(Json::array());
       },
       expandRules},
      {u"fraction_loading"_s, holdDialogLoad(kFractionsOf1), openFraction(true)},
      {u"fraction_form"_s, {}, openFraction()},
      {u"fraction_empty"_s, answerDialogLoad(kFractionsOf1, "[]"), openFraction()},
      {u"fraction_error"_s,
       answerDialogLoad(kFractionsOf1, R"({"message": "Nota sem itens vinculados."})", 500),
       openFraction()},
      {u"link_loading"_s, holdDialogLoad(kPendingOf1), openLink(true)},
      {u"link_form"_s, {}, openLink()},
      {u"link_empty"_s, answerDialogLoad(kPendingOf1, "[]"), openLink()},
      {u"link_error"_s, answerDialogLoad(kPendingOf1, R"({"detail": "Trelmo indisponivel."})", 503),
       openLink()},
      {u"help"_s,
       {},
       [](TestApp&, FiscalEntryView& view, QWidget&) { showFiscalEntryHelp(&view); }},
  };
  for (Brightness brightness : {Brightness::Light, Brightness::Dark})
    for (const EntryState& state : states)
      for (const ShotSize& size : sizes) shootEntry(gallery, state, size, brightness);
}
