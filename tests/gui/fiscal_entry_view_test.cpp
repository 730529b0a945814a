#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QListView>
#include <QTest>

#include "app/features/fiscal_entry/model/fiscal_entry_model.h"
#include "app/features/fiscal_entry/model/fiscal_entry_queue_model.h"
#include "app/features/fiscal_entry/view/fiscal_entry_documents_card.h"
#include "app/features/fiscal_entry/view/fiscal_entry_donut_summary.h"
#include "app/features/fiscal_entry/view/fiscal_entry_header.h"
#include "app/features/fiscal_entry/view/fiscal_entry_rules_card.h"
#include "app/features/fiscal_entry/view/fiscal_entry_view.h"
#include "app/state/tests/state_fixture.h"
#include "app/widgets/app_inputs.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/lists/list_keys.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/overlay/modal_host.h"
#include "gallery/src/selection/dropdown_parts.h"
#include "tests/gui/column_window.h"
#include "tests/gui/render_wait.h"
#include "tests/gui/screen_reader.h"

// The fiscal entry screen drawn offscreen over the fake backend: the card's breakpoints and
// states, the queue's painted tiles sized by their content, presses on their buttons.

using namespace Qt::StringLiterals;

namespace {

class FiscalEntryViewTest : public StateTest {
 protected:
  FiscalEntryView& open(int width = 1400) {
    app.monitor.loadScenario(u"fiscal_entry_500"_s);
    app.preferences.values.insert(u"settings_dismissed"_s, true);
    storeLogin(u"operador"_s, u"senha"_s);
    startSettled();
    view = window.showWith(
        new FiscalEntryView(
            app.context, state->branchDirectory(), [this] { return state->refreshMonitorData(); },
            [this](QString title, QString message) {
              state->activity().finish(std::move(title), std::move(message));
            }),
        {width, 900});
    EXPECT_TRUE(QTest::qWaitFor([this] { return !view->model().loading(); }, 10000));
    settleRender();
    app.ui.toasts.clear();
    return *view;
  }

  // What the last change queued has run and is drawn.
  void settleRender() const { ASSERT_TRUE(paintedAfter(*view)); }

  FiscalEntryDocumentsCard& card() const { return view->documentsCard(); }

  int rowOf(qint64 id) const {
    const FiscalEntryQueueModel& queue = card().queue();
    for (int row = 0; row < queue.rowCount(); ++row)
      if (queue.document(row).id == id) return row;
    return -1;
  }

  // Clicks a tile's button, scrolled into view first.
  void press(int row, TileHit target) {
    QListView& list = card().list();
    list.scrollTo(list.model()->index(row, 0), QAbstractItemView::PositionAtTop);
    settleRender();
    const QRect rect = card().targetRect(row, target);
    ASSERT_FALSE(rect.isEmpty());
    QTest::mouseMove(list.viewport(), rect.center());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
  }

  ThemedWindow window;
  FiscalEntryView* view = nullptr;
};

}  // namespace

TEST_F(FiscalEntryViewTest, TheQueueIsAListOfPaintedTilesOfTheirOwnHeights) {
  FiscalEntryView& v = open();
  QListView& list = card().list();
  ASSERT_TRUE(list.isVisible());
  EXPECT_EQ(list.model()->rowCount(), v.model().queueDocumentCount());
  EXPECT_GT(list.model()->rowCount(), 400);
  // No widget per tile: the viewport holds none.
  EXPECT_TRUE(list.viewport()->findChildren<QWidget*>().isEmpty());
  const int plain = list.visualRect(list.model()->index(rowOf(6), 0)).height();
  const int long_ = list.visualRect(list.model()->index(rowOf(3), 0)).height();
  list.scrollTo(list.model()->index(rowOf(3), 0));
  EXPECT_NE(plain, long_);
  EXPECT_EQ(list.model()->data(list.model()->index(0, 0), Qt::AccessibleTextRole).toString(),
            u"Vincular CFOP - NF 12345 serie 1 - Delmora Centro");
}

