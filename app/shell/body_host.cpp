#include "app/shell/body_host.h"

#include <QVBoxLayout>

#include "app/features/branches/view/branches_view.h"
#include "app/features/common/screen_model.h"
#include "app/features/dashboard/view/dashboard_view.h"
#include "app/features/events/view/events_view.h"
#include "app/features/fiscal_documents/view/fiscal_documents_view.h"
#include "app/features/fiscal_entry/view/fiscal_entry_view.h"
#include "app/features/pricing/view/pricing_view.h"
#include "app/features/products/view/products_view.h"
#include "app/features/settings/view/settings_view.h"
#include "app/features/sped/view/sped_view.h"
#include "app/shell/settings_inputs.h"
#include "app/shell/trelmo_required_view.h"
#include "app/state/integration_monitor_state.h"

BodyHost::BodyHost(IntegrationMonitorState& state, ScreenFactory factory, QWidget* parent)
    : QWidget(parent),
      m_state(state),
      m_factory(std::move(factory)),
      m_layout(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("BodyHost"));
  m_layout->setContentsMargins(0, 0, 0, 0);
  if (!m_factory)
    m_factory = [&state](const BodyChoice& choice, QWidget* parent) {
      return buildScreen(state, choice, parent);
    };
}

QWidget* BodyHost::buildScreen(IntegrationMonitorState& state, const BodyChoice& choice,
                               QWidget* parent) {
  IntegrationMonitorState* s = &state;
  if (choice.gate) return new TrelmoRequiredView([s] { s->openSettings(); }, parent);
  const FinishBrivexActivity finish = [s](QString title, QString message) {
    s->finishBrivexActivity(std::move(title), std::move(message));
  };
  const RefreshMonitorData refresh = [s] { return s->refreshMonitorData(); };
  switch (choice.view) {
    case MonitorView::Dashboard:
      return new DashboardView(state.branches(), state.branchDiagnostics(), state.lockStatus(),
                               parent);
    case MonitorView::Products:
      return new ProductsView(state.branches(), refresh, parent);
    case MonitorView::Pricing:
      return new PricingView(parent);
    case MonitorView::FiscalEntry:
      return new FiscalEntryView(state.branches(), refresh, finish, parent);
    case MonitorView::FiscalDocuments:
      return new FiscalDocumentsView(parent);
    case MonitorView::SpedIcmsIpi:
      return new SpedView(SpedModuleKind::IcmsIpi, state.branches(), parent);
    case MonitorView::SpedContribuicoes:
      return new SpedView(SpedModuleKind::Contribuicoes, state.branches(), parent);
    case MonitorView::Branches:
      return new BranchesView(state.branches(), parent);
    case MonitorView::Events:
      return new EventsView(
          state.branches(),
          [s](QString title, QString message, std::optional<QString> key,
              std::optional<QDateTime> at) {
            s->startBrivexActivity(std::move(title), std::move(message), std::move(key),
                                   std::move(at));
          },
          finish, parent);
    case MonitorView::Settings:
      return new SettingsView(settingsInputsFrom(state), parent);
  }
  return nullptr;
}

namespace {

// What each stateless screen shows of the state; other screens keep their own data.
StateGroups shownGroups(const BodyChoice& choice) {
  if (choice.gate) return {};
  switch (choice.view) {
    case MonitorView::Dashboard:
      return StateGroup::Branches | StateGroup::Lock | StateGroup::Diagnostics;
    case MonitorView::Branches:
      return StateGroup::Branches;
    case MonitorView::Settings:
      return StateGroup::View | StateGroup::Gate | StateGroup::Branches | StateGroup::SettingsForm |
             StateGroup::Commands | StateGroup::Certificates | StateGroup::Lc224 |
             StateGroup::CfopRules;
    default:
      return {};
  }
}

}  // namespace

void BodyHost::render(StateGroups groups) {
  const BodyChoice choice = m_state.bodyChoice();
  if (m_choice != choice || !m_body || (groups & shownGroups(choice))) {
    if (m_body) leave(m_body);
    m_choice = choice;
    m_body = m_factory(choice, this);
    if (m_body) m_layout->addWidget(m_body);
  }
  refreshGate();
}

void BodyHost::refreshGate() {
  if (auto* gate = qobject_cast<TrelmoRequiredView*>(m_body.data()))
    gate->setValues(m_state.validatingTrelmo(), m_state.trelmoMessage(),
                    m_state.startupSetupMissingItems());
}

void BodyHost::leave(QWidget* body) {
  // Leaving takes effect before the widget goes: every model under it drops its late replies.
  for (ScreenModel* model : body->findChildren<ScreenModel*>()) model->markLeft();
  body->hide();
  m_layout->removeWidget(body);
  body->deleteLater();
}
