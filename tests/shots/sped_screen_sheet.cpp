/*
 * Pictures the SPED screen in a set of named states, under every gallery variant. Each state may
 * prepare the fake service before the screen is built and drive the screen after it has loaded.
 * For each pair, shootSped builds a new app, branches and window, waits for the load, runs the
 * state's second step, lets the layout settle and saves the picture. Held replies keep a request
 * unanswered while the picture is taken and are released afterwards. A state that is not reached
 * gives a warning, and its picture is still saved.
 */
#include "tests/shots/sped_screen_sheet.h"

#include <QApplication>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include "app/features/sped/model/sped_model.h"
#include "app/features/sped/model/sped_records_preview_model.h"
#include "app/features/sped/view/sped_records_preview_view.h"
#include "app/features/sped/view/sped_view.h"
#include "app/features/sped/view/sped_workspace.h"
#include "app/state/branches/branch_directory.h"
#include "app/state/settings/settings_form.h"
#include "tests/gui/render_wait.h"
#include "tests/shots/design_system_sheet.h"
#include "tests/shots/shot_gallery.h"
#include "tests/support/app/test_app.h"

namespace {

using Json = nlohmann::ordered_json;
using SpedReply = FakeHttpService::Reply;

constexpr char kRoots[] = "/api/sped/company-roots";
constexpr char kRecords[] = "/api/sped/modules/icms-ipi/blocks/0/records";

// What a state does to the fake before the screen opens, and to the screen once it has loaded.
struct SpedState {
  QString name;
  // Runs after the default blocks are set and before the view exists, so what it sets replaces the
  // defaults in time for the first request.
  std::function<void(TestApp&)> before;
  // Returns whether the state was reached. It may be empty, and then the screen is pictured as it
  // loaded.
  std::function<bool(TestApp&, SpedView&)> after;
  // False when the state holds the first load itself. Waiting for that load to end would run into
  // the timeout, so the arrival of the company roots request is awaited instead.
  bool waitsForLoad = true;
  SpedModuleKind kind = SpedModuleKind::IcmsIpi;
};

Json critique(const char* id, const char* severity, const char* message, const char* fix) {
  return {{"id", id}, {"severity", severity}, {"message", message}, {"howToFix", fix}};
}

// Blocks of the ICMS/IPI file: the selected one with blocking critiques and a warning, and
// block "E" whose apuracao is incomplete.
Json critiqueBlocks() {
  return Json::array(
      {{{"code", "C"},
        {"name", "Documentos fiscais I"},
        {"description", "Mercadorias (ICMS/IPI)."},
        {"frequency", "Mensal"},
        {"records", FakeSpedService::sampleRecords(4)},
        {"critiques",
         {critique("C-C100-01", "error",
                   "Campo obrigatorio CHV_NFE do registro C100 nao informado em 2 documentos.",
                   "Reenvie os documentos com a chave de acesso preenchida."),
          critique("C-C170-02", "aviso", "Item sem NCM informado.",
                   "Complete o NCM no cadastro do produto.")}}},
       {{"code", "E"},
        {"name", "Apuracao do ICMS e do IPI"},
        {"description", "Apuracao mensal."},
        {"frequency", "Mensal"},
        {"recordCount", 4},
        {"critiques",
         {critique("E-E110-01", "error", "Bloco E, apuracao ICMS incompleta para o periodo.",
                   "Gere a apuracao do ICMS no ERP e consolide de novo.")}}},
       {{"code", "H"}, {"name", "Inventario fisico"}, {"frequency", "Anual"}, {"recordCount", 0}}});
}

SpedRecordsPreviewView* previewOf(SpedView& view) {
  return view.workspace().preview();
}

bool previewSettled(SpedView& view) {
  // The preview is looked up on every try and may be null until the workspace has made one. A
  // failed load counts as settled too, since only the end of loading is checked.
  return QTest::qWaitFor([&] { return previewOf(view) && !previewOf(view)->model().loading(); },
                         10000);
}

bool selectBlock(SpedView& view, const QString& code) {
  view.model().selectBlock(code);
  // The title is awaited first, because the preview of the block selected before may already be
  // idle and would pass the second check too early.
  return QTest::qWaitFor([&] { return view.workspace().detail().title().startsWith(code); },
                         5000) &&
         previewSettled(view);
}

void shootSped(Gallery& gallery, const SpedState& state, const Variant& variant) {
  // A new app for each picture keeps the routes, blocks and holds of one state from reaching the
  // next.
  TestApp app;
  app.sped.setBlocks(
      u"icms-ipi"_s,
      Json::array({{{"code", "0"},
                    {"name", "Abertura e cadastros"},
                    {"description", "Identificacao da entidade e cadastros."},
                    {"frequency", "Mensal"},
                    {"records", FakeSpedService::sampleRecords(6)}},
                   {{"code", "C"}, {"name", "Documentos fiscais I"}, {"recordCount", 23}}}));
  if (state.before) state.before(app);
  SettingsForm form;
  BranchDirectory branches(app.context, form);
  // Three branches, the first two enabled and the third left as its type makes it.
  QList<BranchConfig> list(3);
  list[0].enabled = list[1].enabled = true;
  branches.replace(list);

  // variants() leaves the themes with their motion, so it is stilled here. The window is declared
  // after the app and the branches, so it and the view in it are destroyed before what the view
  // was built with.
  auto window = themedWindow(withStillMotion(variant.theme), variant.size);
  auto* column = new QVBoxLayout(window.get());
  column->setContentsMargins(0, 0, 0, 0);
  auto* view = new SpedView(app.context, state.kind, branches);
  column->addWidget(view);
  window->resize(variant.size);
  showExposed(*window);
  const bool ready = state.waitsForLoad
                         ? QTest::qWaitFor([&] { return !view->model().loading(); }, 10000)
                         : app.sped.waitForRequest("GET", kRoots).has_value();
  if (!ready) qWarning("sped %s: the screen did not load", qPrintable(state.name));
  if (state.after && !state.after(app, *view))
    qWarning("sped %s: the screen did not reach its state", qPrintable(state.name));
  // The render, the rows it shows and their layout, and the page's height that follows from them.
  if (!settledLayout(*window)) qWarning("sped %s: not drawn", qPrintable(state.name));
  // The focus is dropped so that no caret or focus ring appears in the picture.
  if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
  gallery.save(*window, u"sped_"_s + state.name + u'_' + variant.name);
  // Held requests are answered once the picture is saved, and the load is given time to end before
  // the view and the app are destroyed.
  app.sped.releaseHolds();
  if (!QTest::qWaitFor([&] { return !view->model().loading(); }, 5000))
    qWarning("sped %s: the load did not end", qPrintable(state.name));
}

}  // namespace