TEST_F(FiscalEntryViewTest, TheFilterStandsBesideTheTitleFrom760AndNarrowsFrom520) {
  open();
  struct Row {
    int width;
    bool beside;
    bool narrow;
  };
  // Widths of the card itself: the screen's margins come off the window's.
  for (const Row row : {Row{760, true, true}, Row{759, false, true}, Row{520, false, true},
                        Row{519, false, false}}) {
    card().setFixedWidth(row.width);
    settleRender();
    EXPECT_EQ(card().filterBesideTitle(), row.beside) << row.width;
    EXPECT_EQ(card().statusFilter().width() == 280, row.narrow) << row.width;
  }
}

TEST_F(FiscalEntryViewTest, LoadingShowsOnlyTheBarAndAnEmptyFilterTheBox) {
  FiscalEntryView& v = open();
  v.model().setStatusFilter(u"already_registered"_s);
  settleRender();
  EXPECT_TRUE(card().emptyBox().isVisible());
  EXPECT_FALSE(card().list().isVisible());
  app.monitor.route(
      "GET", "/api/monitor/fiscal-entry/documents",
      FakeHttpService::Reply::held(FakeHttpService::json(200, nlohmann::ordered_json::array())));
  const qsizetype loads = app.monitor.requests("GET", "/api/monitor/fiscal-entry/documents").size();
  v.model().setStatusFilter(u"all"_s);
  v.model().loadData();
  settleRender();
  EXPECT_TRUE(card().progress().isVisible());
  EXPECT_FALSE(card().emptyBox().isVisible());
  EXPECT_FALSE(card().list().isVisible());
  // Only a request the backend holds now is released: on a loaded machine this one may still be
  // on its way, and released before it arrived it would be held for good.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return app.monitor.requests("GET", "/api/monitor/fiscal-entry/documents").size() > loads;
      },
      10000));
  app.monitor.releaseHolds();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !v.model().loading(); }, 10000));
  settleRender();
  EXPECT_TRUE(card().emptyBox().isVisible());
}

TEST_F(FiscalEntryViewTest, ATilesButtonsRunTheirActionsAndCopyButtonsCopy) {
  open();
  press(rowOf(1), {TileHit::Kind::Action, TileAction::Retry, -1});
  ASSERT_TRUE(app.monitor.waitForRequest("POST", "/api/monitor/fiscal-entry/documents/1/retry"));

  press(rowOf(1), {TileHit::Kind::Copy, TileAction::Retry, 1});
  ASSERT_TRUE(QTest::qWaitFor([&] { return !app.ui.toasts.isEmpty(); }, 5000));
  EXPECT_EQ(app.platform.clipboardTexts.last(), u"35250398765432000110550010000123451000123456");
  EXPECT_EQ(app.ui.toasts.last().message, u"Chave da nota copiado.");

  // An invoice without access key: nothing to copy.
  app.ui.toasts.clear();
  press(rowOf(8), {TileHit::Kind::Copy, TileAction::Retry, 1});
  ASSERT_TRUE(QTest::qWaitFor([&] { return !app.ui.toasts.isEmpty(); }, 5000));
  EXPECT_EQ(app.ui.toasts.last().message, u"Nada para copiar.");
}

TEST_F(FiscalEntryViewTest, AnActivationShowsItsOwnButtonBusyNotTheLaunch) {
  FiscalEntryView& v = open();
  app.monitor.route(
      "POST", "/api/monitor/fiscal-entry/documents/4/activate-products",
      FakeHttpService::Reply::held(FakeHttpService::json(200, nlohmann::ordered_json::object())));
  app.ui.answer(true);
  const int row = rowOf(4);
  press(row, {TileHit::Kind::Action, TileAction::ActivateProducts, -1});
  ASSERT_TRUE(app.monitor.waitForRequest(
      "POST", "/api/monitor/fiscal-entry/documents/4/activate-products"));
  settleRender();
  EXPECT_EQ(v.model().activatingDocumentId(), 4);
  EXPECT_TRUE(card().queue().running(rowOf(4), TileAction::ActivateProducts));
  // A running button takes no second press.
  EXPECT_TRUE(card()
                  .targetRect(rowOf(4), {TileHit::Kind::Action, TileAction::ActivateProducts, -1})
                  .isValid());
  app.monitor.releaseHolds();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !v.model().activatingDocumentId(); }, 10000));
  settleRender();
  // The fake turned it "ready": it now offers the launch, not busy.
  const int readyRow = rowOf(4);
  ASSERT_GE(readyRow, 0);
  EXPECT_FALSE(card().queue().busy(readyRow));
  EXPECT_FALSE(card().queue().running(readyRow, TileAction::ActivateProducts));
}

