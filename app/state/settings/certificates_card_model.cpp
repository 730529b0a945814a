/*
 * Runs the certificate card: it loads the certificate states, uploads an archive and deletes one,
 * as coroutines that call the monitor service. The shared state is a status list and a set of busy
 * branch ids, and changes to either are announced through `notify()`. The model may be gone when a
 * wait ends, so the life guard is tested before members are touched again. An upload goes from
 * picker to passphrase to request to list update, and the branch is marked busy only once both
 * dialogs are done.
 */
#include "app/state/settings/certificates_card_model.h"

#include "app/api/failure_texts/monitor_failure_texts.h"
#include "app/api/monitor_api_config.h"
#include "app/api/reply_read.h"
#include "app/api/service_call.h"
#include "app/helpers/json_read.h"
#include "app/helpers/size_limit_texts.h"
#include "app/platform/app_context.h"
#include "app/platform/file_picker.h"
#include "app/platform/ui_port.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// An A1 archive holds a key and its certificate chain, a few KB: far more is no certificate.
constexpr qint64 kCertificateMaxBytes = 1 << 20;

QList<FiscalDocumentCertificateStatus> withoutBranch(
    const QList<FiscalDocumentCertificateStatus>& statuses, const QString& branchId) {
  QList<FiscalDocumentCertificateStatus> kept;
  for (const FiscalDocumentCertificateStatus& status : statuses)
    if (status.branchId != branchId) kept.append(status);
  return kept;
}

}  // namespace

CertificatesCardModel::CertificatesCardModel(AppContext& context, QObject* parent)
    : StatePart(parent), m_context(context) {}

QCoro::Task<> CertificatesCardModel::load() {
  const auto guard = lifeGuard();
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, monitor_api::kCertificates);
  if (!guard) co_return;
  // No answer or a body that is no JSON shows no certificate; a refusal or other JSON keeps
  // what is shown.
  ListReplyPolicy policy;
  policy.noAnswer = ListReplyPolicy::Shortfall::Empty;
  policy.notJson = ListReplyPolicy::Shortfall::Empty;
  std::optional<QList<FiscalDocumentCertificateStatus>> statuses =
      readListReply<FiscalDocumentCertificateStatus>(response, policy).value();
  // An empty optional means the list stays as it is; an empty list, by contrast, goes on and
  // clears it.
  if (!statuses) co_return;
  m_certificateStatuses = *std::move(statuses);
  notify();
}

// The branch name becomes the prompt's label, so the user sees whose archive is meant. An empty
// optional makes `upload` stop without a message.
QCoro::Task<std::optional<QString>> CertificatesCardModel::askPassphrase(QString branchName) {
  TextPromptRequest request(u"Senha do certificado A1"_s);
  request.label = std::move(branchName);
  request.hint = u"Senha do .pfx/.p12"_s;
  request.cancelLabel = u"Cancelar"_s;
  request.confirmLabel = u"Salvar"_s;
  request.masked = true;
  co_return co_await m_context.ui.askText(std::move(request));
}

// Each call with true needs one with false on every path where the model survives, or upload and
// removal stay blocked for that branch. The set holds no count, so a single false clears the mark.
void CertificatesCardModel::setBusy(const QString& branchId, bool busy) {
  if (busy)
    m_certificateBusyBranchIds.insert(branchId);
  else
    m_certificateBusyBranchIds.remove(branchId);
  notify();
}

// `branch` is taken by value because the coroutine can outlast the caller's object: a reference
// could dangle across the dialogs and the request.
QCoro::Task<> CertificatesCardModel::upload(BranchConfig branch) {
  const auto guard = lifeGuard();
  // Checked before the picker opens: a second press while busy does nothing at all.
  if (!guard || m_certificateBusyBranchIds.contains(branch.id)) co_return;
  QStringList extensions{u"pfx"_s, u"p12"_s};
  FilePick pick = co_await m_context.filePicker.pickFile(
      u"Selecionar certificado A1"_s, std::move(extensions), kCertificateMaxBytes);
  if (!guard) co_return;
  if (const auto* tooLarge = std::get_if<PickTooLarge>(&pick)) {
    showTrimmedInlineMessage(m_context.ui, fileTooLargeText(tooLarge->name, kCertificateMaxBytes));
    co_return;
  }
  // Not const, so that the bytes can be moved into the form. A cancelled pick and an empty file
  // both end here without a message.
  auto* picked = std::get_if<PickedFile>(&pick);
  if (!picked || picked->bytes.isEmpty()) co_return;
  std::optional<QString> passphrase = co_await askPassphrase(branch.name);
  if (!guard || !passphrase) co_return;
  // The busy test again: another press may have started an operation while the dialogs were up.
  if (m_certificateBusyBranchIds.contains(branch.id)) co_return;

  // Nothing suspends between the busy test above and this mark, so another press on the same
  // thread cannot slip in between.
  setBusy(branch.id, true);
  PathArgs args{{u"branchId"_s, branch.id}};
  MultipartBody form;
  form.fields.append({u"passphrase"_s, std::move(*passphrase)});
  form.fields.append({u"environment"_s, kProductionEnvironment.toString()});
  form.fields.append({u"enabled"_s, u"true"_s});
  form.files.append({u"certificate"_s, picked->name, std::move(picked->bytes)});
  // Lets go of the passphrase and the pick before the wait for the reply. `picked` points into
  // `pick`, so it must not be used after the next assignment.
  passphrase.reset();
  pick = PickCancelled{};
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, monitor_api::kCertificateUpload,
                           std::move(args), Query(), std::move(form));
  if (!guard) co_return;

  bool reload = false;
  // `read` lives through the whole if/else chain, so `text` and `body` may refer into it.
  if (const auto read = jsonOrFailureText(response);
      const auto* text = std::get_if<QString>(&read)) {
    showTrimmedInlineMessage(m_context.ui, *text);
  } else if (const Json& body = std::get<Json>(read); body.is_object()) {
    // The branch's entry moves to the end; the others keep their order.
    m_certificateStatuses = withoutBranch(m_certificateStatuses, branch.id);
    m_certificateStatuses.append(FiscalDocumentCertificateStatus::fromJson(body));
    notify();
  } else {
    // JSON that is no object does not give the branch's new state, so the full list is fetched
    // instead. The branch stays busy until that has ended.
    reload = true;
  }
  if (reload) {
    co_await load();
    if (!guard) co_return;
  }
  setBusy(branch.id, false);
}

// No dialog opens here, so one busy test is enough: the mark is set before the first wait.
QCoro::Task<> CertificatesCardModel::remove(BranchConfig branch) {
  const auto guard = lifeGuard();
  if (!guard || m_certificateBusyBranchIds.contains(branch.id)) co_return;
  setBusy(branch.id, true);
  PathArgs args{{u"branchId"_s, branch.id}};
  const Result<HttpResponse> response = co_await callService(
      m_context, Service::Monitor, monitor_api::kCertificateDelete, std::move(args));
  if (!guard) co_return;

  // The entry leaves the list only when the backend answers below 400, and then without a reload.
  // Both failures show a message and keep the list.
  if (!response) {
    showTrimmedInlineMessage(m_context.ui, formatConnectionError(response.failure()));
  } else if (response->status >= 400) {
    showTrimmedInlineMessage(m_context.ui, httpBodyMessage(*response));
  } else {
    m_certificateStatuses = withoutBranch(m_certificateStatuses, branch.id);
    notify();
  }
  // Reached after success and failure alike. When the guard fails it is skipped, since the set is
  // gone with the model.
  setBusy(branch.id, false);
}
