/*
 * Drives the SPED screen through its real widgets and models while a fake HTTP service answers. A
 * test sets routes or blocks, opens, refreshes or edits, then runs the event loop until the state
 * it expects appears. Routes have to be in place before the action that asks for them. A held
 * reply keeps its request in flight until releaseHolds, which is how the passing states are
 * caught. The last test runs inside the shell fixture instead, because it needs navigation to
 * replace one module's screen with another's.
 */
#include <gtest/gtest.h>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include "app/features/sped/model/sped_model.h"
#include "app/features/sped/model/sped_records_preview_model.h"
#include "app/features/sped/view/sped_consolidation_panel.h"
#include "app/features/sped/view/sped_module_header.h"
#include "app/features/sped/view/sped_records_preview_view.h"
#include "app/features/sped/view/sped_state_cards.h"
#include "app/features/sped/view/sped_view.h"
#include "app/features/sped/view/sped_workspace.h"
#include "app/widgets/inline_states.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/selection/delmora_selection.h"
#include "tests/gui/column_window.h"
#include "tests/gui/shell_fixture.h"

// The SPED screen drawn offscreen over the fake SPED service: which card stands where, the
// header's actions, the records section's boxes and messages, and the routing between the two
// modules.

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using Reply = FakeHttpService::Reply;

namespace {

constexpr char kIcmsBlocks[] = "/api/sped/modules/icms-ipi/blocks";
constexpr char kRecordsC[] = "/api/sped/modules/icms-ipi/blocks/0/records";

// Member order matters here. The view is built from app.context and branches, and members are
// destroyed in reverse, so window goes before either of them. The directory likewise comes after
// the app and the form it takes.
class SpedViewTest : public testing::Test {
 protected:
  SpedViewTest() {
    // Two entries are made but only the first is switched on; the second keeps its default flag.
    QList<BranchConfig> list(2);
    list[0].enabled = true;
    branches.replace(list);
  }

  // The view is created here and not in the constructor, so that a test can script the service
  // first. It returns without waiting for the load; a test that needs the finished state calls
  // settled() next.
  SpedView& open(SpedModuleKind kind = SpedModuleKind::IcmsIpi) {
    view = window.add(new SpedView(app.context, kind, branches));
    window.widget.resize(1400, 900);
    window.show();
    return *view;
  }

  // Gives false after ten seconds, so the result has to be asserted. It needs open() first, as
  // view is null until then. It follows the screen's model only: the records section has a loading
  // flag of its own and is waited for separately.
  bool settled() const {
    return QTest::qWaitFor([this] { return !view->model().loading(); }, 10000);
  }

  // Looked up afresh at each call and possibly null while no section stands, which is why the
  // first waits test the pointer before following it.
  SpedRecordsPreviewView* preview() const { return view->workspace().preview(); }

  TestApp app;
  SettingsForm form;
  BranchDirectory branches{app.context, form};
  ColumnWindow window;
  SpedView* view = nullptr;
};

}  // namespace

TEST_F(SpedViewTest, EachStateShowsItsOneCard) {
  // The request arrives but stays unanswered, so the loading card can be checked without racing
  // the reply. Once released, the answer is an empty list.
  app.sped.route("GET", kIcmsBlocks, Reply::held(FakeHttpService::json(200, Json::array())));
  open();
  ASSERT_TRUE(app.sped.waitForRequest("GET", kIcmsBlocks));
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->loadingCard().isVisible(); }, 5000));
  EXPECT_FALSE(view->emptyCard().isVisible());
  EXPECT_FALSE(view->workspace().isVisible());
  EXPECT_FALSE(view->errorCard().isVisible());
  EXPECT_FALSE(view->header().refreshButton().isEnabled());

  // No blocks: the empty card alone, and nothing to consolidate.
  app.sped.releaseHolds();
  ASSERT_TRUE(settled());
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->emptyCard().isVisible(); }, 5000));
  EXPECT_FALSE(view->loadingCard().isVisible());
  EXPECT_FALSE(view->panel().isVisible());
  EXPECT_FALSE(view->header().consolidateButton().isEnabled());
  // Export does not depend on this module having blocks, unlike consolidating.
  EXPECT_TRUE(view->header().exportButton().isEnabled());
  EXPECT_EQ(view->header().exportButton().toolTip(),
            u"Exporta ICMS/IPI e Contribuicoes em TXT para uma pasta escolhida."_s);

  // The service fails with a proxy's page: shown as typed above the empty card, no selector.
  const QString page = u"<html><body><h1>502 Bad Gateway</h1><p>nginx</p></body></html>"_s;
  // Only the company roots fail here, and that is enough to put up the error card, hide the
  // selector and disable the export.
  app.sped.route("GET", "/api/sped/company-roots", FakeHttpService::text(502, page.toUtf8()));
  view->header().refreshButton().click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->errorCard().isVisible(); }, 10000));
  EXPECT_TRUE(view->emptyCard().isVisible());
  EXPECT_EQ(view->errorCard().message(), page);
  auto* label = view->errorCard().findChild<QLabel*>(u"inlineErrorMessage"_s);
  ASSERT_NE(label, nullptr);
  // QLabel's default format guesses from the content and would render this page as markup; plain
  // text keeps the tags readable as characters.
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
  EXPECT_FALSE(view->header().rootSelector().isVisible());
  EXPECT_FALSE(view->header().exportButton().isEnabled());
  EXPECT_EQ(view->header().exportButton().toolTip(),
            u"Disponivel quando SPED ICMS/IPI e EFD Contribuicoes estiverem 100%."_s);

  // The retry reloads and the error card goes.
  app.sped.clearRoutes();
  // With the scripted routes gone the fake service answers from its own data again, which has
  // blocks and the root expected below.
  view->errorCard().retryButton().click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->workspace().isVisible(); }, 10000));
  EXPECT_FALSE(view->errorCard().isVisible());
  EXPECT_TRUE(view->header().rootSelector().isVisible());
  EXPECT_EQ(view->header().rootSelector().value(), u"12345678"_s);
}

