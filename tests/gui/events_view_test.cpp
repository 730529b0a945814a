/*
 * Builds the real events screen over a fake monitor and reads back what its widgets, list models
 * and accessibility tree hold; one test checks the icon choice alone and another renders a page
 * from hand-built input. Tests on the fixture begin with show(), and those that must catch the
 * first load in flight route held replies before it and pass false. New backend data goes in
 * through reloadWith(). The widgets follow the model through a coalesced render, so a wait for a
 * paint has to stand between a change and the checks on it.
 */
#include <QAccessible>
#include <QApplication>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <functional>
#include <span>

#include "app/features/events/model/audit_log_rows.h"
#include "app/features/events/model/communication_rows.h"
#include "app/features/events/model/events_model.h"
#include "app/features/events/view/audit_log_timeline.h"
#include "app/features/events/view/communication_icons.h"
#include "app/features/events/view/communication_overview.h"
#include "app/features/events/view/communication_timeline.h"
#include "app/features/events/view/events_page.h"
#include "app/features/events/view/events_view.h"
#include "app/state/tests/state_fixture.h"
#include "app/widgets/app_inputs.h"
#include "app/widgets/lists/page_list.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/selection/delmora_selection.h"
#include "gallery/src/theme/theme.h"
#include "gallery/src/theme/theme_scope.h"
#include "tests/gui/column_window.h"
#include "tests/gui/render_wait.h"

// The events screen drawn offscreen over the fake backend: what the map, the timeline and the
// audit rows show for each kind of communication and entry, the busy buttons, the branch choice
// and the map's breakpoint.

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using Reply = FakeHttpService::Reply;

namespace {

// Paths without a query: routes and request lookups match on these, and the query is read from a
// recorded request's target where the branch filter matters.
constexpr char kCommunications[] = "/api/monitor/communications";
constexpr char kAuditLogs[] = "/api/monitor/products/audit-logs";
constexpr char kReturnsCheckEvent[] = "/api/monitor/brivex/returns/check-now";

class EventsViewTest : public StateTest {
 protected:
  // The scenario's state settled, the screen shown in a light window of 1600 x 900.
  EventsView& show(bool waitForLoad = true) {
    app.monitor.loadScenario(u"events_80"_s);
    // The login has to be stored before the state starts and settles with it.
    storeLogin(u"operador"_s, u"senha"_s);
    startSettled();
    window = std::make_unique<QWidget>();
    // Installed before the view is created as the window's child, so the view is built under the
    // light theme.
    delmora::ThemeScope::install(*window,
                                 AppDelmoraTheme::forBrightness(delmora::Brightness::Light));
    // The two callbacks keep only the titles, in started and finished; message, key and start time
    // are dropped.
    view = new EventsView(
        app.context, state->branchDirectory(),
        [this](QString title, QString, std::optional<QString>, std::optional<QDateTime>) {
          started << title;
        },
        [this](QString title, QString) { finished << title; }, window.get());
    // The window has no layout, so the view's size is set by hand to match it.
    view->setGeometry(0, 0, 1600, 900);
    window->resize(1600, 900);
    window->show();
    // With a held first load this wait would run into its timeout, so such tests pass false and
    // call settle() after releasing the reply.
    if (waitForLoad) settle();
    return *view;
  }

  void settle() {
    // The model finishes loading first and the paint is awaited after it; the other way round, the
    // paint could still show the old lists. A failed ASSERT leaves only this helper, and the
    // calling test goes on.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !view->model().loading(); }, 10000));
    rendered();
  }

  // The coalesced render has run and is drawn.
  void rendered() const { ASSERT_TRUE(paintedAfter(*view)); }

  EventsPage& page() const { return view->page(); }
  const CommunicationRows& timelineRows() const { return page().timeline()->rows(); }
  const AuditLogRows& auditRows() const { return page().auditCard()->rows(); }
  // One text a row shows, as its list's model gives it; none where the row has not that text.
  static std::optional<QString> shown(const QAbstractItemModel& rows, int row, int role) {
    // An invalid variant becomes nullopt, which keeps a text the row does not have apart from one
    // that is empty. text() below folds both into an empty string.
    const QVariant text = rows.index(row, 0).data(role);
    return text.isValid() ? std::optional(text.toString()) : std::nullopt;
  }
  static QString text(const QAbstractItemModel& rows, int row, int role) {
    return shown(rows, row, role).value_or(QString());
  }
  // The value before comes first and the value after second, which the expected lists rely on.
  static QStringList pillTexts(const AuditLogRows& rows, int row) {
    return {text(rows, row, AuditLogRows::BeforeRole), text(rows, row, AuditLogRows::AfterRole)};
  }

