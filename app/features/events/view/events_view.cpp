/*
 * Ties the events screen's model to its page: the page's controls call the model through lambdas,
 * and the changed signals of the model and of the branch list are both hooked to render(), which
 * reads the model's whole state again into an EventsPageInput. No copy of what is shown is kept
 * here. The context is held by reference, for its clock, so it must outlive the view.
 */
#include "app/features/events/view/events_view.h"

#include <QVBoxLayout>

#include "app/features/events/model/events_model.h"
#include "app/features/events/view/events_page.h"
#include "app/platform/app_context.h"
#include "app/platform/clock.h"
#include "app/state/branches/branch_directory.h"

using namespace Qt::StringLiterals;

// The model is made in the initializer list because the page's lambdas and render() both go
// through m_model. The toolbar's lambdas are given by position, so their order must stay that of
// AuditLogToolbarActions.
EventsView::EventsView(AppContext& context, const BranchDirectory& branches,
                       StartBrivexActivity startBrivexActivity,
                       FinishBrivexActivity finishBrivexActivity, QWidget* parent)
    : ScreenView(parent),
      m_context(context),
      m_model(new EventsModel(context, branches, std::move(startBrivexActivity),
                              std::move(finishBrivexActivity), this)) {
  setObjectName(u"EventsView"_s);
  // The buttons' own spinners follow the model's flags, so none waits on the task itself.
  m_page = new EventsPage({.toolbar = {
                               [this](const QString& branchId) { m_model->selectBranch(branchId); },
                               [this] { m_model->loadEventsData(); },
                               [this] { m_model->checkBrivexReturns(); },
                               [this] { m_model->clearCommunications(); },
                           },
                           .copy = [this](const QString& text) { m_model->copy(text); }});
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(m_page);
  renderOn(m_model, &StatePart::changed);
  renderOn(&branches, &StatePart::changed);
  render();
  // Started last, once the page shows the model's first state and the changed signals are hooked
  // up.
  m_model->start();
}

void EventsView::render() {
  // Taken whole on each render, the clock's time with it, so the relative times count from this
  // render.
  m_page->render({.branches = m_model->branches().branches(),
                  .selectedBranchId = m_model->selectedBranchId(),
                  .communications = m_model->communications(),
                  .communicationsVersion = m_model->communicationsVersion(),
                  .auditEntries = m_model->auditEntries(),
                  .auditVersion = m_model->auditVersion(),
                  .loading = m_model->loading(),
                  .checkingReturns = m_model->checkingReturns(),
                  .clearing = m_model->clearing(),
                  .now = m_context.clock.now()});
}