// A reload hides the records section under the loading card without ending it: a save's page
// reload and message still land, and the same preview shows them.
TEST_F(SpedViewTest, TheRecordsSectionOutlivesTheScreensReload) {
  app.sped.setBlocks(
      u"icms-ipi"_s,
      Json::array(
          {{{"code", "0"}, {"name", "Abertura"}, {"records", FakeSpedService::sampleRecords(3)}}}));
  open();
  ASSERT_TRUE(settled());
  // The section may appear after the screen has settled, and then loads its records by itself, so
  // both are waited for.
  ASSERT_TRUE(QTest::qWaitFor([&] { return preview() && !preview()->model().loading(); }, 10000));
  // A QPointer turns null when its widget is deleted, so the comparison after the reload tells the
  // same section from a newly built one.
  QPointer<SpedRecordsPreviewView> section(preview());
  SpedRecordsPreviewModel& records = section->model();
  ASSERT_EQ(records.records().size(), 3);
  ASSERT_TRUE(QTest::qWaitFor([&] { return section->grids().size() == 1; }, 5000));

  // Holding the roots stops the screen's reload halfway, which keeps the loading card up while the
  // save is still pending.
  app.sped.route(
      "GET", "/api/sped/company-roots",
      Reply::held(FakeHttpService::json(200, Json::array({{{"cnpjRoot", "12345678"}}}))));
  // A QCoro task starts running when it is called, so the save is under way from here on. The task
  // is kept so that its end can be awaited after the holds are released.
  QCoro::Task<> save = records.saveField(records.records().first(), u"NUM_DOC"_s, u"<b>9</b>"_s);
  ASSERT_TRUE(app.sped.waitForHeld("GET", "/api/sped/company-roots"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->loadingCard().isVisible(); }, 5000));
  EXPECT_FALSE(view->workspace().isVisible());
  app.sped.releaseHolds();
  QCoro::waitFor(std::move(save));
  EXPECT_EQ(preview(), section.data());
  EXPECT_EQ(records.message(), u"Campo Numero do documento salvo."_s);
  ASSERT_TRUE(QTest::qWaitFor([&] { return section->messageBox().isVisible(); }, 5000));
  EXPECT_EQ(section->messageBox().message(), u"Campo Numero do documento salvo."_s);
  EXPECT_EQ(records.records().first().fieldByName(u"NUM_DOC"_s)->value, u"<b>9</b>"_s);
}