  // Answers GET communications (and audit logs) with these from now on, and reloads.
  void reloadWith(const Json& communications, const Json& audit = Json::array()) {
    // Both routes are replaced on each call, so leaving out the audit argument empties the audit
    // log.
    app.monitor.route("GET", kCommunications, FakeHttpService::json(200, communications));
    app.monitor.route("GET", kAuditLogs, FakeHttpService::json(200, audit));
    // Returns once the model has its data; the widgets still show the previous lists until the
    // render awaited next.
    QCoro::waitFor(view->model().loadEventsData());
    rendered();
  }

  // Reads the theme at the view, so it can be called only after show().
  QColor errorColor() const { return delmora::Theme::of(view).colors.error; }

  // Owns the view, which is its child. As a member of the derived fixture it is destroyed before
  // the base's app and state, which the view was built from.
  std::unique_ptr<QWidget> window;
  EventsView* view = nullptr;
  QStringList started, finished;
};

}  // namespace

TEST_F(EventsViewTest, ShowsTheFirstTwelveCommunicationsAndEveryAuditEntry) {
  show();
  const CommunicationRows& rows = timelineRows();
  ASSERT_EQ(rows.rowCount(), 12);
  // Compares whole events by position, so the rows must be the model's first twelve in the model's
  // own order.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(rows.event(i), view->model().communications()[i]);
  const CommunicationEvent& first = view->model().communications().first();
  EXPECT_TRUE(page().overview()->latestLine().startsWith(u"Ultima comunicacao: "_s + first.title));
  // The audit log has no such cut: the scenario's five entries are all there.
  EXPECT_EQ(auditRows().rowCount(), 5);
  EXPECT_FALSE(page().overview()->showsEmptyState());
  EXPECT_FALSE(page().auditCard()->showsEmptyState());
}

TEST_F(EventsViewTest, AZoneOrOffsetTimeIsShownInLocalTimeWhileTheMapCountsFromTheInstant) {
  show();
  app.clock.advanceSeconds(30 * 60);  // 14:37
  // Both times are the same instant: 17:07 in UTC is 14:07 at three hours behind. With the clock
  // at 14:37, each is 30 minutes old. The third audit entry has no time.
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
  const CommunicationRows& rows = timelineRows();
  ASSERT_EQ(rows.rowCount(), 2);
  EXPECT_EQ(text(rows, 0, CommunicationRows::MetaRole),
            u"Leitura - Trelmo DB - 05/03/2025 14:07"_s);
  EXPECT_EQ(text(rows, 1, CommunicationRows::MetaRole), u"Envio - Brivex API - 05/03/2025 14:07"_s);
  // Of two communications at the same instant, the first in the reply is named as the latest.
  EXPECT_EQ(page().overview()->latestLine(), u"Ultima comunicacao: A - 30 min atras"_s);
  // Node 1 stands for the ERP database and node 3 for Brivex, each ending in its own event's
  // status label.
  EXPECT_EQ(page().overview()->nodes()[1]->detail(), u"30 min atras - OK"_s);
  EXPECT_EQ(page().overview()->nodes()[3]->detail(), u"30 min atras - Enviado"_s);
  const AuditLogRows& audit = auditRows();
  ASSERT_EQ(audit.rowCount(), 3);
  // The expected texts hold in a local zone three hours behind UTC, which is also why the epoch's
  // midnight reads 21:00 of the day before.
  EXPECT_EQ(text(audit, 0, AuditLogRows::TimeRole), u"05/03/2025 14:07"_s);
  EXPECT_EQ(text(audit, 1, AuditLogRows::TimeRole), u"05/03/2025 14:07"_s);
  // No time at all: the start of the epoch, in local time.
  EXPECT_EQ(text(audit, 2, AuditLogRows::TimeRole), u"31/12/1969 21:00"_s);
}

TEST_F(EventsViewTest, EachStatusHasItsChipAndItsDetailWhereItBelongs) {
  show();
  struct Case {
    const char* status;
    QString chip;
    // A function of the widget, because some colours come from the palette or theme in force at
    // that widget; fixed() wraps the constant ones in the same shape.
    std::function<QColor(const QWidget*)> color;
    std::optional<QString> box;  // none: the detail as plain text
  };
  const auto fixed = [](QColor c) { return [c](const QWidget*) { return c; }; };
  // Among these, only success leaves the detail plain. Attention, processing and pending have
  // headings of their own, and the rest, sent and the empty status included, take the failure
  // heading. Letter case does not matter for Pending and FAILED, an unknown status is its own
  // label, and an empty one shows a dash.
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
  const CommunicationRows& rows = timelineRows();
  const PageList& list = page().timeline()->list();
  // Fatal, since the loop below indexes the rows by the cases' positions.
  ASSERT_EQ(rows.rowCount(), std::size(cases));
  for (int i = 0; i < int(std::size(cases)); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.status);
    EXPECT_EQ(text(rows, i, CommunicationRows::StatusLabelRole), c.chip);
    // The expected colour is resolved at the list, so theme colours are looked up in the place
    // where the row is drawn.
    EXPECT_EQ(page().timeline()->statusColor(i), c.color(&list));
    // In its box under the box's heading, or plain.
    EXPECT_EQ(shown(rows, i, CommunicationRows::DetailHeadingRole), c.box);
    EXPECT_EQ(text(rows, i, CommunicationRows::DetailRole), u"o que houve"_s);
  }
}

