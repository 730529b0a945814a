/*
 * Photographs the product history dialog opened from the products screen by a click on a row's
 * changes cell. shootHistory loads the screen, takes the product in the first row and lets the
 * state script the backend for it, then clicks and waits for the dialog's load. The script has to
 * come between the two: it needs the product's branch and code, and its answers must be in place
 * when the dialog asks for them. Five states are taken at four sizes, light and dark.
 */
#include "tests/shots/product_history_shots.h"

#include <QCoroTask>
#include <QCursor>
#include <QScrollBar>
#include <QTableView>
#include <QTimeZone>
#include <QVBoxLayout>
#include <functional>

#include "app/features/products/model/products_model.h"
#include "app/features/products/view/product_history_content.h"
#include "app/features/products/view/product_history_dialog.h"
#include "app/features/products/view/product_list_panel.h"
#include "app/features/products/view/product_table.h"
#include "app/features/products/view/products_view.h"
#include "app/state/branches/branch_directory.h"
#include "app/state/integration_monitor_state.h"
#include "app/state/session/erp_session.h"
#include "gallery/src/overlay/modal_host.h"
#include "gallery/src/theme/theme_scope.h"
#include "tests/gui/render_wait.h"
#include "tests/shots/design_system_sheet.h"
#include "tests/shots/products_screen_stage.h"
#include "tests/shots/shot_gallery.h"
#include "tests/support/app/fake_secret_protector.h"
#include "tests/support/app/test_app.h"

namespace {

using Json = nlohmann::ordered_json;

// The history's entries. The failed state answers this with an error, and the reloading state
// holds it after the first load.
constexpr char kAudit[] = "/api/monitor/products/audit-logs";
// The topics shown with the history, scripted separately from its entries.
constexpr char kTopics[] = "/api/monitor/products/return-topics";

struct ScreenSize {
  QString name;
  QSize size;
  bool dense;
};

// Unlike the hooks of the other sheets, script is called without a check, and calling an empty
// std::function throws. A state with nothing to set therefore passes a lambda that does nothing.
struct HistoryState {
  QString name;
  // Sets the backend's answers for the product of `branchId` and `code`.
  std::function<void(FakeMonitorBackend&, const std::string& branchId, const std::string& code)>
      script;
  // A reload is under way when the picture is taken.
  bool reloading = false;
  // Scrolled to the end of the history, its rounds in view.
  bool scrolled = false;
};

// A round of three changes, one of them a tax link, and an older change of its own.
Json rounds(const std::string& branchId, const std::string& code) {
  // Entries 11, 12 and 13 share round r7, though the last is a minute older; entry 9 has no round.
  // Its time carries an offset, 11:20 at -03:00 being 14:20 UTC, so both time forms are covered.
  // In the raw string \n reaches the JSON parser as an escape, as a real line break inside a JSON
  // string would be rejected.
  Json entries = Json::parse(R"([
    {"id": 11, "actionType": "product_return_applied", "fieldName": "ncm",
     "oldValue": "10063021", "newValue": "10063029", "roundId": "r7",
     "occurredAt": "2025-03-05T16:58:00Z",
     "details": "sac_alq: 18\nsnc_cst: 060\nRetorno conferido pela Brivex sem divergencia de aliquota."},
    {"id": 12, "actionType": "product_tax_normalized", "fieldName": "id_calc_icms",
     "oldValue": "12", "newValue": "40", "roundId": "r7", "occurredAt": "2025-03-05T16:58:00Z",
     "oldData": {"taxDescription": "Tributado 12%"},
     "newData": {"taxDescription": "Substituicao tributaria", "taxType": "ICMS", "createdRule": true}},
    {"id": 13, "actionType": "product_return_applied", "fieldName": "cest",
     "oldValue": "", "newValue": "1700100", "roundId": "r7", "occurredAt": "2025-03-05T16:57:00Z"},
    {"id": 9, "actionType": "product_send_preference_changed", "fieldName": "do_not_send",
     "oldValue": "false", "newValue": "true", "occurredAt": "2025-03-03T11:20:00-03:00"}])");
  // The entries take the branch and code of the product that is clicked, which are known only once
  // the list has loaded.
  for (Json& entry : entries) {
    entry["branchId"] = branchId;
    entry["productCode"] = code;
  }
  return entries;
}

Json topics(const char* ncmStatus) {
  // The NCM topic has no status here: it is the one that differs between states and is filled in
  // below.
  Json list = Json::parse(R"([
    {"key": "ncm", "label": "NCM", "message": "NCM confirmado pela Brivex.",
     "receivedAt": "2025-03-05T16:58:00Z", "details": ["sac_alq: 18", "snc_cst: 060"]},
    {"key": "cest", "label": "CEST", "status": "attention",
     "message": "O CEST informado nao corresponde ao NCM do produto.",
     "receivedAt": "2025-03-05T15:10:00Z"},
    {"key": "icms", "label": "ICMS", "status": "corrected",
     "message": "Tributacao de ICMS corrigida no Trelmo."}])");
  // Relies on NCM staying first in the list.
  list[0]["status"] = ncmStatus;
  return list;
}