// A failed load leaves no block; once a load brings them back the selected block's records
// are asked for again and page 1 shows, not the page left from before the failure.
TEST_F(SpedViewTest, AfterAFailedLoadTheRecordsStartOverAtPageOne) {
  // 25 records fill three pages, as the pager text at the end confirms, so page 2 is a full page
  // away from the start.
  app.sped.setBlocks(u"icms-ipi"_s,
                     Json::array({{{"code", "0"},
                                   {"name", "Abertura"},
                                   {"records", FakeSpedService::sampleRecords(25)}}}));
  open();
  ASSERT_TRUE(settled());
  ASSERT_TRUE(QTest::qWaitFor([&] { return preview() && !preview()->model().loading(); }, 10000));
  QCoro::waitFor(preview()->model().loadPage(2));
  ASSERT_EQ(preview()->model().page(), 2);

  app.sped.route("GET", "/api/sped/company-roots", FakeHttpService::text(502, "fora do ar"));
  view->header().refreshButton().click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->errorCard().isVisible(); }, 10000));
  // Counted before the retry. Without it the wait below could pass at once on requests made before
  // the failure.
  const qsizetype asked = app.sped.requests("GET", kRecordsC).size();
  app.sped.clearRoutes();
  view->errorCard().retryButton().click();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        // The count is tested first, so the preview is looked into only after a new records
        // request has come in.
        return app.sped.requests("GET", kRecordsC).size() > asked && !preview()->model().loading();
      },
      10000));
  // The trailing "&" matters: "page=1" alone would also match page=10.
  EXPECT_TRUE(app.sped.requests("GET", kRecordsC).last().target.contains("page=1&"));
  EXPECT_EQ(preview()->model().page(), 1);
  ASSERT_FALSE(preview()->model().records().isEmpty());
  // The first record's number shows that the rows themselves, and not just the page counter, went
  // back to the start.
  EXPECT_EQ(preview()->model().records().first().fieldByName(u"NUM_DOC"_s)->value, u"1"_s);
  ASSERT_TRUE(QTest::qWaitFor([&] { return preview()->pagerText() == u"Pagina 1/3"_s; }, 5000));
}

TEST_F(SpedViewTest, TheRecordsSectionShowsOneOfItsBoxes) {
  app.sped.setBlocks(u"icms-ipi"_s, Json::array({{{"code", "0"}, {"name", "Abertura"}}}));
  // Only the records are held, not the blocks, so the screen settles while its section is still
  // loading.
  app.sped.route("GET", kRecordsC,
                 Reply::held(FakeHttpService::json(200, {{"records", Json::array()}})));
  open();
  ASSERT_TRUE(settled());
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return preview() && preview()->loadingLine().isVisible(); }, 10000));
  EXPECT_EQ(preview()->loadingLine().message(), u"Carregando registros do bloco..."_s);
  // The pager counts at least one page, even before a reply has come.
  EXPECT_EQ(preview()->pagerText(), u"Pagina 1/1"_s);
  app.sped.releaseHolds();
  ASSERT_TRUE(QTest::qWaitFor([&] { return preview()->emptyBox().isVisible(); }, 10000));
  EXPECT_FALSE(preview()->loadingLine().isVisible());
  EXPECT_EQ(preview()->emptyBox().message(), u"Nenhum registro retornado para este bloco."_s);

  // The new route replaces the released one, and asking for page 1 again moves the same section
  // from its empty box to its error box.
  app.sped.route("GET", kRecordsC, FakeHttpService::text(500, "<script>alert(1)</script>"));
  QCoro::waitFor(preview()->model().loadPage(1));
  ASSERT_TRUE(QTest::qWaitFor([&] { return preview()->errorBox().isVisible(); }, 5000));
  EXPECT_FALSE(preview()->emptyBox().isVisible());
  EXPECT_EQ(preview()->errorBox().message(), u"<script>alert(1)</script>"_s);
  auto* text = preview()->errorBox().findChild<QLabel*>(u"inlineStateMessage"_s);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->textFormat(), Qt::PlainText);
}

// The first module's block reply is held across the switch and released only after its model is
// gone. Its code "X" is a marker: were the late reply to reach the second screen, it would show
// among the codes compared at the end.
TEST_F(ShellTest, SwitchingModuleDropsTheFirstScreenAndItsLateReplies) {
  app.sped.route("GET", kIcmsBlocks,
                 Reply::held(FakeHttpService::json(200, Json::array({{{"code", "X"}}}))));
  openValidatedOn(MonitorView::SpedIcmsIpi, true);
  auto* icms = bodyAs<SpedView>();
  ASSERT_NE(icms, nullptr);
  EXPECT_EQ(icms->moduleKind(), SpedModuleKind::IcmsIpi);
  QPointer<SpedModel> first(&icms->model());
  ASSERT_TRUE(app.sped.waitForRequest("GET", kIcmsBlocks));

  state->navigation().selectView(MonitorView::SpedContribuicoes);
  SpedView* contribuicoes = nullptr;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        // The cast alone is not enough, since the first screen is a SpedView too; the module kind
        // tells the new one from the old.
        contribuicoes = dynamic_cast<SpedView*>(home->bodyHost().body());
        return contribuicoes && contribuicoes->moduleKind() == SpedModuleKind::Contribuicoes;
      },
      5000));
  // This has to come before releaseHolds. Released earlier, the reply could land while the first
  // model is still alive, and the late case would go untested.
  ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 5000));
  app.sped.releaseHolds();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !contribuicoes->model().loading(); }, 10000));
  QStringList codes;
  for (const SpedBlock& block : contribuicoes->model().blocks()) codes << block.code;
  EXPECT_EQ(codes, (QStringList{u"0"_s, u"A"_s, u"C"_s, u"M"_s}));
  EXPECT_FALSE(contribuicoes->model().error());
}
