#include <QApplication>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <functional>

#include "app/features/events/model/events_model.h"
#include "app/features/events/view/audit_log_timeline.h"
#include "app/features/events/view/communication_look.h"
#include "app/features/events/view/communication_overview.h"
#include "app/features/events/view/communication_timeline.h"
#include "app/features/events/view/events_page.h"
#include "app/features/events/view/events_view.h"
#include "app/state/tests/state_fixture.h"
#include "app/widgets/app_inputs.h"
#include "app/widgets/status_chip.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/selection/delmora_selection.h"
#include "gallery/src/theme/theme.h"
#include "gallery/src/theme/theme_scope.h"
#include "tests/gui/render_wait.h"

// The events screen drawn offscreen over the fake backend: what the map, the timeline and the
// audit rows show for each kind of communication and entry, the busy buttons, the branch choice
// and the map's breakpoint.

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using Reply = FakeHttpService::Reply;

namespace {

constexpr char kCommunications[] = "/api/monitor/communications";
constexpr char kAuditLogs[] = "/api/monitor/products/audit-logs";
constexpr char kReturnsCheckEvent[] = "/api/monitor/brivex/returns/check-now";

class EventsViewTest : public StateTest {
 protected:
  // The scenario's state settled, the screen shown in a light window of 1600 x 900.
  EventsView& show(bool waitForLoad = true) {
    app.monitor.loadScenario(u"events_80"_s);
    storeLogin(u"operador"_s, u"senha"_s);
    startSettled();
    window = std::make_unique<QWidget>();
    delmora::ThemeScope::install(*window,
                                 AppDelmoraTheme::forBrightness(delmora::Brightness::Light));
    view = new EventsView(
        app.context, state->branchDirectory(),
        [this](QString title, QString, std::optional<QString>, std::optional<QDateTime>) {
          started << title;
        },
        [this](QString title, QString) { finished << title; }, window.get());
    view->setGeometry(0, 0, 1600, 900);
    window->resize(1600, 900);
    window->show();
    if (waitForLoad) settle();
    return *view;
  }

  void settle() {
    ASSERT_TRUE(QTest::qWaitFor([this] { return !view->model().loading(); }, 10000));
    rendered();
  }

  // The coalesced render has run and is drawn.
  void rendered() const { ASSERT_TRUE(paintedAfter(*view)); }

  EventsPage& page() const { return view->page(); }
  QList<CommunicationTimelineRow*> timelineRows() const { return page().timeline()->rows(); }
  QList<AuditLogTimelineRow*> auditRows() const { return page().auditCard()->rows(); }

  // Answers GET communications (and audit logs) with these from now on, and reloads.
  void reloadWith(const Json& communications, const Json& audit = Json::array()) {
    app.monitor.route("GET", kCommunications, FakeHttpService::json(200, communications));
    app.monitor.route("GET", kAuditLogs, FakeHttpService::json(200, audit));
    QCoro::waitFor(view->model().loadEventsData());
    rendered();
  }

  QColor errorColor() const { return delmora::Theme::of(view).colors.error; }

  std::unique_ptr<QWidget> window;
  EventsView* view = nullptr;
  QStringList started, finished;
};

}  // namespace

TEST_F(EventsViewTest, ShowsTheFirstTwelveCommunicationsAndEveryAuditEntry) {
  show();
  const QList<CommunicationTimelineRow*> rows = timelineRows();
  ASSERT_EQ(rows.size(), 12);
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(rows[i]->communication(), view->model().communications()[i]);
  const CommunicationEvent& first = view->model().communications().first();
  EXPECT_TRUE(page().overview()->latestLine().startsWith(u"Ultima comunicacao: "_s + first.title));
  EXPECT_EQ(auditRows().size(), 5);
  EXPECT_FALSE(page().overview()->showsEmptyState());
  EXPECT_FALSE(page().auditCard()->showsEmptyState());
}