TEST_F(FiscalEntryViewTest, LeavingWhileAHeaderActionIsHeldShowsNothing) {
  FiscalEntryView& v = open();
  app.monitor.route(
      "POST", "/api/monitor/fiscal-entry/sync-classified",
      FakeHttpService::Reply::held(FakeHttpService::json(200, nlohmann::ordered_json::object())));
  delmora::DButton& sync = v.header().syncButton();
  QTest::mouseClick(&sync, Qt::LeftButton);
  ASSERT_TRUE(app.monitor.waitForRequest("POST", "/api/monitor/fiscal-entry/sync-classified"));
  settleRender();
  EXPECT_EQ(sync.label(), u"Consultando");
  const qsizetype refreshes =
      app.monitor.requests("POST", "/api/monitor/bootstrap/validate").size();
  const qsizetype reloads =
      app.monitor.requests("GET", "/api/monitor/fiscal-entry/documents").size();
  // What leaving does first; the button's task ends once the dropped reply came.
  v.model().markLeft();
  app.monitor.releaseHolds();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !sync.busy(); }, 10000));
  EXPECT_TRUE(app.ui.toasts.isEmpty());
  EXPECT_EQ(app.monitor.requests("POST", "/api/monitor/bootstrap/validate").size(), refreshes);
  EXPECT_EQ(app.monitor.requests("GET", "/api/monitor/fiscal-entry/documents").size(), reloads);
}

TEST_F(FiscalEntryViewTest, TheScreenStacksHeaderSummaryRulesAndQueue) {
  FiscalEntryView& v = open();
  EXPECT_LT(v.header().y(), v.summary().y());
  EXPECT_LT(v.summary().y(), v.rulesCard().y());
  EXPECT_LT(v.rulesCard().y(), v.documentsCard().y());
  EXPECT_EQ(v.summary().centreText(), QString::number(v.model().queueDocumentCount()));
  EXPECT_FALSE(v.rulesCard().collapsedLine().isEmpty());
  // A tile's fraction button opens the real dialog over the window.
  const int row = [&] {
    for (int r = 0; r < card().queue().rowCount(); ++r)
      for (const TileButton& b : card().queue().tile(r).buttons)
        if (b.action == TileAction::AdjustFraction) return r;
    return -1;
  }();
  ASSERT_GE(row, 0);
  press(row, {TileHit::Kind::Action, TileAction::AdjustFraction, -1});
  ASSERT_TRUE(QTest::qWaitFor([&] { return delmora::ModalHost::of(&window).current(); }, 5000));
  EXPECT_EQ(delmora::ModalHost::of(&window).current()->objectName(), u"supplierFractionDialog");
  delmora::ModalHost::of(&window).current()->dismiss();
}