TEST_F(EventsViewTest, AMapNodeIsNeutralWithoutACommunicationAndInItsStatusColourWithOne) {
  show();
  // The ERP database has two events, failure first and success second. The node takes the first,
  // so it must read as a failure.
  reloadWith(Json::array({{{"system", "Brivex API"},
                           {"title", "Envio"},
                           {"durationMs", 840},
                           {"direction", "Monitor -> Brivex"}},
                          {{"system", "Trelmo DB"}, {"status", "FAILED"}},
                          {{"system", "Trelmo DB"}, {"status", "success"}}}));
  const CommunicationOverview& map = *page().overview();
  // The route line joins the first event's direction, system and duration, leaving out its title.
  EXPECT_EQ(map.routeLine(), u"Monitor -> Brivex - Brivex API - 840 ms"_s);
  const QList<CommunicationNode*>& nodes = map.nodes();
  ASSERT_EQ(nodes.size(), 4);
  EXPECT_EQ(nodes[0]->detail(), u"Tela e servico local"_s);
  // The event has no time, so only the end of the text, the status label, is compared.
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
  // Only the tint is checked, as different from the neutral fill that node 2 has.
  EXPECT_NE(nodes[3]->look().fill, paletteAt(nodes[3]).inputFill);
  // The number of days is left open; the unit and the dash for the empty status are fixed.
  EXPECT_TRUE(nodes[3]->detail().endsWith(u" d atras - -"_s)) << nodes[3]->detail().toStdString();
}

TEST_F(EventsViewTest, ARowShowsItsBranchOnlyWhenItNamesOne) {
  show();
  reloadWith(Json::array({{{"title", "sem filial"}},
                          {{"title", "so o id"}, {"branchId", "7"}},
                          {{"title", "com nome"}, {"branchId", "7"}, {"branchName", "Norte"}}}));
  const CommunicationRows& rows = timelineRows();
  ASSERT_EQ(rows.rowCount(), 3);
  // Read with shown(), so a role answering with an empty string instead of nothing would fail.
  EXPECT_EQ(shown(rows, 0, CommunicationRows::BranchRole), std::nullopt);
  EXPECT_EQ(shown(rows, 1, CommunicationRows::BranchRole), u"Filial 7"_s);
  // This event has both an id and a name, and the name wins; the id is used only in the row above,
  // which has no name.
  EXPECT_EQ(shown(rows, 2, CommunicationRows::BranchRole), u"Norte"_s);
}

TEST_F(EventsViewTest, TheMapStandsInOneRowFrom760Wide) {
  show();
  CommunicationOverview* map = page().overview();
  // Activating the layout and processing events lets the map react to its new width before
  // anything is measured.
  const auto layOut = [&](int width) {
    map->setFixedWidth(width);
    map->layout()->activate();
    QApplication::processEvents();
  };
  layOut(1000);
  QWidget* place = map->nodes()[0]->parentWidget();
  // The breakpoint applies to the width of the nodes' parent, not of the map, so the difference is
  // measured once and added back. With margins of 40, for example, a place of 759 would need a map
  // of 799.
  const int margins = 1000 - place->width();
  for (const auto& [width, row] : {std::pair{759, false}, std::pair{760, true}}) {
    layOut(width + margins);
    // Confirms that the margins did not change with the width, without which the test would not be
    // standing on the breakpoint.
    ASSERT_EQ(place->width(), width);
    EXPECT_EQ(map->isRow(), row) << width;
    const QList<CommunicationNode*>& nodes = map->nodes();
    // In the column form no later node may share the first one's top, so a grid of two by two
    // would fail as well.
    for (int i = 1; i < nodes.size(); ++i) EXPECT_EQ(nodes[i]->y() == nodes[0]->y(), row) << width;
  }
}