void spedScreenShots(Gallery& gallery) {
  const SpedState states[] = {
      {u"loading"_s,
       [](TestApp& app) {
         // The roots reply is held, so the screen stays in its first load for the whole picture.
         // The false below goes with this hold.
         app.sped.route("GET", kRoots, SpedReply::held(FakeHttpService::json(200, Json::array())));
       },
       {},
       false},
      {u"service_down"_s,
       [](TestApp& app) {
         app.sped.route(
             "GET", kRoots,
             FakeHttpService::text(502, "<html><body><h1>502 Bad Gateway</h1></body></html>"));
         app.sped.setHealth(503, "");
       },
       {}},
      {u"no_blocks"_s, [](TestApp& app) { app.sped.setBlocks(u"icms-ipi"_s, Json::array()); }, {}},
      {u"records"_s, {}, [](TestApp&, SpedView& view) { return previewSettled(view); }},
      {u"contribuicoes_valid"_s,
       {},
       [](TestApp&, SpedView& view) { return selectBlock(view, u"C"_s); },
       true,
       SpedModuleKind::Contribuicoes},
      {u"critiques_no_consolidation"_s,
       [](TestApp& app) {
         app.sped.setBlocks(u"icms-ipi"_s, critiqueBlocks());
         app.sped.setLatestConsolidation(u"icms-ipi"_s, std::nullopt);
         app.sped.setHealth(503, "");
       },
       [](TestApp&, SpedView& view) { return previewSettled(view); }},
      {u"block_e_guide"_s,
       [](TestApp& app) { app.sped.setBlocks(u"icms-ipi"_s, critiqueBlocks()); },
       [](TestApp&, SpedView& view) {
         // The guide in sight, below the records, once the page above it has its height.
         if (!selectBlock(view, u"E"_s) || !settledLayout(*view.window())) return false;
         // Scrolling comes after the layout has settled, because a page still growing above the
         // guide would push it out of sight again.
         view.scrollArea().ensureWidgetVisible(
             view.workspace().detail().findChild<QWidget*>(u"spedApuracaoGuide"_s), 0, 0);
         return true;
       }},
      {u"grid_overridden_busy"_s,
       {},
       [](TestApp& app, SpedView& view) {
         if (!previewSettled(view)) return false;
         SpedRecordsPreviewModel& records = previewOf(view)->model();
         // The first save is waited for to its end, then both models must finish loading, so the
         // override is in the grid before the second save starts.
         QCoro::waitFor(records.saveField(records.records().first(), u"NUM_DOC"_s, u"101"_s));
         if (!QTest::qWaitFor([&] { return !view.model().loading() && !records.loading(); }, 10000))
           return false;
         // The next save held: its cell busy while the first shows its override.
         app.sped.route("PUT", "/api/sped/modules/icms-ipi/fields",
                        SpedReply::held(FakeHttpService::json(200, Json::object())));
         // This save is not waited for: its reply is held, so the wait would not end before the
         // release. The hold is set after the first save, which therefore got its normal answer.
         records.saveField(records.records().at(1), u"VL_DOC"_s, u"250,00"_s);
         // The records in sight once the page above them has its height.
         if (!QTest::qWaitFor([&] { return !records.busyCells().isEmpty(); }, 5000) ||
             !settledLayout(*view.window()))
           return false;
         view.scrollArea().ensureWidgetVisible(previewOf(view), 0, 0);
         return true;
       }},
      {u"records_loading"_s,
       [](TestApp& app) {
         app.sped.route("GET", kRecords,
                        SpedReply::held(FakeHttpService::json(200, Json::object())));
       },
       [](TestApp& app, SpedView&) {
         // The page itself has loaded by now, so the arrival of the records request shows that the
         // section is waiting on its held reply.
         return app.sped.waitForRequest("GET", kRecords).has_value();
       }},
      {u"records_error"_s,
       [](TestApp& app) {
         app.sped.route("GET", kRecords,
                        FakeHttpService::text(500, "<b>Snapshot</b> indisponivel"));
       },
       [](TestApp&, SpedView& view) { return previewSettled(view); }},
      {u"records_empty"_s,
       [](TestApp& app) {
         app.sped.route("GET", kRecords, FakeHttpService::json(200, {{"records", Json::array()}}));
       },
       [](TestApp&, SpedView& view) { return previewSettled(view); }},
      {u"records_message"_s,
       {},
       [](TestApp&, SpedView& view) {
         if (!previewSettled(view)) return false;
         SpedRecordsPreviewModel& records = previewOf(view)->model();
         records.saveField(records.records().first(), u"NUM_DOC"_s, u"101"_s);
         // The save runs on its own while this loop waits for both signs of its end: a message in
         // the records section and a page that is no longer loading.
         return QTest::qWaitFor(
             [&] { return records.message().has_value() && !view.model().loading(); }, 10000);
       }},
  };
  // Twelve states times ten variants give 120 pictures, named like "sped_loading_light".
  for (const Variant& variant : variants())
    for (const SpedState& state : states) shootSped(gallery, state, variant);
}
