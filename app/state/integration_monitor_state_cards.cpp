#include "app/platform/ui_port.h"
#include "app/state/branches/branch_directory.h"
#include "app/state/integration_monitor_state.h"
#include "app/state/session/erp_session.h"
#include "app/state/settings/lc224_card_model.h"
#include "app/state/settings/lc224_list.h"
#include "app/state/settings/settings_form.h"

// The LC 224 card's operations that read the other parts: the lists typed in the settings form,
// the branches its filter names and the ERP check; the rest is the card's own.

using namespace Qt::StringLiterals;

namespace {

// The NCM lists as typed and the branch the card's filter names.
nlohmann::ordered_json lc224Lists(const Lc224CardModel& card, const BranchDirectory& branches,
                                  const SettingsForm& form) {
  return lc224Payload(card.lc224Filter(), branches.branches(), form.lc224InclusionText().text(),
                      form.lc224ExceptionText().text());
}

}  // namespace

QCoro::Task<> IntegrationMonitorState::importLc224Csv(Lc224List list) {
  return m_lc224->importList(list == Lc224List::Inclusion ? &m_form->lc224InclusionText()
                                                          : &m_form->lc224ExceptionText());
}

QCoro::Task<> IntegrationMonitorState::previewLc224() {
  if (!m_session->trelmoValidated()) {
    m_context.ui.toast(ToastKind::Warning, u"Conferir o Trelmo antes de consultar a LC 224."_s);
    co_return;
  }
  co_await m_lc224->preview(lc224Lists(*m_lc224, *m_branches, *m_form));
}

QCoro::Task<> IntegrationMonitorState::applyLc224() {
  return m_lc224->apply(lc224Lists(*m_lc224, *m_branches, *m_form));
}