TEST_F(EventsViewTest, EachButtonIsBusyOnlyDuringItsOwnWork) {
  show();
  // Used after show(), so the first load is answered as usual and only the presses below are held.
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
  // The order here is the order of the presses: the loop compares addresses within this array to
  // tell which buttons are already busy. At the second step, the first two are busy and the third
  // is not.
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
      // The idle labels are checked once, at the end, after the work is over.
      if (busy) {
        EXPECT_EQ(other.button->label(), other.busyLabel);
      }
    }
  }
  // Of the three presses, only the returns check reports a start to the window's activity.
  EXPECT_EQ(started, QStringList{u"Buscando respostas"_s});
  // Cleared at once: no confirmation was asked.
  EXPECT_TRUE(app.ui.dialogTitles.isEmpty());
  // The held ones answered; the reloads that follow them get the backend's own answers.
  app.monitor.clearRoutes();
  // Releasing comes after clearing the routes. In the other order, a reload started by a released
  // answer could meet a held route again, with nothing left to release it.
  app.monitor.releaseHolds();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        // The buttons change only when the page renders, so each poll waits for a paint before
        // reading them.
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
  // Value and label are joined, so one list comparison checks both and their order.
  for (const delmora::DDropdownItem& item : dropdown->items())
    labels << item.value + u'=' + item.label;
  EXPECT_EQ(labels,
            (QStringList{u"all=Todas as empresas"_s, u"1=Delmora Centro"_s, u"2=Delmora Norte"_s}));
  EXPECT_EQ(dropdown->value(), u"all"_s);

  // The dropdown's signal is emitted directly, standing in for a choice made by the user, and the
  // value is read only after the reload and render.
  emit dropdown->changed(u"2"_s);
  settle();
  EXPECT_EQ(dropdown->value(), u"2"_s);
  EXPECT_EQ(app.monitor.requests("GET", kAuditLogs).last().target,
            "/api/monitor/products/audit-logs?pageSize=100&branchId=2");

  // Branch 2 leaves the list: still chosen, so still filtering, but shown as every branch.
  Json branches = Json::array();
  // Keeps the scenario's first branch alone, so the chosen branch 2 is the one that goes.
  branches.push_back(app.monitor.readScenario(u"events_80"_s)["branches"][0]);
  app.monitor.setBranches(branches);
  QCoro::waitFor(state->refreshBranchesFromTrelmo());
  ASSERT_EQ(state->branchDirectory().branches().size(), 1);
  rendered();
  EXPECT_EQ(dropdown->value(), u"all"_s);
  // What is left is the entry for every branch and branch 1.
  EXPECT_EQ(dropdown->items().size(), 2);
  // The dropdown alone cannot tell whether the filter survived; the query of a fresh request can.
  QCoro::waitFor(view->model().loadEventsData());
  EXPECT_EQ(app.monitor.requests("GET", kCommunications).last().target,
            "/api/monitor/communications?limit=80&branchId=2");
}

TEST_F(EventsViewTest, TheAuditCardShowsProgressThenItsRowsOrItsEmptyState) {
  // Routed before show() so that it catches the first load.
  app.monitor.route("GET", kAuditLogs, Reply::held(FakeHttpService::json(200, Json::array())));
  show(false);
  // Once the request has arrived, the load is certainly under way, and it stays so until the hold
  // is released.
  ASSERT_TRUE(app.monitor.waitForRequest("GET", kAuditLogs));
  rendered();
  EXPECT_TRUE(page().auditCard()->showsProgress());
  // The log has no rows yet at this point, but an unfinished load must not pass for an empty
  // result.
  EXPECT_FALSE(page().auditCard()->showsEmptyState());
  app.monitor.releaseHolds();
  settle();
  EXPECT_FALSE(page().auditCard()->showsProgress());
  EXPECT_TRUE(page().auditCard()->showsEmptyState());

  Json hundred = Json::array();
  // The old value is an empty string and the new one a JSON number, so row 7 must read as a dash
  // before and 7 after.
  for (int i = 0; i < 100; ++i) hundred.push_back({{"id", i}, {"oldValue", ""}, {"newValue", i}});
  reloadWith(Json::array(), hundred);
  const AuditLogRows& rows = auditRows();
  ASSERT_EQ(rows.rowCount(), 100);
  EXPECT_EQ(pillTexts(rows, 7), (QStringList{u"Antes: -"_s, u"Depois: 7"_s}));
  EXPECT_FALSE(page().auditCard()->showsEmptyState());
}

