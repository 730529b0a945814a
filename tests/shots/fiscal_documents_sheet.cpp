/*
 * Photographs the fiscal documents screen in thirteen states, each at three sizes in light and
 * dark. The table in fiscalDocumentsShots gives a state two hooks: one prepares the fake backend
 * before the view exists, the other drives the loaded view through its model. shoot runs them in
 * that order around the first load, with a fresh TestApp for each picture so that no state
 * inherits another's routes or answers. Held replies keep a load or an action visibly under way
 * and are let go once the picture is saved.
 */
#include "tests/shots/fiscal_documents_sheet.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>
#include <functional>

#include "app/features/fiscal_documents/model/fiscal_documents_model.h"
#include "app/features/fiscal_documents/view/fiscal_documents_grid.h"
#include "app/features/fiscal_documents/view/fiscal_documents_grid_card.h"
#include "app/features/fiscal_documents/view/fiscal_documents_view.h"
#include "app/widgets/dialogs/dialog_kit.h"
#include "gallery/src/overlay/modal_host.h"
#include "tests/gui/render_wait.h"
#include "tests/shots/design_system_sheet.h"
#include "tests/shots/hover_row.h"
#include "tests/shots/shot_gallery.h"
#include "tests/support/app/test_app.h"

namespace {

using Json = nlohmann::ordered_json;
using Reply = FakeHttpService::Reply;

// The request of the screen's first load. States route it to change or hold that first reply, and
// shoot waits for it when the load is not meant to end.
constexpr char kOverview[] = "/api/monitor/fiscal-documents/overview";

// One row of the table. An empty hook is skipped, so a row with two empty ones shows the scenario
// as loaded.
struct State {
  QString name;
  std::function<void(TestApp&)> before;
  std::function<void(TestApp&, FiscalDocumentsView&)> after;
  // False when the first reply is held: loading() would not turn false, and the wait would run its
  // full ten seconds.
  bool waitsForLoad = true;
};

// Takes one picture. A wait that fails only warns and the picture is still saved, so the log has
// to be read along with the gallery.
void shoot(Gallery& gallery, const State& state, const ShotSize& size, Brightness brightness) {
  TestApp app;
  // The scenario is loaded first, the hook adjusts it, and only then is the view built, so its
  // first request already meets the hook's routes.
  app.monitor.loadScenario(u"documents_200_rows"_s);
  if (state.before) state.before(app);
  // Declared after app and so destroyed before it: the view inside is built on app.context.
  auto window = themedWindow(stillShotTheme(brightness, size.dense), size.size);
  auto* column = new QVBoxLayout(window.get());
  column->setContentsMargins(0, 0, 0, 0);
  auto* view = new FiscalDocumentsView(app.context);
  column->addWidget(view);
  window->resize(size.size);
  showExposed(*window);
  const bool ready = state.waitsForLoad
                         ? QTest::qWaitFor([&] { return !view->model().loading(); }, 10000)
                         : app.monitor.waitForRequest("GET", kOverview).has_value();
  if (!ready) qWarning("fiscal documents %s: the screen did not load", qPrintable(state.name));
  // Drawn twice: the grid lays its rows out on a timer of its own, after the first paint.
  if (!settledPaint(*window)) qWarning("fiscal documents %s: not drawn", qPrintable(state.name));
  // Runs on a drawn screen because hooks read cell rectangles and scroll ranges, which need a
  // finished layout. The second settledPaint then draws what the hook changed.
  if (state.after) state.after(app, *view);
  if (!settledPaint(*window)) qWarning("fiscal documents %s: not drawn", qPrintable(state.name));
  // A focused text field could show its blinking caret, and the same state would then give
  // different pictures from run to run.
  if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
  // The name joins state, size and brightness, as in fiscal_documents_grid_200_dense_dark, so
  // state names must be unique within the table.
  gallery.save(*window, u"fiscal_documents_"_s + state.name + u'_' + size.name + u'_' +
                            (brightness == Brightness::Dark ? u"dark"_s : u"light"_s));
  // The held replies go out while view and app still exist, and the wait lets the load they belong
  // to end before both are destroyed.
  app.monitor.releaseHolds();
  if (!QTest::qWaitFor([&] { return !view->model().loading(); }, 5000))
    qWarning("fiscal documents %s: a load did not end", qPrintable(state.name));
}

// The details come from the backend: their dialog opens on their reply.
void dialogShown(FiscalDocumentsView& view) {
  // Needed because viewDocumentDetails returns before the reply: without the wait the picture
  // could be taken with no dialog over the screen.
  if (!QTest::qWaitFor([&] { return delmora::ModalHost::of(view.window()).current(); }, 10000))
    qWarning("fiscal documents: the details dialog did not open");
}

// Moves the page, not the grid's own bar. The bar clamps the value, so a y past the end stops at
// the last position.
void scrollTo(FiscalDocumentsView& view, int y) {
  view.scrollArea().verticalScrollBar()->setValue(y);
}

// Needs a loaded overview with at least one document. The reference points into the model's data,
// so don't keep it across a reload.
const FiscalDocumentItem& firstDocument(FiscalDocumentsView& view) {
  return view.model().overview()->documents.first();
}

// Builds the path a route must match for one document. Both ids are percent-encoded, so an id such
// as A/1 becomes A%2F1 and stays a single path segment.
QByteArray documentPath(const FiscalDocumentItem& d, const QByteArray& what) {
  return "/api/monitor/fiscal-documents/branches/" + QUrl::toPercentEncoding(d.branchId) +
         "/documents/" + QUrl::toPercentEncoding(d.accessKey) + '/' + what;
}

// The document's details with three item lines, one of them with a long description.
Json detailsWithItems(const FiscalDocumentItem& d) {
  Json items = Json::array();
  const char* const descriptions[] = {
      "Refrigerante cola lata 350 ml",
      "Detergente liquido neutro 500 ml com tampa dosadora e embalagem economica familia",
      "Arroz branco tipo 1 5 kg"};
  // Values vary with i so that the lines differ: the second one (i = 1) gets code 10247, quantity
  // 3.5, unit value 5.99 and total 5.99 * 3.5 = 20.965.
  for (int i = 0; i < 3; ++i)
    items.push_back({{"itemNumber", i + 1},
                     {"productCode", std::to_string(10230 + i * 17)},
                     {"description", descriptions[i]},
                     {"ean", "789123451000" + std::to_string(i)},
                     {"ncm", "22021000"},
                     {"cfop", "5102"},
                     {"quantity", 2.5 + i},
                     {"unit", "UN"},
                     {"unitValue", 4.99 + i},
                     {"totalValue", (4.99 + i) * (2.5 + i)},
                     {"cst", "00"},
                     {"icmsValue", 1.8 + i}});
  // Fields the list also has are copied from the document, so the dialog agrees with its row. The
  // others are fixed, and totalValue is not added up from the items.
  return Json{{"branchId", d.branchId.toStdString()},
              {"branchName", d.branchName.toStdString()},
              {"accessKey", d.accessKey.toStdString()},
              {"documentModel", d.kindCode.toStdString()},
              {"number", d.number.toStdString()},
              {"issuedAt", "2025-03-01T10:07:00-03:00"},
              {"series", "1"},
              {"issuerName", d.issuerName.toStdString()},
              {"issuerCnpj", d.issuerCnpj.toStdString()},
              {"recipientName", d.branchName.toStdString()},
              {"recipientCnpj", "12345678000195"},
              {"hasXml", true},
              {"totalValue", 125.5},
              {"mainCfop", "5102"},
              {"nsu", "4500"},
              {"protocol", "135250000012345"},
              {"items", items}};
}

// Asks the model's manifestation of the first document with the fake's answers queued, and
// shows the last dialog it asked for for real over the window.
void manifestation(TestApp& app, FiscalDocumentsView& view, const QString& code, bool prompt) {
  // The answers must be queued before the model asks. With a prompt, the yes takes the model past
  // its confirmation to the text prompt, which is then dismissed; without one, the no ends the
  // action at the confirmation.
  if (prompt) {
    app.ui.answer(true);
    app.ui.answer(FakeUi::Dismissed{});
  } else {
    app.ui.answer(false);
  }
  view.model().manifestDocument(firstDocument(view), code);
  // The fake records each request instead of drawing it, so the recorded one is handed to the real
  // dialog function.
  if (prompt && !app.ui.textPromptRequests.isEmpty())
    textPromptDialog(view.window(), app.ui.textPromptRequests.last());
  else if (!app.ui.confirmRequests.isEmpty())
    confirmDialog(view.window(), app.ui.confirmRequests.last());
}

// The pointer resting on a row's "Confirmar operacao" button, its row lit.
// On a grid narrower than its columns the "Ver" button stands in for it.
void hoverManifestButton(FiscalDocumentsView& view, int row) {
  // The second part of the manifest cell is the target. value() returns a default part when the
  // row has fewer, where an index would be out of range.
  FiscalDocumentsGrid& grid = view.gridCard().grid();
  QPoint at = grid.partsAt(row, DocumentColumn::Manifest).value(1).rect.center();
  if (at.x() >= grid.viewport()->width())
    at = grid.partsAt(row, DocumentColumn::Details).value(0).rect.center();
  // Mapping to the scrolled content gives the grid's place whatever the current scroll: a grid at
  // y 600 scrolls the page to 560, leaving 40 pixels above it. The hover comes last, since
  // scrolling could put it out.
  scrollTo(view, grid.mapTo(view.scrollArea().widget(), QPoint(0, 0)).y() - 40);
  hoverRow(grid, at, row);
}

}  // namespace

