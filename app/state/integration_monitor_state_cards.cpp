#include "app/platform/ui_port.h"
#include "app/state/branches/branch_directory.h"
#include "app/state/integration_monitor_state.h"
#include "app/state/session/erp_session.h"
#include "app/state/settings/certificates_card_model.h"
#include "app/state/settings/lc224_card_model.h"
#include "app/state/settings/lc224_list.h"
#include "app/state/settings/pending_cfop_rules_model.h"
#include "app/state/settings/settings_form.h"

// The settings cards' operations: what they need of the other parts is read here, the rest is
// the cards' own.

using namespace Qt::StringLiterals;

namespace {

// The NCM lists as typed and the branch the card's filter names.
nlohmann::ordered_json lc224Lists(const Lc224CardModel& card, const BranchDirectory& branches,
                                  const SettingsForm& form) {
  return lc224Payload(card.lc224Filter(), branches.branches(),
                      form.lc224InclusionController().text(),
                      form.lc224ExceptionController().text());
}

}  // namespace

void IntegrationMonitorState::setLc224Filter(QString filter) {
  m_lc224->setLc224Filter(std::move(filter));
}

QCoro::Task<> IntegrationMonitorState::importLc224Csv(Lc224List list) {
  return m_lc224->importList(list == Lc224List::Inclusion ? &m_form->lc224InclusionController()
                                                          : &m_form->lc224ExceptionController());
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

QCoro::Task<> IntegrationMonitorState::loadFiscalDocumentCertificates() {
  return m_certificates->load();
}

QCoro::Task<> IntegrationMonitorState::uploadFiscalDocumentCertificate(BranchConfig branch) {
  return m_certificates->upload(std::move(branch));
}

QCoro::Task<> IntegrationMonitorState::deleteFiscalDocumentCertificate(BranchConfig branch) {
  return m_certificates->remove(std::move(branch));
}

QCoro::Task<> IntegrationMonitorState::loadCfopPendingRules() {
  return m_cfopRules->load();
}