TEST_F(EventsViewTest, AZoneOrOffsetTimeIsShownInLocalTimeWhileTheMapCountsFromTheInstant) {
  show();
  app.clock.advanceSeconds(30 * 60);  // 14:37
  reloadWith(Json::array({{{"occurredAt", "2025-03-05T17:07:00Z"},
                           {"system", "Trelmo DB"},
                           {"direction", "Leitura"},
                           {"status", "success"},
                           {"title", "A"}},
                          {{"occurredAt", "2025-03-05T14:07:00-03:00"},
                           {"system", "Brivex API"},
                           {"direction", "Envio"},
                           {"status", "sent"},
                           {"title", "B"}}}),
             Json::array({{{"occurredAt", "2025-03-05T17:07:00Z"}},
                          {{"occurredAt", "2025-03-05T14:07:00-03:00"}},
                          {{"id", 3}}}));
  const QList<CommunicationTimelineRow*> rows = timelineRows();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0]->metaLine(), u"Leitura - Trelmo DB - 05/03/2025 14:07"_s);
  EXPECT_EQ(rows[1]->metaLine(), u"Envio - Brivex API - 05/03/2025 14:07"_s);
  EXPECT_EQ(page().overview()->latestLine(), u"Ultima comunicacao: A - 30 min atras"_s);
  EXPECT_EQ(page().overview()->nodes()[1]->detail(), u"30 min atras - OK"_s);
  EXPECT_EQ(page().overview()->nodes()[3]->detail(), u"30 min atras - Enviado"_s);
  const QList<AuditLogTimelineRow*> audit = auditRows();
  ASSERT_EQ(audit.size(), 3);
  EXPECT_EQ(audit[0]->timeText(), u"05/03/2025 14:07"_s);
  EXPECT_EQ(audit[1]->timeText(), u"05/03/2025 14:07"_s);
  // No time at all: the start of the epoch, in local time.
  EXPECT_EQ(audit[2]->timeText(), u"31/12/1969 21:00"_s);
}

TEST_F(EventsViewTest, EachStatusHasItsChipAndItsDetailWhereItBelongs) {
  show();
  struct Case {
    const char* status;
    QString chip;
    std::function<QColor(const QWidget*)> color;
    std::optional<QString> box;  // none: the detail as plain text
  };
  const auto fixed = [](QColor c) { return [c](const QWidget*) { return c; }; };
  const Case cases[] = {
      {"success", u"OK"_s, fixed(QColor(0x38, 0x8E, 0x3C)), std::nullopt},
      {"sent", u"Enviado"_s, fixed(QColor(0x38, 0x8E, 0x3C)), u"Detalhes da falha"_s},
      {"attention", u"Atenção"_s, [](const QWidget* w) { return paletteAt(w).warning; },
       u"Detalhes da atenção"_s},
      {"processing", u"Processando"_s, fixed(QColor(0x0F, 0x7C, 0x66)),
       u"Detalhes do processamento"_s},
      {"Pending", u"Pendente"_s, fixed(QColor(0x0F, 0x7C, 0x66)), u"Detalhes do processamento"_s},
      {"FAILED", u"Falha"_s, [](const QWidget* w) { return delmora::Theme::of(w).colors.error; },
       u"Detalhes da falha"_s},
      {"Reprocessar", u"Reprocessar"_s, [](const QWidget* w) { return paletteAt(w).textMuted; },
       u"Detalhes da falha"_s},
      {"", u"-"_s, [](const QWidget* w) { return paletteAt(w).textMuted; }, u"Detalhes da falha"_s},
  };
  Json events = Json::array();
  for (const Case& c : cases)
    events.push_back({{"status", c.status}, {"title", c.status}, {"detail", "o que houve"}});
  reloadWith(events);
  const QList<CommunicationTimelineRow*> rows = timelineRows();
  ASSERT_EQ(rows.size(), std::size(cases));
  for (int i = 0; i < int(std::size(cases)); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.status);
    StatusChip* chip = rows[i]->chip();
    EXPECT_EQ(chip->findChild<QLabel*>()->text(), c.chip);
    EXPECT_EQ(chip->color(), c.color(rows[i]));
    const auto* box = rows[i]->findChild<CommunicationDetailBox*>();
    EXPECT_EQ(box ? std::optional<QString>(box->heading()) : std::nullopt, c.box);
    if (box) {
      EXPECT_EQ(box->detail(), u"o que houve"_s);
    } else {
      const auto* text = rows[i]->findChild<QLabel*>(u"communicationDetailText"_s);
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(text->text(), u"o que houve"_s);
    }
  }
}

