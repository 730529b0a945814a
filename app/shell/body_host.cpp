/*
 * Keeps one screen widget in its layout that matches the state's current body choice. Change
 * signals ask m_render for a render; render() swaps the screen only if the choice differs or no
 * body exists, then hands the session's values to the gate when that is the body. Screens come
 * from m_factory, which falls back to buildScreen, the table from views to widgets. The host and
 * the screens' callbacks hold on to the state without owning it, so the state must outlive them.
 */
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
#include "app/shell/settings_view_input_from.h"
#include "app/shell/trelmo_required_view.h"
#include "app/state/activity/brivex_activity.h"
#include "app/state/integration_monitor_state.h"
#include "app/state/navigation/navigation.h"
#include "app/state/session/erp_session.h"

BodyHost::BodyHost(IntegrationMonitorState& state, ScreenFactory factory, QWidget* parent)
    : QWidget(parent),
      m_state(state),
      m_factory(std::move(factory)),
      m_layout(new QVBoxLayout(this)),
      m_render(this, [this] { render(); }) {
  setObjectName(QStringLiteral("BodyHost"));
  m_layout->setContentsMargins(0, 0, 0, 0);
  // An empty std::function tests as false, so a host made without a factory uses the routing
  // table. This has to come before the first render, which calls m_factory.
  if (!m_factory)
    m_factory = [&state](const BodyChoice& choice, QWidget* parent) {
      return buildScreen(state, choice, parent);
    };
  // What decides the body and fills the gate: the view, the ERP check, the branches and the
  // login typed in the form, as the state announces them.
  connect(&state, &IntegrationMonitorState::changed, this, [this] { m_render.request(); });
  // Rendered directly and not through m_render, so the first body is built here without waiting
  // for a change signal.
  render();
}

QWidget* BodyHost::buildScreen(IntegrationMonitorState& state, const BodyChoice& choice,
                               QWidget* parent) {
  IntegrationMonitorState* s = &state;
  // The gate comes before the view: whatever view is chosen, its screen is not built while the
  // gate is up. The gate's callback leads to the settings.
  if (choice.gate)
    return new TrelmoRequiredView([s] { s->navigation().selectView(MonitorView::Settings); },
                                  parent);
  AppContext& context = state.context();
  const BranchDirectory& branches = state.branchDirectory();
  const FinishBrivexActivity finish = [s](QString title, QString message) {
    s->activity().finish(std::move(title), std::move(message));
  };
  const RefreshMonitorData refresh = [s] { return s->refreshMonitorData(); };
  switch (choice.view) {
    case MonitorView::Dashboard:
      return new DashboardView(context, branches, state.activity(), parent);
    case MonitorView::Products:
      return new ProductsView(context, branches, refresh, parent);
    case MonitorView::Pricing:
      return new PricingView(context, parent);
    case MonitorView::FiscalEntry:
      return new FiscalEntryView(context, branches, refresh, finish, parent);
    case MonitorView::FiscalDocuments:
      return new FiscalDocumentsView(context, parent);
    case MonitorView::SpedIcmsIpi:
      return new SpedView(context, SpedModuleKind::IcmsIpi, branches, parent);
    case MonitorView::SpedContribuicoes:
      return new SpedView(context, SpedModuleKind::Contribuicoes, branches, parent);
    case MonitorView::Branches:
      return new BranchesView(context, branches, parent);
    case MonitorView::Events:
      return new EventsView(
          context, branches,
          [s](QString title, QString message, std::optional<QString> key,
              std::optional<QDateTime> at) {
            s->activity().start(std::move(title), std::move(message), std::move(key),
                                std::move(at));
          },
          finish, parent);
    case MonitorView::Settings:
      return new SettingsView(context, settingsViewInputFrom(state), parent);
  }
  // Reached only for a value outside the cases. With no default branch, compilers can warn when a
  // new view is not routed. render() accepts the null: it adds nothing and tries again at the next
  // render.
  return nullptr;
}

void BodyHost::render() {
  const BodyChoice choice = m_state.bodyChoice();
  // m_choice starts empty and so differs from any choice. The second test covers a factory that
  // gave null and a body destroyed elsewhere, since a QPointer clears itself.
  if (m_choice != choice || !m_body) {
    // The old screen is left before the new one is built, so late replies to it are already shut
    // out and the layout does not hold both.
    if (m_body) leave(m_body);
    m_choice = choice;
    m_body = m_factory(choice, this);
    if (m_body) m_layout->addWidget(m_body);
  }
  // Runs at every render and not just after a swap, because the check's progress and message
  // change while the gate stays up.
  refreshGate();
}

void BodyHost::refreshGate() {
  // The cast gives null for a missing body and for every other screen, so only the gate is filled.
  if (auto* gate = qobject_cast<TrelmoRequiredView*>(m_body.data())) {
    const ErpSession& session = m_state.session();
    gate->setValues(session.validatingTrelmo(), session.trelmoMessage(),
                    session.startupSetupMissingItems());
  }
}

void BodyHost::leave(QWidget* body) {
  // Leaving takes effect before the widget goes: every model under it drops its late replies.
  for (ScreenModel* model : body->findChildren<ScreenModel*>()) model->markLeft();
  // Hidden at once because the deletion comes later; otherwise the old screen would stay visible
  // with the new one.
  body->hide();
  m_layout->removeWidget(body);
  // Deferred to the event loop, so a handler of the old screen that is still on the call stack
  // does not return into a destroyed object.
  body->deleteLater();
}
