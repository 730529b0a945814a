/*
 * Puts the invoice screen together and keeps it in step with its model. The cards hold no logic of
 * the screen: their callbacks, set in buildTree(), go to the model, or through runTileAction() for
 * a tile's buttons. When the model or the branches report a change, render() reads the model's
 * state and hands each card its input. The documents card's least height is kept apart from that,
 * by fitQueue(), which runs when the page's viewport is resized and when tiles appear or
 * disappear.
 */
#include "app/features/fiscal_entry/view/fiscal_entry_view.h"

#include <QEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/features/common/view/screen_page.h"
#include "app/features/fiscal_entry/model/fiscal_entry_model.h"
#include "app/features/fiscal_entry/view/fiscal_entry_documents_card.h"
#include "app/features/fiscal_entry/view/fiscal_entry_donut_summary.h"
#include "app/features/fiscal_entry/view/fiscal_entry_header.h"
#include "app/features/fiscal_entry/view/fiscal_entry_help_dialog.h"
#include "app/features/fiscal_entry/view/fiscal_entry_rules_card.h"
#include "app/features/fiscal_entry/view/product_link_dialog.h"
#include "app/features/fiscal_entry/view/supplier_fraction_dialog.h"
#include "app/platform/app_context.h"
#include "app/state/branches/branch_directory.h"

using namespace Qt::StringLiterals;

namespace {

// The queue is never shorter than this, even on a short window.
constexpr int kLeastQueueHeight = 420;

}  // namespace

// The members are initialised in the order the header declares them, so m_refreshMonitorData is
// copied before the parameter is moved into the model; declaring m_model above it would leave the
// copy to be made from a moved-from value. The two callbacks given to the model open their dialogs
// with this view as context.
FiscalEntryView::FiscalEntryView(AppContext& context, const BranchDirectory& branches,
                                 RefreshMonitorData refreshMonitorData,
                                 FinishBrivexActivity finishBrivexActivity, QWidget* parent)
    : ScreenView(parent),
      m_context(context),
      m_refreshMonitorData(refreshMonitorData),
      m_model(new FiscalEntryModel(
          context, branches, std::move(refreshMonitorData), std::move(finishBrivexActivity),
          {[this](FiscalEntryDocument document) {
             return showSupplierFractionDialog(this, m_context, std::move(document));
           },
           [this](FiscalEntryDocument document) {
             return showProductLinkDialog(this, m_context, std::move(document));
           }},
          this)) {
  setObjectName(u"FiscalEntryView"_s);
  // Comes after the model is made, since the cards read it while they are built, and before the
  // subscriptions and start(), since render() uses the cards unchecked.
  buildTree();
  renderOn(m_model, &StatePart::changed);
  renderOn(&branches, &StatePart::changed);
  m_model->start();
  scheduleRender();
}

// Not a coroutine itself: it hands back the model's task, and the document is moved on where the
// model takes it whole. A new action needs a case here.
QCoro::Task<> FiscalEntryView::runTileAction(FiscalEntryDocument document, TileAction action) {
  FiscalEntryModel& m = *m_model;
  switch (action) {
    case TileAction::Retry:
      return m.postDocumentAction(document.id, kRetryDocumentAction.toString());
    case TileAction::Release:
      return m.postDocumentAction(document.id, kReleaseDocumentAction.toString());
    case TileAction::LinkCfop:
      // Done at once, with nothing to wait for, so it leaves the switch for the finished task
      // below.
      m.prepareOperationLinkFromDocument(document);
      break;
    case TileAction::ActivateProducts:
      return m.activateInactiveProducts(std::move(document));
    case TileAction::LinkProduct:
      return m.linkSupplierProduct(std::move(document));
    case TileAction::AdjustFraction:
      return m.adjustSupplierFraction(std::move(document));
    case TileAction::Launch:
      return m.launchDocumentInTrelmo(std::move(document));
    case TileAction::Remove:
      return m.removeDocumentFromQueue(std::move(document));
  }
  return []() -> QCoro::Task<> { co_return; }();
}