TEST_F(EventsViewTest, AMapNodeIsNeutralWithoutACommunicationAndInItsStatusColourWithOne) {
  show();
  reloadWith(Json::array({{{"system", "Brivex API"},
                           {"title", "Envio"},
                           {"durationMs", 840},
                           {"direction", "Monitor -> Brivex"}},
                          {{"system", "Trelmo DB"}, {"status", "FAILED"}},
                          {{"system", "Trelmo DB"}, {"status", "success"}}}));
  const CommunicationOverview& map = *page().overview();
  EXPECT_EQ(map.routeLine(), u"Monitor -> Brivex - Brivex API - 840 ms"_s);
  const QList<CommunicationNode*>& nodes = map.nodes();
  ASSERT_EQ(nodes.size(), 4);
  EXPECT_EQ(nodes[0]->detail(), u"Tela e servico local"_s);
  EXPECT_TRUE(nodes[1]->detail().endsWith(u" - Falha"_s)) << nodes[1]->detail().toStdString();
  EXPECT_EQ(nodes[1]->color(), errorColor());
  // The history database said nothing: neutral.
  EXPECT_EQ(nodes[2]->status(), std::nullopt);
  EXPECT_EQ(nodes[2]->detail(), u"sem comunicacao"_s);
  EXPECT_EQ(nodes[2]->look().fill, paletteAt(nodes[2]).inputFill);
  EXPECT_EQ(nodes[2]->look().border, paletteAt(nodes[2]).border);
  EXPECT_EQ(nodes[2]->color(), paletteAt(nodes[2]).textMuted);
  // Brivex's event has no status: an empty one still tints, in the neutral colour.
  EXPECT_EQ(nodes[3]->status(), QString());
  EXPECT_NE(nodes[3]->look().fill, paletteAt(nodes[3]).inputFill);
  EXPECT_TRUE(nodes[3]->detail().endsWith(u" d atras - -"_s)) << nodes[3]->detail().toStdString();
}

TEST_F(EventsViewTest, ARowShowsItsBranchOnlyWhenItNamesOne) {
  show();
  reloadWith(Json::array({{{"title", "sem filial"}},
                          {{"title", "so o id"}, {"branchId", "7"}},
                          {{"title", "com nome"}, {"branchId", "7"}, {"branchName", "Norte"}}}));
  const QList<CommunicationTimelineRow*> rows = timelineRows();
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0]->branchLine(), std::nullopt);
  EXPECT_EQ(rows[1]->branchLine(), u"Filial 7"_s);
  EXPECT_EQ(rows[2]->branchLine(), u"Norte"_s);
}

TEST_F(EventsViewTest, TheMapStandsInOneRowFrom760Wide) {
  show();
  CommunicationOverview* map = page().overview();
  const auto layOut = [&](int width) {
    map->setFixedWidth(width);
    map->layout()->activate();
    QApplication::processEvents();
  };
  layOut(1000);
  QWidget* place = map->nodes()[0]->parentWidget();
  const int margins = 1000 - place->width();
  for (const auto& [width, row] : {std::pair{759, false}, std::pair{760, true}}) {
    layOut(width + margins);
    ASSERT_EQ(place->width(), width);
    EXPECT_EQ(map->isRow(), row) << width;
    const QList<CommunicationNode*>& nodes = map->nodes();
    for (int i = 1; i < nodes.size(); ++i) EXPECT_EQ(nodes[i]->y() == nodes[0]->y(), row) << width;
  }
}