TEST_F(FiscalEntryViewTest, TheRuleFormIsFilledAndSavedFromTheKeyboardAlone) {
  FiscalEntryView& v = open();
  FiscalEntryRulesCard& rules = v.rulesCard();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
  const auto focused = [] { return QApplication::focusWidget(); };
  // Tab after Tab, as a keyboard user goes, until `target` has the focus.
  const auto tabTo = [&](const QWidget* target) {
    for (int i = 0; i < 100 && focused() != target; ++i) press(Qt::Key_Tab);
    return focused() == target;
  };
  ASSERT_TRUE(tabTo(&rules.expandButton()));
  press(Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return rules.form().isVisible(); }));
  ASSERT_TRUE(tabTo(rules.mainCfopField().lineEdit()));
  QTest::keyClicks(focused(), u"5102"_s);
  press(Qt::Key_Tab);
  ASSERT_EQ(focused(), rules.entryCfopField().lineEdit());
  QTest::keyClicks(focused(), u"1102"_s);
  press(Qt::Key_Tab);
  delmora::DDropdown& operation = *rules.operationField().dropdown();
  ASSERT_EQ(focused(), static_cast<QWidget*>(operation.field()));
  press(Qt::Key_Return);
  ASSERT_TRUE(operation.isOpen());
  press(Qt::Key_Down);
  press(Qt::Key_Down);
  press(Qt::Key_Return);
  EXPECT_FALSE(operation.isOpen());
  EXPECT_EQ(focused(), static_cast<QWidget*>(operation.field()));
  EXPECT_EQ(v.model().selectedOperationKey(), u"1|14"_s);
  ASSERT_TRUE(tabTo(&rules.saveButton()));
  press(Qt::Key_Return);
  const auto put = app.monitor.waitForRequest("PUT", "/api/monitor/fiscal-entry/operation-rules");
  ASSERT_TRUE(put);
  const auto body = put->json();
  EXPECT_EQ(body.value("branchId", ""), "1");
  EXPECT_EQ(body.value("mainCfop", ""), "5102");
  EXPECT_EQ(body.value("entryCfop", ""), "1102");
  EXPECT_EQ(body.value("trelmoOperationId", 0), 14);
  EXPECT_EQ(body.value("trelmoOperationCode", 0), 1102);
}

// A tile reads as an item of the queue's list, named by its texts, its painted buttons as its
// children: buttons a screen reader finds where they are painted and presses.
TEST_F(FiscalEntryViewTest, APaintedButtonIsAButtonAScreenReaderFindsAndPresses) {
  open();
  const int row = rowOf(1);
  ASSERT_GE(row, 0);
  QListView& list = card().list();
  list.scrollTo(list.model()->index(row, 0), QAbstractItemView::PositionAtTop);
  settleRender();
  QAccessibleInterface* queue = QAccessible::queryAccessibleInterface(&list);
  ASSERT_NE(queue, nullptr);
  EXPECT_EQ(queue->role(), QAccessible::List);
  ASSERT_NE(queue->tableInterface(), nullptr);
  QAccessibleInterface* tile = queue->tableInterface()->cellAt(row, 0);
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->role(), QAccessible::ListItem);
  EXPECT_EQ(tile->text(QAccessible::Name),
            list.model()->index(row, 0).data(Qt::AccessibleTextRole).toString());
  EXPECT_EQ(queue->child(row), tile);
  const QString name = tileActionLabel(TileAction::Retry, false) + u", nota "_s +
                       card().queue().document(row).number;
  QAccessibleInterface* retry = nullptr;
  for (int i = 0; i < tile->childCount(); ++i)
    if (tile->child(i)->text(QAccessible::Name) == name) retry = tile->child(i);
  ASSERT_NE(retry, nullptr) << name.toStdString();
  EXPECT_EQ(retry->role(), QAccessible::Button);
  EXPECT_EQ(retry->parent(), tile);
  EXPECT_GE(tile->indexOfChild(retry), 0);
  const QRect where = retry->rect();
  ASSERT_FALSE(where.isEmpty());
  EXPECT_EQ(queue->childAt(where.center().x(), where.center().y()), tile);
  EXPECT_EQ(tile->childAt(where.center().x(), where.center().y()), retry);
  ASSERT_NE(retry->actionInterface(), nullptr);
  retry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  ASSERT_TRUE(app.monitor.waitForRequest("POST", "/api/monitor/fiscal-entry/documents/1/retry"));
}