void FiscalEntryView::buildTree() {
  const ScreenPage page(this);
  m_page = page.scroll;
  m_page->viewport()->installEventFilter(this);
  // The callbacks outlive this function, so they capture this pointer by value.
  FiscalEntryModel* m = m_model;

  m_header = new FiscalEntryHeader({
      [m]() -> QCoro::Task<> { co_await m->loadData(); },
      [m] { return m->syncClassified(); },
      [m] { return m->uploadManualXml(); },
      [m] { return m->launchManualXml(); },
      [this] { return showFiscalEntryHelp(this); },
  });
  page.column->addWidget(m_header);
  m_summary = new FiscalEntryDonutSummary;
  page.column->addWidget(m_summary);
  m_rules = new FiscalEntryRulesCard(
      {m->mainCfop(), m->entryCfop(), m->supplierDocuments()},
      {[m](QString branchId) { m->selectRuleBranch(std::move(branchId)); },
       [m](std::optional<FiscalEntryOperationOption> option) {
         m->selectOperation(std::move(option));
       },
       [m](std::optional<QString> mode) { m->setTaxRuleMode(std::move(mode)); },
       [m](bool expanded) { m->setRulesExpanded(expanded); }, [m] { return m->saveRule(); },
       [m](FiscalEntryOperationRule rule) { return m->deleteOperationRule(std::move(rule)); }});
  page.column->addWidget(m_rules);
  m_documents = new FiscalEntryDocumentsCard(
      {[m](QString filter) { m->setStatusFilter(std::move(filter)); },
       [this](FiscalEntryDocument document, TileAction action) {
         return runTileAction(std::move(document), action);
       },
       [m](QString value, QString label) { m->copyValue(std::move(value), std::move(label)); }});
  page.column->addWidget(m_documents);
  // Takes the height the cards leave over, so a short page keeps them at the top instead of
  // stretching them.
  page.column->addStretch(1);
}

// The resize is only observed: the base class still decides the result, so the viewport gets its
// event. m_page is null until buildTree() sets it.
bool FiscalEntryView::eventFilter(QObject* watched, QEvent* event) {
  if (m_page && watched == m_page->viewport() && event->type() == QEvent::Resize) fitQueue();
  return ScreenView::eventFilter(watched, event);
}

// With tiles, a viewport 900 px high gives a least height of 852, and one of 400 px gives 420, as
// 352 would be too little. Without tiles, 0 lifts the limit.
void FiscalEntryView::fitQueue() {
  // Scrolled down to, a queue with tiles fills the page's height; the bar or the empty box keep
  // the card at their own height.
  m_documents->setMinimumHeight(
      m_showsTiles ? std::max(kLeastQueueHeight, m_page->viewport()->height() - 48) : 0);
}

// Passes the whole state on at every change, without tracking what changed; just the queue's
// height is adjusted on a difference.
void FiscalEntryView::render() {
  const FiscalEntryModel& m = *m_model;
  m_header->render({m.loading(), m.syncing(), m.uploadingXml(), m.launchingXml()});
  m_summary->render({m.queueDocumentCount(), m.summary().launchedToday, m.donutCounts()});

  FiscalEntryRulesCardInput rules;
  rules.branches = m.branches().branches();
  rules.rules = m.rules();
  rules.operations = m.operations();
  rules.rulesLoading = m.rulesLoading();
  rules.rulesExpanded = m.rulesExpanded();
  rules.ruleBranchId = m.ruleBranchId();
  rules.selectedOperationKey = m.selectedOperationKey();
  rules.taxRuleMode = m.taxRuleMode();
  rules.savingRule = m.savingRule();
  m_rules->render(rules);

  FiscalEntryDocumentsCardInput input;
  input.documents = m.queueDocuments();
  input.version = m.queueVersion();
  input.statusFilter = m.statusFilter();
  input.loading = m.loading();
  input.busyDocumentId = m.activatingDocumentId();
  // While loading there are no tiles to make room for, even if the model still holds documents.
  const bool tiles = !input.loading && !input.documents.isEmpty();
  m_documents->render(input);
  // m_showsTiles starts false, matching a card with no least height, so the first queue with tiles
  // triggers the fit. Later height changes of the window come through eventFilter().
  if (tiles != m_showsTiles) {
    m_showsTiles = tiles;
    fitQueue();
  }
}