TEST_F(EventsViewTest, EachButtonIsBusyOnlyDuringItsOwnWork) {
  show();
  const auto hold = [this](const QByteArray& method, const char* path) {
    app.monitor.route(method, path, Reply::held(FakeHttpService::json(200, Json::array())));
  };
  hold("GET", kCommunications);
  hold("GET", kAuditLogs);
  hold("DELETE", kCommunications);
  hold("POST", kReturnsCheckEvent);
  AuditLogToolbar& bar = *page().toolbar();
  struct Step {
    delmora::DButton* button;
    QString busyLabel;
  };
  const Step steps[] = {{bar.reloadButton(), u"Atualizando"_s},
                        {bar.checkButton(), u"Buscando"_s},
                        {bar.clearButton(), u"Limpando"_s}};
  for (const Step& step : steps) {
    step.button->click();
    rendered();
    for (const Step& other : steps) {
      // Once pressed, each stays busy until its held request is answered.
      const bool busy = &other <= &step;
      EXPECT_EQ(other.button->loading(), busy) << other.busyLabel.toStdString();
      if (busy) {
        EXPECT_EQ(other.button->label(), other.busyLabel);
      }
    }
  }
  EXPECT_EQ(started, QStringList{u"Buscando respostas"_s});
  // Cleared at once: no confirmation was asked.
  EXPECT_TRUE(app.ui.dialogTitles.isEmpty());
  // The held ones answered; the reloads that follow them get the backend's own answers.
  app.monitor.clearRoutes();
  app.monitor.releaseHolds();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        rendered();
        return !bar.reloadButton()->loading() && !bar.checkButton()->loading() &&
               !bar.clearButton()->loading();
      },
      10000));
  EXPECT_EQ(bar.reloadButton()->label(), u"Atualizar"_s);
  EXPECT_EQ(bar.checkButton()->label(), u"Buscar respostas"_s);
  EXPECT_EQ(bar.clearButton()->label(), u"Limpar eventos"_s);
}

TEST_F(EventsViewTest, TheDropdownListsEveryBranchAndShowsAllForOneThatLeftTheList) {
  show();
  delmora::DDropdown* dropdown = page().toolbar()->branchDropdown()->dropdown();
  QStringList labels;
  for (const delmora::DDropdownItem& item : dropdown->items())
    labels << item.value + u'=' + item.label;
  EXPECT_EQ(labels,
            (QStringList{u"all=Todas as empresas"_s, u"1=Delmora Centro"_s, u"2=Delmora Norte"_s}));
  EXPECT_EQ(dropdown->value(), u"all"_s);

  emit dropdown->changed(u"2"_s);
  settle();
  EXPECT_EQ(dropdown->value(), u"2"_s);
  EXPECT_EQ(app.monitor.requests("GET", kAuditLogs).last().target,
            "/api/monitor/products/audit-logs?pageSize=100&branchId=2");

  // Branch 2 leaves the list: still chosen, so still filtering, but shown as every branch.
  Json branches = Json::array();
  branches.push_back(app.monitor.readScenario(u"events_80"_s)["branches"][0]);
  app.monitor.setBranches(branches);
  QCoro::waitFor(state->refreshBranchesFromTrelmo());
  ASSERT_EQ(state->branchDirectory().branches().size(), 1);
  rendered();
  EXPECT_EQ(dropdown->value(), u"all"_s);
  EXPECT_EQ(dropdown->items().size(), 2);
  QCoro::waitFor(view->model().loadEventsData());
  EXPECT_EQ(app.monitor.requests("GET", kCommunications).last().target,
            "/api/monitor/communications?limit=80&branchId=2");
}