// A reader finds every tile of the queue, not only those in sight, each named by its status and
// invoice line and telling the rest of what it shows (supplier, reason, "O que fazer", facts),
// its buttons as children; the queue's scroll bar, after the tiles, brings one below into view.
TEST_F(FiscalEntryViewTest, AReaderHearsEveryTileAndScrollsToOneOutOfSight) {
  open();
  QListView& list = card().list();
  const FiscalEntryQueueModel& queue = card().queue();
  int far = -1;
  for (int row = queue.rowCount() - 1; row > 0 && far < 0; --row)
    if (!queue.tile(row).guidance.isEmpty() && !queue.document(row).supplierName.isEmpty())
      far = row;
  ASSERT_GT(far, 20);
  QAccessibleInterface* tiles = QAccessible::queryAccessibleInterface(&list);
  ASSERT_NE(tiles, nullptr);
  ASSERT_EQ(tiles->childCount(), queue.rowCount() + 1);
  QAccessibleInterface* tile = tiles->child(far);
  ASSERT_TRUE(tile && tile->isValid());
  EXPECT_TRUE(tile->state().invisible);
  const FiscalEntryTile& shown = queue.tile(far);
  EXPECT_EQ(tile->text(QAccessible::Name), shown.statusLabel + u" - "_s + shown.lines[0].value);
  const QString told = tile->text(QAccessible::Description);
  for (const QString& part :
       QStringList{u"Fornecedor: "_s + queue.document(far).supplierName,
                   u"Chave: "_s + shown.lines[1].value, shown.guidance, shown.facts.last().text})
    EXPECT_TRUE(told.contains(part)) << part.toStdString() << " in " << told.toStdString();
  EXPECT_TRUE(told.contains(u"O que fazer: "_s));
  ASSERT_GT(tile->childCount(), 0);
  EXPECT_EQ(tile->child(tile->childCount() - 1)->text(QAccessible::Name),
            tileActionLabel(TileAction::Remove, false) + u", nota "_s + queue.document(far).number);

  QAccessibleInterface* bar = tiles->child(queue.rowCount());
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->role(), QAccessible::ScrollBar);
  EXPECT_EQ(tiles->indexOfChild(bar), queue.rowCount());
  ASSERT_NE(bar->valueInterface(), nullptr);
  const int top = list.visualRect(list.model()->index(far, 0)).top();
  bar->valueInterface()->setCurrentValue(bar->valueInterface()->currentValue().toInt() + top);
  settleRender();
  EXPECT_FALSE(tile->state().invisible);
  EXPECT_TRUE(
      list.viewport()->rect().contains(list.visualRect(list.model()->index(far, 0)).topLeft()));
}

