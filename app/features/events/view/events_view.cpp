#include "app/features/events/view/events_view.h"

#include <QVBoxLayout>

#include "app/features/events/model/events_model.h"
#include "app/features/events/view/events_page.h"
#include "app/platform/app_context.h"
#include "app/platform/clock.h"
#include "app/state/branches/branch_directory.h"

using namespace Qt::StringLiterals;

EventsView::EventsView(AppContext& context, const BranchDirectory& branches,
                       StartBrivexActivity startBrivexActivity,
                       FinishBrivexActivity finishBrivexActivity, QWidget* parent)
    : ScreenView(parent),
      m_context(context),
      m_model(new EventsModel(context, branches, std::move(startBrivexActivity),
                              std::move(finishBrivexActivity), this)) {
  setObjectName(u"EventsView"_s);
  // The buttons' own spinners follow the model's flags, so none waits on the task itself.
  m_page = new EventsPage({
      [this](const QString& branchId) { m_model->selectBranch(branchId); },
      [this] { m_model->loadEventsData(); },
      [this] { m_model->checkBrivexReturns(); },
      [this] { m_model->clearCommunications(); },
  });
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(m_page);
  renderOn(m_model, &StatePart::changed);
  renderOn(&branches, &StatePart::changed);
  render();
  m_model->start();
}

EventsView::~EventsView() {
  // Replies still on their way find the screen gone.
  m_model->markLeft();
}

void EventsView::render() {
  m_page->render({m_model->branches().branches(), m_model->selectedBranchId(),
                  m_model->communications(), m_model->communicationsVersion(),
                  m_model->auditEntries(), m_model->auditVersion(), m_model->loading(),
                  m_model->checkingReturns(), m_model->clearing(), m_context.clock.now()});
}