TEST_F(EventsViewTest, TheAuditCardShowsProgressThenItsRowsOrItsEmptyState) {
  app.monitor.route("GET", kAuditLogs, Reply::held(FakeHttpService::json(200, Json::array())));
  show(false);
  ASSERT_TRUE(app.monitor.waitForRequest("GET", kAuditLogs));
  rendered();
  EXPECT_TRUE(page().auditCard()->showsProgress());
  EXPECT_FALSE(page().auditCard()->showsEmptyState());
  app.monitor.releaseHolds();
  settle();
  EXPECT_FALSE(page().auditCard()->showsProgress());
  EXPECT_TRUE(page().auditCard()->showsEmptyState());

  Json hundred = Json::array();
  for (int i = 0; i < 100; ++i) hundred.push_back({{"id", i}, {"oldValue", ""}, {"newValue", i}});
  reloadWith(Json::array(), hundred);
  const QList<AuditLogTimelineRow*> rows = auditRows();
  ASSERT_EQ(rows.size(), 100);
  EXPECT_EQ(rows[7]->pillTexts(), (QStringList{u"Antes: -"_s, u"Depois: 7"_s}));
  EXPECT_FALSE(page().auditCard()->showsEmptyState());
}

TEST_F(EventsViewTest, AnAuditRowNamesTheBranchProductAndRewordedDetails) {
  show();
  const QList<AuditLogTimelineRow*> rows = auditRows();
  ASSERT_GE(rows.size(), 5);
  EXPECT_EQ(rows[0]->titleText(), u"Retorno tratado no Trelmo"_s);
  EXPECT_EQ(rows[0]->timeText(), u"05/03/2025 14:01"_s);
  EXPECT_EQ(rows[0]->branchText(), u"Matriz Centro - CNPJ 12.345.678/0001-95"_s);
  EXPECT_EQ(rows[0]->productText(), u"1002 - Macarrao espaguete 500 g"_s);
  EXPECT_EQ(rows[0]->codesText(), u"EAN 7891000100002 - NCM 19021900 - Barras 7891000100002"_s);
  EXPECT_EQ(rows[0]->detailsText(),
            u"Saida Atacado Contribuinte - aliquota ICMS: 18\n"
            u"  Venda a Varejo Contribuinte no Regime Normal: 060\n"
            u"Venda para cliente Simples Nacional no Regime do Simples Nacional:102\n"
            u"Observacao livre do retorno"_s);
  EXPECT_EQ(rows[1]->codesText(), u"EAN 7891000100009 - NCM 15079011 - Barras "_s);
  EXPECT_EQ(rows[1]->pillTexts().first(), u"Antes: -"_s);
  EXPECT_EQ(rows[1]->detailsText(), std::nullopt);
  // No branch name: its id.
  EXPECT_EQ(rows[2]->branchText(), u"1 - CNPJ 12.345.678/0001-95"_s);
  EXPECT_EQ(rows[3]->titleText(), u"Alteracao registrada"_s);
  EXPECT_EQ(rows[4]->titleText(), u"Alteracao registrada"_s);
}

TEST_F(EventsViewTest, ARenderKeepsTheRowsAndTheScrollPositionUntilAListIsReplaced) {
  show();
  QScrollBar* bar = page().scrollArea()->verticalScrollBar();
  ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 400; }, 5000)) << bar->maximum();
  bar->setValue(400);
  const QList<CommunicationTimelineRow*> before = timelineRows();
  app.monitor.route("DELETE", kCommunications, Reply::held(FakeHttpService::text(500, "")));
  auto clearing = view->model().clearCommunications();
  rendered();
  EXPECT_TRUE(page().toolbar()->clearButton()->loading());
  EXPECT_EQ(timelineRows(), before);
  EXPECT_EQ(bar->value(), 400);
  app.monitor.releaseHolds();
  QCoro::waitFor(std::move(clearing));
  rendered();
  EXPECT_EQ(timelineRows(), before);
  EXPECT_EQ(bar->value(), 400);
}