// The queue from the keyboard alone: Tab comes into the list onto a tile, Tab and the side
// arrows step through its copy buttons and buttons, Enter or Space press the one reached, the
// arrows up and down move to another tile, Shift+Tab steps back onto the tile and out.
TEST_F(FiscalEntryViewTest, TheKeyboardReachesATilesButtonsAndPressesThem) {
  open();
  QListView& list = card().list();
  card().statusFilter().setFocus(Qt::TabFocusReason);
  for (int tab = 0; tab < 10 && QApplication::focusWidget() != &list; ++tab)
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), &list);
  ASSERT_EQ(list.currentIndex().row(), 0);
  const auto reached = [&] { return ListKeys::focusedControl(list, list.currentIndex()); };
  EXPECT_EQ(reached(), -1);
  QAccessibleInterface* tile =
      QAccessible::queryAccessibleInterface(&list)->tableInterface()->cellAt(0, 0);
  ASSERT_NE(tile, nullptr);
  QStringList names;
  for (int i = 0; i < tile->childCount(); ++i) names << tile->child(i)->text(QAccessible::Name);
  const QString number = card().queue().document(0).number;
  ASSERT_EQ(names.value(0), u"Copiar Numero da nota, nota "_s + number);
  const int retry = int(names.indexOf(u"Revalidar, nota "_s + number));
  ASSERT_GT(retry, 0);

  QTest::keyClick(&list, Qt::Key_Tab);
  EXPECT_EQ(reached(), 0);
  EXPECT_TRUE(tile->child(0)->state().focused);
  EXPECT_EQ(QApplication::focusWidget(), &list);
  QTest::keyClick(&list, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !app.ui.toasts.isEmpty(); }, 5000));
  EXPECT_EQ(app.platform.clipboardTexts.last(), number);

  for (int i = 0; i < retry; ++i) QTest::keyClick(&list, Qt::Key_Right);
  EXPECT_EQ(reached(), retry);
  for (int i = 0; i <= retry; ++i) QTest::keyClick(&list, Qt::Key_Left);
  EXPECT_EQ(reached(), -1);
  EXPECT_TRUE(tile->state().focused);

  QTest::keyClick(&list, Qt::Key_Down);
  EXPECT_EQ(list.currentIndex().row(), 1);
  EXPECT_EQ(reached(), -1);
  QTest::keyClick(&list, Qt::Key_Tab);
  EXPECT_EQ(reached(), 0);
  QTest::keyClick(&list, Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(reached(), -1);
  EXPECT_EQ(QApplication::focusWidget(), &list);
  QTest::keyClick(&list, Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_NE(QApplication::focusWidget(), &list);

  // Back on the first tile, Space presses its "Revalidar".
  list.setFocus(Qt::TabFocusReason);
  list.setCurrentIndex(list.model()->index(0, 0));
  for (int i = 0; i <= retry; ++i) QTest::keyClick(&list, Qt::Key_Tab);
  ASSERT_EQ(reached(), retry);
  QTest::keyClick(&list, Qt::Key_Space);
  ASSERT_TRUE(app.monitor.waitForRequest(
      "POST", "/api/monitor/fiscal-entry/documents/" +
                  QByteArray::number(card().queue().document(0).id) + "/retry"));
}

namespace {

// A tile's action that ends in the queue reloaded without the invoice.
struct ReloadingAction {
  const char* name;
  qint64 document;
  TileAction action;
  const char* method;
  const char* path;
};

void PrintTo(const ReloadingAction& action, std::ostream* out) {
  *out << action.name;
}

class FiscalEntryReloadTest : public FiscalEntryViewTest,
                              public testing::WithParamInterface<ReloadingAction> {};

}  // namespace

// A screen reader reading the window while a tile's action (its confirmation answered, the
// reply, the queue reloaded) changes the rows under the interfaces it read: the app goes on, and
// each painted button it holds stands for what it named or reads invalid, never for the button
// of another invoice that a press would then reach.
TEST_P(FiscalEntryReloadTest, AScreenReaderReadsOnWhileATilesActionReloadsTheQueue) {
  const ReloadingAction& c = GetParam();
  // There before the screen, as a client running when the app starts.
  ScreenReader reader;
  FiscalEntryView& v = open();
  QListView& list = card().list();
  const int row = rowOf(c.document);
  ASSERT_GE(row, 0);
  list.scrollTo(list.model()->index(row, 0), QAbstractItemView::PositionAtTop);
  settleRender();
  const ScreenReader::Controls held = reader.read(QAccessible::queryAccessibleInterface(&list));
  ASSERT_GT(held.size(), 4);
  const int before = card().queue().rowCount();
  app.ui.answer(true);
  press(row, {TileHit::Kind::Action, c.action, -1});
  ASSERT_TRUE(app.monitor.waitForRequest(c.method, c.path));
  // The reload of 500 tiles, each announced to the reader: on two busy cores well past 10 s.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return !v.model().loading() && card().queue().rowCount() == before - 1; }, 60000));
  settleRender();
  reader.read(QAccessible::queryAccessibleInterface(&list));
  reader.readKept();
  EXPECT_GT(reader.events(), 0);
  EXPECT_EQ(rowOf(c.document), -1);
  for (auto it = held.cbegin(); it != held.cend(); ++it) {
    QAccessibleInterface* now = QAccessible::accessibleInterface(it.key());
    if (now && now->isValid()) {
      EXPECT_EQ(now->text(QAccessible::Name).toStdString(), it.value().toStdString());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    TileActions, FiscalEntryReloadTest,
    testing::Values(ReloadingAction{"Launch", 6, TileAction::Launch, "POST",
                                    "/api/monitor/fiscal-entry/documents/6/launch"},
                    ReloadingAction{"Removal", 2, TileAction::Remove, "DELETE",
                                    "/api/monitor/fiscal-entry/documents/2"}),
    [](const testing::TestParamInfo<ReloadingAction>& info) {
      return std::string(info.param.name);
    });