TEST_F(EventsViewTest, AnAuditRowNamesTheBranchProductAndRewordedDetails) {
  show();
  const AuditLogRows& rows = auditRows();
  // Guards the indexes 0 to 4 used below, which refer to the scenario's own entries.
  ASSERT_GE(rows.rowCount(), 5);
  EXPECT_EQ(text(rows, 0, AuditLogRows::TitleRole), u"Retorno tratado no Trelmo"_s);
  EXPECT_EQ(text(rows, 0, AuditLogRows::TimeRole), u"05/03/2025 14:01"_s);
  EXPECT_EQ(text(rows, 0, AuditLogRows::BranchRole), u"Matriz Centro - CNPJ 12.345.678/0001-95"_s);
  EXPECT_EQ(text(rows, 0, AuditLogRows::ProductRole), u"1002 - Macarrao espaguete 500 g"_s);
  EXPECT_EQ(text(rows, 0, AuditLogRows::CodesRole),
            u"EAN 7891000100002 - NCM 19021900 - Barras 7891000100002"_s);
  // Compared whole, line breaks and uneven spacing included: the second line is indented and the
  // third has no space after its colon.
  EXPECT_EQ(shown(rows, 0, AuditLogRows::DetailsRole),
            u"Saida Atacado Contribuinte - aliquota ICMS: 18\n"
            u"  Venda a Varejo Contribuinte no Regime Normal: 060\n"
            u"Venda para cliente Simples Nacional no Regime do Simples Nacional:102\n"
            u"Observacao livre do retorno"_s);
  // The barcode's label stays even with no barcode after it, so the text ends in a space.
  EXPECT_EQ(text(rows, 1, AuditLogRows::CodesRole),
            u"EAN 7891000100009 - NCM 15079011 - Barras "_s);
  EXPECT_EQ(pillTexts(rows, 1).first(), u"Antes: -"_s);
  // No details gives no text at all, rather than an empty one.
  EXPECT_EQ(shown(rows, 1, AuditLogRows::DetailsRole), std::nullopt);
  // No branch name: its id.
  EXPECT_EQ(text(rows, 2, AuditLogRows::BranchRole), u"1 - CNPJ 12.345.678/0001-95"_s);
  EXPECT_EQ(text(rows, 3, AuditLogRows::TitleRole), u"Alteracao registrada"_s);
  EXPECT_EQ(text(rows, 4, AuditLogRows::TitleRole), u"Alteracao registrada"_s);
}

TEST_F(EventsViewTest, ARenderKeepsTheRowsAndTheScrollPositionUntilAListIsReplaced) {
  show();
  QScrollBar* bar = page().scrollArea()->verticalScrollBar();
  // A scroll bar clamps its value to its range, so 400 would not be kept before the page has grown
  // past it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 400; }, 5000)) << bar->maximum();
  bar->setValue(400);
  // The rows kept: the list's model is not given them anew.
  const QSignalSpy replaced(&timelineRows(), &QAbstractItemModel::modelReset);
  // Held first, then refused with a 500: the clear is seen both running and failed, and in neither
  // case are the lists replaced.
  app.monitor.route("DELETE", kCommunications, Reply::held(FakeHttpService::text(500, "")));
  // The task is kept rather than awaited, so the busy state can be checked while the request is
  // held; it is awaited after the release.
  auto clearing = view->model().clearCommunications();
  rendered();
  EXPECT_TRUE(page().toolbar()->clearButton()->loading());
  // The render that made the button busy has run by now, so an untouched count shows that it left
  // the rows alone.
  EXPECT_EQ(replaced.count(), 0);
  EXPECT_EQ(bar->value(), 400);
  app.monitor.releaseHolds();
  QCoro::waitFor(std::move(clearing));
  rendered();
  EXPECT_EQ(replaced.count(), 0);
  EXPECT_EQ(bar->value(), 400);
}

TEST(CommunicationIcon, NamesTheOutsideServiceFirstThenTheHistoryThenTheErp) {
  // The order of precedence shows in the names that hold two systems: Brivex wins over Trelmo, and
  // so does Pelmonte. Matching is case sensitive, so "trelmo db" and "BRIVEX" fall through to the
  // general icon, as an empty name does.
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
  // The first answer is an empty list, so the screen is laid out without communications before the
  // real ones arrive.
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
  // Tests the child's whole rectangle in the box's coordinates, so a node cut at an edge fails.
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
  // Each list as high as its rows, every row standing whole in it.
  for (const PageList* list : {&page().timeline()->list(), &page().auditCard()->list()}) {
    EXPECT_TRUE(list->isVisible());
    // At least the height its rows need at the current width, so the list has no scrolling of its
    // own to do.
    EXPECT_GE(list->height(), list->heightForWidth(list->width())) << list->height();
    for (int row = 0; row < list->model()->rowCount(); ++row) {
      // Measured against the list's own viewport, not the page's, so rows far below the page's
      // sight are checked too.
      const QRect rect = list->visualRect(list->model()->index(row, 0));
      EXPECT_TRUE(list->viewport()->rect().contains(rect)) << row;
    }
  }
}