TEST(CommunicationIcon, NamesTheOutsideServiceFirstThenTheHistoryThenTheErp) {
  const std::pair<QString, QStringView> cases[] = {
      {u"Brivex API"_s, u"cloud_sync_outlined"},
      {u"Trelmo via Brivex"_s, u"cloud_sync_outlined"},
      {u"Pelmonte DB"_s, u"dataset_outlined"},
      {u"Trelmo Pelmonte"_s, u"dataset_outlined"},
      {u"Trelmo DB"_s, u"storage_outlined"},
      {u"trelmo db"_s, u"hub_outlined"},
      {u"BRIVEX"_s, u"hub_outlined"},
      {QString(), u"hub_outlined"},
  };
  for (const auto& [system, icon] : cases)
    EXPECT_EQ(communicationIcon(system), icon) << system.toStdString();
}

TEST_F(EventsViewTest, ListsArrivingAfterTheScreenIsShownAreLaidOutInFull) {
  app.monitor.route("GET", kCommunications, Reply::held(FakeHttpService::json(200, Json::array())));
  show(false);
  ASSERT_TRUE(app.monitor.waitForRequest("GET", kCommunications));
  rendered();
  app.monitor.clearRoutes();
  app.monitor.releaseHolds();
  settle();
  reloadWith(app.monitor.readScenario(u"events_80"_s)["communications"],
             app.monitor.readScenario(u"events_80"_s)["auditLogs"]);
  ASSERT_TRUE(settledPaint(*view));
  const auto inside = [](const QWidget* child, const QWidget* box) {
    const QRect at(child->mapTo(box, QPoint()), child->size());
    return box->rect().contains(at);
  };
  CommunicationOverview* map = page().overview();
  for (const CommunicationNode* node : map->nodes()) {
    EXPECT_TRUE(node->isVisible());
    EXPECT_GE(node->height(), 88);
    EXPECT_TRUE(inside(node, map)) << node->mapTo(map, QPoint()).y() << " " << map->height();
  }
  for (CommunicationTimelineRow* row : timelineRows()) {
    EXPECT_TRUE(row->isVisible());
    EXPECT_GE(row->height(), row->heightForWidth(row->width())) << row->height();
  }
  for (AuditLogTimelineRow* row : auditRows()) {
    EXPECT_TRUE(row->isVisible());
    EXPECT_GE(row->height(), row->heightForWidth(row->width())) << row->height();
  }
}

// The page answers Home and End, alone or with Ctrl, from a control that does not use them (a
// button of the toolbar), by going to its top or its bottom.
TEST_F(EventsViewTest, HomeAndEndTakeThePageToItsEnds) {
  show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QScrollBar& scroll = *page().scrollArea()->verticalScrollBar();
  ASSERT_TRUE(QTest::qWaitFor([&] { return scroll.maximum() > 200; }, 5000));
  QWidget* reload = page().toolbar()->reloadButton();
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int from;
    std::function<int()> expected;
  } cases[] = {
      {Qt::Key_End, Qt::NoModifier, 0, [&] { return scroll.maximum(); }},
      {Qt::Key_Home, Qt::NoModifier, 100, [&] { return scroll.minimum(); }},
      {Qt::Key_End, Qt::ControlModifier, 0, [&] { return scroll.maximum(); }},
      {Qt::Key_Home, Qt::ControlModifier, 100, [&] { return scroll.minimum(); }},
      {Qt::Key_End, Qt::ShiftModifier, 100, [] { return 100; }},
  };
  for (const auto& c : cases) {
    reload->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), reload);
    scroll.setValue(c.from);
    QTest::keyClick(reload, c.key, c.modifiers);
    EXPECT_EQ(scroll.value(), c.expected()) << c.key << " " << c.modifiers;
  }
}
