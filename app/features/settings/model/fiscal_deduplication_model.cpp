/*
 * Drives the fiscal clean-up from the settings screen and holds what that screen shows of it.
 * Preview and apply share one coroutine, run(), told apart by a flag: it checks the scope, raises
 * a busy flag, sends the request and turns the reply into a new result or an error message. The
 * setters drop the result, and canApply() needs one, so after a change of scope a run has to
 * succeed before apply() gets past its checks.
 */
#include "app/features/settings/model/fiscal_deduplication_model.h"

#include "app/api/monitor_api_config.h"
#include "app/api/reply_read.h"
#include "app/api/service_call.h"
#include "app/helpers/app_helpers.h"
#include "app/api/failure_texts/monitor_failure_texts.h"
#include "app/platform/app_context.h"
#include "app/platform/ui_port.h"
#include "app/state/branches/branch_directory.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// The reply read as a result: a refusal fails with its body (or the communication text when it
// has none), anything but a JSON object with the panel's own text.
Result<FiscalDeduplicationResult> readRun(const Result<HttpResponse>& response) {
  JsonReplyPolicy policy;
  policy.refusal = [](const HttpResponse& refused) {
    const QString body = QString::fromUtf8(refused.body);
    return Failure::exception(body.isEmpty() ? communicationFailedText() : body);
  };
  policy.notAnObjectText = u"Resposta inesperada do saneamento fiscal."_s;
  const Result<Json> object = readJsonReply(response, policy);
  if (!object) return object.failure();
  return FiscalDeduplicationResult::fromJson(*object);
}

}  // namespace

FiscalDeduplicationModel::FiscalDeduplicationModel(AppContext& context,
                                                   const BranchDirectory& branches,
                                                   ConfirmApply confirmApply, QObject* parent)
    : ScreenModel(parent),
      m_context(context),
      m_branches(branches),
      m_confirmApply(std::move(confirmApply)) {}

// Checked against the directory on every call, with the stored choice left untouched, so the
// dropdown and the request go by the same value.
QString FiscalDeduplicationModel::registrationBranch() const {
  return validBranchSelection(m_branches.branches(), m_registrationBranch);
}

// A result whose reply says it was applied cannot be applied a second time, and one with 0 groups
// leaves nothing to apply.
bool FiscalDeduplicationModel::canApply() const {
  return m_result && m_result->groupsFound >= 1 && !m_result->applied && !busy();
}

void FiscalDeduplicationModel::setRegistrationBranch(QString branch) {
  // The scope is frozen during a run: the request was built from the old one, and its result would
  // otherwise show up beside the new one.
  if (busy()) return;
  m_registrationBranch = std::move(branch);
  m_result.reset();
  m_message.clear();
  notify();
}

void FiscalDeduplicationModel::setIncludeIcms(bool on) {
  if (busy()) return;
  m_includeIcms = on;
  m_result.reset();
  notify();
}

void FiscalDeduplicationModel::setIncludePisCofins(bool on) {
  if (busy()) return;
  m_includePisCofins = on;
  m_result.reset();
  notify();
}

QCoro::Task<> FiscalDeduplicationModel::runPreview() {
  co_await run(false);
}

std::optional<Json> FiscalDeduplicationModel::sendableBranchCode() {
  std::optional<Json> code = deduplicationBranchCode(registrationBranch());
  if (!code)
    m_context.ui.toast(ToastKind::Warning,
                       u"Esta filial nao tem codigo numerico para o saneamento."_s);
  return code;
}

QCoro::Task<> FiscalDeduplicationModel::apply() {
  // The branch check stands before canApply(), so a branch that cannot be sent gets its warning
  // even when there is no result to apply.
  if (busy() || !sendableBranchCode() || !canApply()) co_return;
  const auto guard = lifeGuard();
  if (!guard) co_return;
  // No busy flag is up while the operator types, so run() makes its own busy() test once the
  // answer is in.
  const bool confirmed = co_await m_confirmApply(m_result);
  if (!guard || !confirmed) co_return;
  co_await run(true);
}

QCoro::Task<> FiscalDeduplicationModel::run(bool apply) {
  if (busy()) co_return;
  if (!m_includeIcms && !m_includePisCofins) {
    m_context.ui.toast(ToastKind::Warning, u"Selecione ICMS ou PIS/COFINS."_s);
    co_return;
  }
  const std::optional<Json> branchCode = sendableBranchCode();
  if (!branchCode) co_return;
  const auto guard = lifeGuard();
  if (!guard) co_return;
  // Exactly one flag goes up, and before the coroutine first suspends, so a second run() started
  // while the reply is pending stops at the busy() test.
  m_previewing = !apply;
  m_applying = apply;
  m_message = apply ? u"Aplicando saneamento fiscal..."_s : u"Conferindo duplicidades fiscais..."_s;
  notify();

  Json body = deduplicationBody(apply, *branchCode, m_includeIcms, m_includePisCofins);
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, monitor_api::kTaxDeduplication, PathArgs(),
                           Query(), std::move(body));
  // The screen may have been left during the wait, so the guard is tested before any member is
  // touched again.
  if (!guard) co_return;

  // Both flags drop before the reply is read, so success and failure alike leave the model ready
  // for another run.
  m_previewing = m_applying = false;
  const Result<FiscalDeduplicationResult> read = readRun(response);
  if (!read) {
    // The result shown before stays, with its state.
    m_message = formatConnectionError(read.failure());
    notify();
    m_context.ui.toast(ToastKind::Error, m_message);
    co_return;
  }
  m_result = *read;
  if (apply)
    m_message = u"Saneamento aplicado."_s;
  else
    m_message = read->groupsFound != 0 ? u"Previa pronta. Confira os grupos antes de aplicar."_s
                                       : u"Nenhuma duplicidade encontrada."_s;
  notify();
  if (apply) m_context.ui.toast(ToastKind::Success, u"Tributacoes duplicadas saneadas."_s);
}
