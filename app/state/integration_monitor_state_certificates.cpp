#include "app/api/http_client.h"
#include "app/api/monitor_api_config.h"
#include "app/api/reply_read.h"
#include "app/helpers/failure_text.h"
#include "app/helpers/size_limit_texts.h"
#include "app/state/integration_monitor_state.h"
#include "app/platform/file_picker.h"
#include "app/platform/ui_port.h"

// A branch's A1 certificate: upload (archive, passphrase, multipart form) and removal, one
// operation at a time per branch. The backend validates the archive and answers with the
// branch's new state; the app never opens it. Failures go to the message bar. The archive and
// its passphrase are secrets: they go into the request and nowhere else.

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

QCoro::Task<std::optional<QString>> IntegrationMonitorState::askCertificatePassphrase(
    QString label) {
  // A named request: g++ 12 destroys a braced temporary inside a wait twice.
  TextPromptRequest request;
  request.title = u"Senha do certificado A1"_s;
  request.label = std::move(label);
  request.hint = u"Senha do .pfx/.p12"_s;
  request.cancelLabel = u"Cancelar"_s;
  request.confirmLabel = u"Salvar"_s;
  request.masked = true;
  co_return co_await m_context.ui.askText(std::move(request));
}

void IntegrationMonitorState::setCertificateBusy(const QString& branchId, bool busy) {
  update(StateGroup::Certificates, [&] {
    if (busy)
      m_certificateBusyBranchIds.insert(branchId);
    else
      m_certificateBusyBranchIds.remove(branchId);
  });
}

QCoro::Task<> IntegrationMonitorState::uploadFiscalDocumentCertificate(BranchConfig branch) {
  const auto guard = lifeGuard();
  // Checked before the picker opens: a second press while busy does nothing at all.
  if (!guard || m_certificateBusyBranchIds.contains(branch.id)) co_return;
  // Built before the wait: g++ 12 mishandles a braced temporary inside one.
  QStringList extensions{u"pfx"_s, u"p12"_s};
  FilePick pick = co_await m_context.filePicker.pickFile(
      u"Selecionar certificado A1"_s, std::move(extensions), kCertificateMaxBytes);
  if (!guard) co_return;
  if (const auto* tooLarge = std::get_if<PickTooLarge>(&pick)) {
    showInlineMessage(fileTooLargeText(tooLarge->name, kCertificateMaxBytes));
    co_return;
  }
  auto* picked = std::get_if<PickedFile>(&pick);
  if (!picked || picked->bytes.isEmpty()) co_return;
  std::optional<QString> passphrase = co_await askCertificatePassphrase(branch.name);
  if (!guard || !passphrase) co_return;
  // The busy test again: another press may have started an operation while the dialogs were up.
  if (m_certificateBusyBranchIds.contains(branch.id)) co_return;

  setCertificateBusy(branch.id, true);
  Result<HttpResponse> response;
  const PathArgs args{{u"branchId"_s, branch.id}};
  if (auto request = monitorRequest(m_context.urls, monitor_api::kCertificateUpload, args)) {
    MultipartBody form;
    form.fields.append({u"passphrase"_s, std::move(*passphrase)});
    form.fields.append({u"environment"_s, u"producao"_s});
    form.fields.append({u"enabled"_s, u"true"_s});
    form.files.append({u"certificate"_s, picked->name, std::move(picked->bytes)});
    passphrase.reset();
    pick = PickCancelled{};
    response = co_await m_context.http.send(
        withMultipartBody(std::move(request).value(), std::move(form)));
  } else {
    response = request.failure();
  }
  if (!guard) co_return;

  bool reload = false;
  if (const auto read = jsonOrFailureText(response);
      const auto* text = std::get_if<QString>(&read)) {
    showInlineMessage(*text);
  } else if (const Json& body = std::get<Json>(read); body.is_object()) {
    // The branch's entry moves to the end; the others keep their order.
    update(StateGroup::Certificates, [&] {
      m_certificateStatuses = withoutBranch(m_certificateStatuses, branch.id);
      m_certificateStatuses.append(FiscalDocumentCertificateStatus::fromJson(body));
    });
  } else {
    reload = true;
  }
  // No wait inside the branches above: g++ 12 mishandles a suspension in an if's own scope.
  if (reload) {
    co_await loadFiscalDocumentCertificates();
    if (!guard) co_return;
  }
  setCertificateBusy(branch.id, false);
}

QCoro::Task<> IntegrationMonitorState::deleteFiscalDocumentCertificate(BranchConfig branch) {
  const auto guard = lifeGuard();
  if (!guard || m_certificateBusyBranchIds.contains(branch.id)) co_return;
  setCertificateBusy(branch.id, true);
  Result<HttpResponse> response;
  const PathArgs args{{u"branchId"_s, branch.id}};
  if (auto request = monitorRequest(m_context.urls, monitor_api::kCertificateDelete, args))
    response = co_await m_context.http.send(std::move(request).value());
  else
    response = request.failure();
  if (!guard) co_return;

  if (!response)
    showInlineMessage(formatConnectionError(response.failure()));
  else if (response->status >= 400)
    showInlineMessage(httpBodyMessage(*response));
  else
    update(StateGroup::Certificates,
           [&] { m_certificateStatuses = withoutBranch(m_certificateStatuses, branch.id); });
  setCertificateBusy(branch.id, false);
}