// Takes one picture, or none if the click opens no history dialog.
void shootHistory(Gallery& gallery, Brightness brightness, const ScreenSize& size,
                  const HistoryState& state) {
  // The stage owns the app, window and view; the names below only point into it, so it must live
  // to the end.
  ProductsScreenStage stage(brightness, size.size, size.dense);
  TestApp& app = stage.app;
  QWidget* window = stage.window.get();
  ProductsView* view = stage.view;
  if (!QTest::qWaitFor([&] { return !view->model().loadingProducts(); }, 10000))
    qWarning("a picture is taken before its screen settled");
  // Gives work queued by the finished load a turn before the table is read and clicked.
  QCoreApplication::processEvents();

  ProductTable& table = view->listPanel().table();
  // Copied, so the product stays valid if the table's rows are replaced later.
  const ProductIntegration product = table.rows().product(0);
  state.script(app.monitor, product.branchId.toStdString(), product.code.toStdString());
  // Shortens the refresh before the dialog opens, so that a reload comes 50 milliseconds on and
  // not after the usual interval.
  if (state.reloading) app.durations.set(Dur::ProductHistoryRefresh, std::chrono::milliseconds(50));
  // A real click through the viewport, so the table's own handling of the cell opens the dialog.
  QTest::mouseClick(table.view().viewport(), Qt::LeftButton, {},
                    table.cellRect(0, ProductColumn::Changes).center());
  // Gives null both when no dialog is open and when the open one is of another class.
  auto* dialog = qobject_cast<ProductHistoryDialog*>(delmora::ModalHost::of(window).current());
  if (!dialog) {
    qWarning("the history dialog did not open");
    return;
  }
  if (!QTest::qWaitFor([&] { return !dialog->model().loading(); }, 10000))
    qWarning("a picture is taken before its screen settled");
  // Held only after the first load has ended. Held earlier, it would stop that load, and the
  // picture would show an empty dialog loading instead of a filled one reloading.
  if (state.reloading) {
    // The next reload is held, so the picture shows it under way.
    app.monitor.route("GET", kAudit,
                      FakeHttpService::Reply::held(FakeHttpService::json(200, Json::array())));
    // fetching() is what tells a reload, since loading() has already ended with the first load.
    if (!QTest::qWaitFor([&] { return dialog->model().fetching(); }, 10000))
      qWarning("a picture is taken before its screen settled");
  }
  if (!settledPaint(*window)) qWarning("a picture is taken before its dialog was drawn");
  // Comes after the dialog was drawn, because the bar's maximum is known only once the content is
  // laid out.
  if (state.scrolled) {
    // content() can be null, when there is no history to scroll.
    if (ProductHistoryContent* content = dialog->loaderView().content())
      content->verticalScrollBar()->setValue(content->verticalScrollBar()->maximum());
    if (!paintedAfter(*window)) qWarning("a picture is taken before its dialog was drawn");
  }
  if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
  gallery.save(*window, u"product_history_"_s + state.name + u'_' + size.name + u'_' +
                            (brightness == Brightness::Dark ? u"dark"_s : u"light"_s));
}

}  // namespace

// Saves 40 pictures: five states at four sizes in two brightnesses.
void productHistoryShots(Gallery& gallery) {
  // The smaller screens show the compact dialog, full HD the dialog at its own size.
  const ScreenSize sizes[] = {{u"desktop"_s, {1600, 900}, false},
                              {u"dense"_s, {1280, 720}, true},
                              {u"compact"_s, {960, 720}, true},
                              {u"1920x1080"_s, {1920, 1080}, false}};
  // The trailing flags are reloading and scrolled, in that order; left out, they are false.
  const HistoryState states[] = {
      {u"rounds"_s,
       [](FakeMonitorBackend& backend, const std::string& branchId, const std::string& code) {
         backend.setAuditLogs(rounds(branchId, code));
         backend.route("GET", kTopics, FakeHttpService::json(200, topics("checked")));
       }},
      {u"rounds_scrolled"_s,
       [](FakeMonitorBackend& backend, const std::string& branchId, const std::string& code) {
         // The same data as in the state above, so the two pictures show the start and the end of
         // one history.
         backend.setAuditLogs(rounds(branchId, code));
         backend.route("GET", kTopics, FakeHttpService::json(200, topics("checked")));
       },
       false, true},
      {u"empty"_s, [](FakeMonitorBackend&, const std::string&, const std::string&) {}},
      {u"failed"_s,
       [](FakeMonitorBackend& backend, const std::string&, const std::string&) {
         // Only the entries fail; the topics keep the fake's own answer.
         backend.route("GET", kAudit, FakeHttpService::text(500, "auditoria indisponivel"));
       }},
      {u"receiving"_s,
       [](FakeMonitorBackend& backend, const std::string& branchId, const std::string& code) {
         // Differs from the first state in the NCM topic, received instead of checked, and in the
         // reload under way.
         backend.setAuditLogs(rounds(branchId, code));
         backend.route("GET", kTopics, FakeHttpService::json(200, topics("received")));
       },
       true},
  };
  for (Brightness brightness : {Brightness::Light, Brightness::Dark})
    for (const ScreenSize& size : sizes)
      for (const HistoryState& state : states) shootHistory(gallery, brightness, size, state);
}