// The page answers Home and End, alone or with Ctrl, from a control that does not use them (a
// button of the toolbar), by going to its top or its bottom.
TEST_F(EventsViewTest, HomeAndEndTakeThePageToItsEnds) {
  show();
  window->activateWindow();
  // Key focus is given only within an active window, and the focus check in the loop depends on
  // it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QScrollBar& scroll = *page().scrollArea()->verticalScrollBar();
  // More than 200, so the starting value of 100 is neither end and any move from it shows.
  ASSERT_TRUE(QTest::qWaitFor([&] { return scroll.maximum() > 200; }, 5000));
  QWidget* reload = page().toolbar()->reloadButton();
  // The expected value is a function because the scroll range is read after the key press. The
  // last case is the opposite one: End with Shift must leave the page at 100.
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
    // Focus is set again for each case, so none depends on where the key before it left the focus.
    reload->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), reload);
    scroll.setValue(c.from);
    QTest::keyClick(reload, c.key, c.modifiers);
    EXPECT_EQ(scroll.value(), c.expected()) << c.key << " " << c.modifiers;
  }
}

// Each list is one stop of the Tab key, as a keyboard user goes down the page: Tab comes onto
// its first row, the arrows, Home and End move through its rows and bring the one reached into
// the page's sight, Tab goes on past it and Shift+Tab comes back onto it.
TEST_F(EventsViewTest, EachListIsOneTabStopWhoseRowsTheArrowsHomeAndEndReach) {
  show();
  Json hundred = Json::array();
  for (int i = 0; i < 100; ++i) hundred.push_back({{"id", i}, {"newValue", i}});
  // A hundred audit entries make that list much longer than a page, which the Page Down check
  // needs.
  reloadWith(app.monitor.readScenario(u"events_80"_s)["communications"], hundred);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  // The page laid out at the lists' heights, its scroll range with it.
  ASSERT_TRUE(settledPaint(*view));
  PageList& timeline = page().timeline()->list();
  PageList& audit = page().auditCard()->list();
  // Sight is judged by the page's viewport, since the lists stand at full height and the page does
  // the scrolling.
  const QWidget& sight = *page().scrollArea()->viewport();
  // Looked up at each press, so the keys follow the focus wherever Tab has moved it.
  const auto focused = [] { return QApplication::focusWidget(); };
  const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(focused(), key, modifiers);
  };
  // The row's top stands in the page's sight.
  const auto inSight = [&](const PageList& list, int row) {
    // Only the row's top left corner is tested, so a row cut at its foot still counts as in sight.
    const QRect rect = list.visualRect(list.model()->index(row, 0));
    return sight.rect().contains(list.viewport()->mapTo(&sight, rect.topLeft()));
  };
  page().toolbar()->clearButton()->setFocus(Qt::TabFocusReason);
  // Limited to ten presses, so a list that Tab cannot reach fails the check below instead of
  // looping without end.
  for (int tab = 0; tab < 10 && focused() != &timeline; ++tab) press(Qt::Key_Tab);
  ASSERT_EQ(focused(), &timeline);

  // The order matters: the Tab that ends the first round must land on the audit log, which the
  // second round asserts at its start.
  for (PageList* list : {&timeline, &audit}) {
    SCOPED_TRACE(list->objectName().toStdString());
    ASSERT_EQ(focused(), list);
    const int last = list->model()->rowCount() - 1;
    ASSERT_GT(last, 10);
    // Coming in by Tab has already made the first row current, with no arrow pressed.
    EXPECT_EQ(list->currentIndex().row(), 0);
    for (int row = 1; row <= last; ++row) {
      press(Qt::Key_Down);
      // Fatal, so one lost step does not repeat as a failure for each row after it.
      ASSERT_EQ(list->currentIndex().row(), row);
      ASSERT_TRUE(inSight(*list, row)) << row;
    }
    press(Qt::Key_Home);
    EXPECT_EQ(list->currentIndex().row(), 0);
    EXPECT_TRUE(inSight(*list, 0));
    // Page Down goes a page of the page down, not to the list's end.
    press(Qt::Key_PageDown);
    const int paged = list->currentIndex().row();
    // Strictly between row 1 and the last: with the twelve communications, Page Down must land on
    // one of rows 2 to 10.
    EXPECT_GT(paged, 1);
    EXPECT_LT(paged, last);
    EXPECT_TRUE(inSight(*list, paged));
    press(Qt::Key_PageUp);
    EXPECT_EQ(list->currentIndex().row(), 0);
    press(Qt::Key_End);
    EXPECT_EQ(list->currentIndex().row(), last);
    EXPECT_TRUE(inSight(*list, last));
    press(Qt::Key_Tab);
    EXPECT_NE(focused(), list);
    // Going back proves the list is a single stop; the Tab after it leaves again for the next
    // round.
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), list);
    press(Qt::Key_Tab);
  }
  // Past the audit log: out of both lists.
  EXPECT_NE(focused(), &timeline);
  EXPECT_NE(focused(), &audit);
}