void fiscalDocumentsShots(Gallery& gallery) {
  const ShotSize sizes[] = {{u"desktop"_s, {1600, 900}, false},
                            {u"dense"_s, {1280, 720}, true},
                            {u"compact"_s, {960, 720}, true}};
  const State states[] = {
      {u"before_load"_s,
       [](TestApp& app) {
         app.monitor.route("GET", kOverview, Reply::held(FakeHttpService::json(200, Json{})));
       },
       {},
       false},
      {u"online"_s, {}, {}},
      {u"offline"_s,
       [](TestApp& app) {
         // Offline is still a successful reply: the backend answers and reports that the engine
         // does not.
         app.monitor.route("GET", kOverview,
                           FakeHttpService::json(
                               200, Json{{"engineOnline", false},
                                         {"engineMessage", "Motor fiscal sem resposta ha 5 min."},
                                         {"documentsTotal", 12}}));
       },
       {}},
      {u"filters_open"_s,
       {},
       [](TestApp&, FiscalDocumentsView& view) {
         view.model().numberText().edit(u"123"_s, 3);
         view.model().toggleFiltersExpanded();
       }},
      {u"grid_200"_s,
       {},
       [](TestApp&, FiscalDocumentsView& view) {
         // Starts a new load, so the documents are read only after it ends; a list taken earlier
         // would belong to the old page.
         view.model().changeDocumentsPageSize(200);
         if (!QTest::qWaitFor([&] { return !view.model().loading(); }, 10000))
           qWarning("fiscal documents: the 200-row page did not come");
         const auto& documents = view.model().overview()->documents;
         // Leaves row 3 unticked between ticked ones, so both adjoining and separate selections
         // show. Needs five rows or more.
         for (int i : {1, 2, 4}) view.model().toggleSelected(documents[i].selectionKey(), true);
         if (!paintedAfter(view)) qWarning("fiscal documents: the 200-row page was not drawn");
         scrollTo(view, 300);
       }},
      {u"grid_scrolled_sideways"_s,
       {},
       [](TestApp&, FiscalDocumentsView& view) {
         FiscalDocumentsGrid& grid = view.gridCard().grid();
         scrollTo(view, 300);
         // Where all the columns fit, the maximum is 0 and the grid stays where it is.
         grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
       }},
      {u"row_hovered"_s,
       {},
       [](TestApp&, FiscalDocumentsView& view) { hoverManifestButton(view, 2); }},
      {u"details_dialog"_s,
       {},
       [](TestApp& app, FiscalDocumentsView& view) {
         const FiscalDocumentItem& d = firstDocument(view);
         // Routed before the request is made, with the path of the very document that is opened.
         app.monitor.route("GET", documentPath(d, "details"),
                           FakeHttpService::json(200, detailsWithItems(d)));
         view.model().viewDocumentDetails(d);
         dialogShown(view);
       }},
      {u"details_dialog_summary_only"_s,
       {},
       [](TestApp&, FiscalDocumentsView& view) {
         for (const FiscalDocumentItem& d : view.model().overview()->documents)
           if (!d.hasXml) {
             // Stops at the first document without XML, so one dialog opens at most.
             view.model().viewDocumentDetails(d);
             dialogShown(view);
             break;
           }
       }},
      {u"branches_dialog"_s,
       {},
       [](TestApp&, FiscalDocumentsView& view) { view.model().showMonitoredBranches(); }},
      {u"rows_sending"_s,
       {},
       [](TestApp& app, FiscalDocumentsView& view) {
         // The first row's event and the second row's details waiting for their replies.
         const auto& documents = view.model().overview()->documents;
         // Both requests stay unanswered while the picture is taken; the 503 arrives only on
         // release.
         const Reply held = Reply::held(FakeHttpService::text(503, "indisponivel"));
         app.monitor.route("POST", documentPath(documents[0], "manifest"), held);
         app.monitor.route("GET", documentPath(documents[1], "details"), held);
         // Lets the manifestation past its confirmation, so that its POST is sent and held.
         app.ui.answer(true);
         view.model().manifestDocument(documents[0], u"210210"_s);
         view.model().viewDocumentDetails(documents[1]);
         scrollTo(view, 300);
       }},
      {u"confirm_dialog"_s,
       {},
       [](TestApp& app, FiscalDocumentsView& view) {
         manifestation(app, view, u"210200"_s, false);
       }},
      {u"justification_dialog"_s,
       {},
       [](TestApp& app, FiscalDocumentsView& view) {
         manifestation(app, view, u"210240"_s, true);
       }},
  };
  for (Brightness brightness : {Brightness::Light, Brightness::Dark})
    for (const State& state : states)
      for (const ShotSize& size : sizes) shoot(gallery, state, size, brightness);
}
