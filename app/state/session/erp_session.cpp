/*
 * Holds the last known ERP validation and answers the start-up gate's questions. Each answer is
 * computed afresh from the form, the branches and the validated flag, so nothing cached can go
 * stale. Form and branches are references and must outlive this object.
 */
#include "app/state/session/erp_session.h"

#include "app/state/branches/branch_directory.h"
#include "app/state/session/erp_requests.h"
#include "app/state/settings/settings_form.h"
#include "app/state/settings/settings_payload.h"

ErpSession::ErpSession(AppContext& context, const SettingsForm& form,
                       const BranchDirectory& branches, QObject* parent)
    : StatePart(parent), m_context(context), m_form(form), m_branches(branches) {}

gate_texts::SetupFacts ErpSession::setupFacts() const {
  return {m_form.trelmoUserText().text(), m_form.trelmoPasswordText().text(), m_trelmoValidated,
          m_branches.branches()};
}

bool ErpSession::hasLocalTrelmoConfig() const {
  return setupFacts().hasLocalTrelmoConfig();
}

bool ErpSession::hasStartupSetupIssues() const {
  return gate_texts::hasStartupSetupIssues(setupFacts());
}

QStringList ErpSession::startupSetupMissingItems() const {
  return gate_texts::startupSetupMissingItems(setupFacts());
}

QList<BranchConfig> ErpSession::enabledBranchesWithoutToken() const {
  return gate_texts::enabledBranchesWithoutToken(m_branches.branches());
}

void ErpSession::apply(Change change) {
  // Only the fields present are written: a change holding just validating = false keeps both the
  // verdict and the message. One notification follows, even for an empty change.
  if (change.validated) m_trelmoValidated = *change.validated;
  if (change.validating) m_validatingTrelmo = *change.validating;
  if (change.message) m_trelmoMessage = std::move(*change.message);
  notify();
}

void ErpSession::reportLoginMissing() {
  apply({.validated = false, .message = trelmoLoginMissingMessage()});
}

// Not a coroutine itself: the payload is built from the form during this call, so later typing
// does not alter it. The reply is only returned; storing it takes a call to apply.
QCoro::Task<TrelmoBootstrapResult> ErpSession::validateConnection() {
  return validateTrelmoConnection(m_context, trelmoPayloadOf(m_form));
}