// A screen reader hears every row of both lists, in sight or not: a communication by its title
// and status (what the colour of its chip says), then its route and time, branch, the heading of
// its detail's box and the detail; an audit entry by what was done and when, then its branch,
// product, codes, the value before and after, and the reworded details.
TEST_F(EventsViewTest, AReaderHearsEveryRowOfBothListsWithAllItsTexts) {
  show();
  Json events = Json::array();
  for (int i = 0; i < 12; ++i)
    events.push_back({{"occurredAt", "2025-03-05T17:07:00Z"},
                      {"system", "Brivex API"},
                      {"direction", "Envio"},
                      {"status", i % 2 ? "FAILED" : "success"},
                      {"title", "Lote " + std::to_string(i)},
                      {"detail", "o que houve"},
                      {"branchId", "7"},
                      {"branchName", "Norte"}});
  Json entries = app.monitor.readScenario(u"events_80"_s)["auditLogs"];
  // Added to the scenario's five entries, these make 100 rows. The last, at index 99, has the
  // value 94 and no time, hence the epoch in its expected name.
  for (int i = 0; i < 95; ++i) entries.push_back({{"id", 900 + i}, {"newValue", i}});
  reloadWith(events, entries);
  // Goes through the table interface to reach a row by number, and gives null where the list has
  // none. Qt keeps ownership of the interfaces, so nothing here deletes them.
  const auto cellOf = [](PageList& list, int row) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&list);
    return face && face->tableInterface() ? face->tableInterface()->cellAt(row, 0) : nullptr;
  };
  // The name must match exactly, while each part of told has only to occur somewhere in the
  // description.
  struct Heard {
    int row;
    QString name;
    QStringList told;
  };
  // Status alternates with the index, so row 0 succeeded and row 11 failed; the failed one must
  // also have its box's heading read out.
  const Heard communications[] = {
      {0,
       u"Lote 0, OK"_s,
       {u"Envio - Brivex API - 05/03/2025 14:07"_s, u"Norte"_s, u"o que houve"_s}},
      {11,
       u"Lote 11, Falha"_s,
       {u"Envio - Brivex API - 05/03/2025 14:07"_s, u"Norte"_s, u"Detalhes da falha"_s,
        u"o que houve"_s}},
  };
  const Heard auditEntries[] = {
      {0,
       u"Retorno tratado no Trelmo, 05/03/2025 14:01"_s,
       {u"Matriz Centro - CNPJ 12.345.678/0001-95"_s, u"1002 - Macarrao espaguete 500 g"_s,
        u"EAN 7891000100002 - NCM 19021900 - Barras 7891000100002"_s,
        u"Saida Atacado Contribuinte - aliquota ICMS: 18"_s, u"Observacao livre do retorno"_s}},
      {99, u"Alteracao registrada, 31/12/1969 21:00"_s, {u"Antes: -"_s, u"Depois: 94"_s}},
  };
  // The spans give both pairs the same type, which the braced list being looped over requires.
  for (const auto& [list, heard] :
       {std::pair{&page().timeline()->list(), std::span<const Heard>(communications)},
        std::pair{&page().auditCard()->list(), std::span<const Heard>(auditEntries)}}) {
    SCOPED_TRACE(list->objectName().toStdString());
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::List);
    // Each row counts as a child, whether or not the page currently shows it.
    EXPECT_EQ(face->childCount(), list->model()->rowCount());
    for (const Heard& h : heard) {
      QAccessibleInterface* row = cellOf(*list, h.row);
      // Fatal, because the checks after it use the pointer.
      ASSERT_TRUE(row && row->isValid()) << h.row;
      EXPECT_EQ(row->role(), QAccessible::ListItem);
      EXPECT_EQ(row->text(QAccessible::Name), h.name);
      const QString told = row->text(QAccessible::Description);
      for (const QString& part : h.told)
        EXPECT_TRUE(told.contains(part)) << part.toStdString() << " in " << told.toStdString();
    }
  }
  // The audit log's last row is far below the page's sight, and still heard; the first
  // communication stands in it.
  EXPECT_TRUE(cellOf(page().auditCard()->list(), 99)->state().invisible);
  EXPECT_FALSE(cellOf(page().timeline()->list(), 0)->state().invisible);
}

// A row's detail (a communication's in its box, an entry's reworded details) is selected with
// the pointer in a label put over it, which draws it as the row did; off it, with nothing
// selected, the label goes. Ctrl+C on the row the keys reached copies the detail whole.
TEST_F(EventsViewTest, ARowsDetailIsSelectedWithThePointerAndCopiedWithTheKeys) {
  show();
  // The second event failed, so its detail stands in a box, and it has two lines, which tests the
  // line breaks in selecting and copying.
  reloadWith(
      Json::array({{{"status", "success"}, {"title", "A"}, {"detail", "tudo certo"}},
                   {{"status", "FAILED"}, {"title", "B"}, {"detail", "linha um\nlinha dois"}}}),
      Json::array({{{"id", 1}, {"details", "Observacao livre\ndo retorno"}}}));
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  const struct {
    PageList* list;
    int row;
    QString detail;
  } cases[] = {{&page().timeline()->list(), 1, u"linha um\nlinha dois"_s},
               {&page().auditCard()->list(), 0, u"Observacao livre\ndo retorno"_s}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list->objectName().toStdString());
    // The list is scrolled to and painted first, since the pictures and pointer positions below
    // are taken from its rows.
    page().scrollArea()->ensureWidgetVisible(c.list);
    ASSERT_TRUE(settledPaint(*view));
    QWidget& rows = *c.list->viewport();
    // Found before the pointer moves, so the label already exists in the viewport and is only
    // shown and hidden.
    auto* label = rows.findChild<QLabel*>(u"eventRowSelectableText"_s);
    ASSERT_NE(label, nullptr);
    const QRect row = c.list->visualRect(c.list->model()->index(c.row, 0));
    // The row as painted without the label, kept to compare pixel by pixel once the label lies
    // over it.
    const QImage bare = rows.grab(row).toImage();
    // Up the row from its foot, where the detail stands, until the pointer is on it.
    for (int y = row.bottom() - 14; y > row.top() && !label->isVisible(); y -= 2)
      QTest::mouseMove(&rows, QPoint(row.left() + 110, y));
    // The sweep also ends when it reaches the row's top, so this tells a hit from a miss.
    ASSERT_TRUE(label->isVisible());
    EXPECT_TRUE(row.contains(label->geometry()));
    label->setSelection(0, int(c.detail.size()));
    // Qt may return line breaks as its own separator characters, so both kinds are turned into
    // line feeds before comparing.
    EXPECT_EQ(label->selectedText()
                  .replace(QChar::LineSeparator, u'\n')
                  .replace(QChar::ParagraphSeparator, u'\n'),
              c.detail);
    // Clearing the selection removes its highlight but leaves the label in place, so the picture
    // compared next is drawn by the label.
    label->setSelection(0, 0);
    ASSERT_TRUE(settledPaint(*view));
    EXPECT_EQ(rows.grab(row).toImage(), bare);
    // Four pixels in from the row's corner is off the detail, and nothing is selected any more, so
    // the label must hide.
    QTest::mouseMove(&rows, row.topLeft() + QPoint(4, 4));
    EXPECT_FALSE(label->isVisible());

    c.list->setFocus(Qt::TabFocusReason);
    // The current row is set directly, standing in for arrow keys.
    c.list->setCurrentIndex(c.list->model()->index(c.row, 0));
    QTest::keyClick(c.list, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app.platform.clipboardTexts.isEmpty(); }, 5000));
    // Taken off the list, so the next case's wait is not satisfied by this text.
    EXPECT_EQ(app.platform.clipboardTexts.takeLast(), c.detail);
  }
}

// A reply to the audit log, below the page's sight, repaints nothing in sight: the page takes
// the log's new height at once rather than first squeezing every section into its old height.
TEST(EventsPage, AnAuditReplyBelowTheSightRepaintsNothingInIt) {
  ThemedWindow window;
  auto* page = window.showWith(new EventsPage({}), QSize(1600, 900));
  EventsPageInput input;
  input.selectedBranchId = u"all"_s;
  // Each list has a version of its own. The second render below raises only the audit log's,
  // leaving the communications at 1.
  input.communicationsVersion = 1;
  for (int i = 0; i < 12; ++i) {
    CommunicationEvent event;
    event.title = u"Lote %1"_s.arg(i);
    event.status = u"FAILED"_s;
    event.detail = u"o que houve"_s;
    input.communications << event;
  }
  page->render(input);
  // The first paints must be over before the counters start, or they would be counted as repaints.
  ASSERT_TRUE(settledPaint(*page));
  const PaintCount timelinePaints(*page->timeline()->list().viewport());
  const PaintCount barPaints(*page->scrollArea()->verticalScrollBar());
  for (int i = 0; i < 100; ++i) {
    AuditLogEntry entry;
    entry.id = i;
    entry.newValue = QString::number(i);
    input.auditEntries << entry;
  }
  input.auditVersion = 1;
  page->render(input);
  // The page's scroll bar drawn at its new range, and nothing else left to run.
  ASSERT_TRUE(QTest::qWaitFor([&] { return barPaints.count() > 0; }, 5000));
  // Work still queued could repaint the timeline later, so the queue is emptied before the count
  // is read.
  ASSERT_TRUE(queueDrained());
  EXPECT_EQ(timelinePaints.count(), 0);
  const PageList& audit = page->auditCard()->list();
  EXPECT_EQ(audit.model()->rowCount(), 100);
  // Shows that the new height was really taken; without it, a page that ignored the reply would
  // also leave the timeline unpainted.
  EXPECT_GE(audit.height(), audit.heightForWidth(audit.width()));
}
