/*
 * Carries out the operator's invoice and XML actions against the Monitor service and reports each
 * outcome as toasts. A call can end in three ways: no response, a status of 400 or more, or an
 * accepted reply. HTTP errors are toasted at once, while other failures are usually kept in a
 * local `failure` and toasted at the end, so one error isn't shown twice. Accepted replies lead to
 * a reload of the model's lists and, in most flows, to the app-wide refresh. Busy flags go up just
 * before the request and come down after the last reload.
 */
#include <algorithm>
#include <variant>

#include "app/api/monitor_api_config.h"
#include "app/api/service_call.h"
#include "app/api/failure_texts/fiscal_failure_texts.h"
#include "app/features/fiscal_entry/model/fiscal_entry_model.h"
#include "app/features/fiscal_entry/model/fiscal_entry_requests.h"
#include "app/helpers/app_helpers.h"
#include "app/api/failure_texts/monitor_failure_texts.h"
#include "app/helpers/size_limit_texts.h"
#include "app/models/branch_config.h"
#include "app/platform/app_context.h"
#include "app/platform/clipboard.h"
#include "app/platform/ui_port.h"
#include "app/state/branches/branch_directory.h"

// The invoice actions (remove, launch, activate, release, revalidate, the two dialogs), the
// manual XML upload and launch, and the classified sync. Each checks after every wait that the
// screen is still shown and drops what it got when it is not.

using namespace Qt::StringLiterals;

namespace {

// Built on the first call and kept, so the upload and the sync show the same warning and the
// reference stays valid.
const QString& noQualifyingBranchText() {
  static const QString text =
      u"Habilite uma filial e informe a chave Brivex em Configuracoes > Filiais."_s;
  return text;
}

}  // namespace

// One qualifying branch is enough; an empty list gives false. The list is read at each call, so a
// branch changed in the meantime counts.
bool FiscalEntryModel::anyBranchQualifies() const {
  const QList<BranchConfig>& listed = m_branches.branches();
  return std::any_of(listed.cbegin(), listed.cend(), hasActiveBrivexToken);
}

QCoro::Task<> FiscalEntryModel::refreshQuietly() {
  const auto guard = lifeGuard();
  const Result<void> refreshed = co_await m_refreshMonitorData();
  Q_UNUSED(refreshed);
  // Nothing after the wait touches the model, so the guard needs no check here.
  Q_UNUSED(guard);
}

// The document is taken by value so the coroutine keeps its own copy: a reload while the
// confirmation is open replaces `m_documents` and would leave a reference dangling.
QCoro::Task<> FiscalEntryModel::removeDocumentFromQueue(FiscalEntryDocument document) {
  const auto guard = lifeGuard();
  ConfirmRequest confirmation(u"Remover nota da fila?"_s,
                              u"Isto remove somente a pendencia do Monitor. A nota "_s +
                                  emptyAsDash(document.number) +
                                  u" nao sera removida do Trelmo nem da Brivex."_s,
                              u"Remover da fila"_s);
  const std::optional<bool> answer = co_await m_context.ui.confirm(std::move(confirmation));
  // Only an explicit yes goes on: an answer of false and no answer at all both differ from true.
  if (!guard || answer != true) co_return;
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, monitor_api::kFiscalEntryDocumentRemove,
                           fiscalEntryDocumentArgs(document.id));
  if (!guard) co_return;
  if (response && response->status >= 400) {
    m_context.ui.toast(ToastKind::Error, formatFiscalEntryHttpError(*response));
    co_return;
  }
  // From here `failed` means either that no response came or, after a removal that worked, that
  // the app refresh failed. In the second case the error toast follows the success toast.
  bool failed = !response;
  if (!failed) {
    m_context.ui.toast(ToastKind::Success, u"Nota removida da fila."_s);
    // The result is ignored because loadData() shows its own failure by default; the app refresh
    // below runs either way.
    co_await loadData();
    if (!guard) co_return;
    const Result<void> refreshed = co_await m_refreshMonitorData();
    if (!guard) co_return;
    failed = !refreshed;
  }
  if (failed) m_context.ui.toast(ToastKind::Error, communicationFailedText());
}

QCoro::Task<> FiscalEntryModel::launchDocumentInTrelmo(FiscalEntryDocument document) {
  const auto guard = lifeGuard();
  ConfirmRequest confirmation(
      u"Lancar nota no Trelmo?"_s,
      u"A nota "_s + emptyAsDash(document.number) +
          u" sera gravada no Trelmo com cabecalho, itens, estoque e financeiro. Use somente depois de conferir que ela esta pronta."_s,
      u"Lancar no Trelmo"_s);
  const std::optional<bool> answer = co_await m_context.ui.confirm(std::move(confirmation));
  if (!guard || answer != true) co_return;
  // A count, not a flag, because launches and loads may overlap: with two launches running it is
  // 2, and the first to end leaves 1, so loading() stays true. Each path on which the screen is
  // still shown must reach endLoading() below.
  ++m_loadingCount;
  notify();
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, monitor_api::kFiscalEntryLaunch,
                           fiscalEntryDocumentArgs(document.id));
  if (!guard) co_return;
  std::optional<Failure> failure;
  if (!response) {
    failure = response.failure();
  } else if (response->status >= 400) {
    m_context.ui.toast(ToastKind::Error, formatFiscalEntryHttpError(*response));
  } else {
    // The text passed in is the default message. A status that is empty or "launched" counts as
    // success; a different one shows the reply's message as an error, though the HTTP call itself
    // was accepted.
    const Result<ActionReply> reply = readActionReply(response->body, u"Nota lancada no Trelmo."_s);
    if (!reply)
      // The invoice may be written all the same: the reload below still runs.
      m_context.ui.toast(ToastKind::Error, formatFiscalEntryClientError(reply.failure()));
    else if (!reply->status.isEmpty() && reply->status != u"launched")
      m_context.ui.toast(ToastKind::Error, reply->message);
    else
      m_context.ui.toast(ToastKind::Success, reply->message);
    // Runs for all three outcomes above, so the tiles show what the server now holds even when the
    // reply reported an error.
    co_await loadData();
    if (!guard) co_return;
    const Result<void> refreshed = co_await m_refreshMonitorData();
    if (!guard) co_return;
    if (!refreshed) failure = refreshed.failure();
  }
  if (failure) m_context.ui.toast(ToastKind::Error, formatFiscalEntryClientError(*failure));
  endLoading();
}

QCoro::Task<> FiscalEntryModel::activateInactiveProducts(FiscalEntryDocument document) {
  const auto guard = lifeGuard();
  ConfirmRequest confirmation(
      u"Ativar produtos no Trelmo?"_s,
      u"Os produtos inativos encontrados na nota "_s + emptyAsDash(document.number) +
          u" serao reativados no cadastro do Trelmo e a nota sera revalidada em seguida. Use esta acao somente se a loja realmente voltara a trabalhar com esses itens."_s,
      u"Ativar produtos"_s);
  const std::optional<bool> answer = co_await m_context.ui.confirm(std::move(confirmation));
  if (!guard || answer != true) co_return;
  // Holds a single id, so the view can mark the one invoice at work instead of the whole screen.
  // It is set only after the confirmation, so a refusal leaves it untouched.
  m_activatingDocumentId = document.id;
  notify();
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, monitor_api::kFiscalEntryActivateProducts,
                           fiscalEntryDocumentArgs(document.id));
  if (!guard) co_return;
  std::optional<Failure> failure;
  if (!response) {
    failure = response.failure();
  } else if (response->status >= 400) {
    m_context.ui.toast(ToastKind::Error, formatFiscalEntryHttpError(*response));
  } else if (const Result<ActionReply> reply =
                 readActionReply(response->body, u"Produtos ativados."_s);
             !reply) {
    // Unlike the launch, an unreadable reply ends the flow here without reloading the invoices.
    failure = reply.failure();
  } else {
    m_context.ui.toast(ToastKind::Success, reply->message);
    // The app refresh runs only when the invoices loaded, so `step` ends up holding the first
    // failure of the two.
    Result<void> step = co_await loadDocuments();
    if (!guard) co_return;
    if (step) {
      step = co_await m_refreshMonitorData();
      if (!guard) co_return;
    }
    if (!step) failure = step.failure();
  }
  if (failure) m_context.ui.toast(ToastKind::Error, formatFiscalEntryClientError(*failure));
  m_activatingDocumentId.reset();
  notify();
}

QCoro::Task<> FiscalEntryModel::postDocumentAction(qint64 documentId, QString action) {
  const auto guard = lifeGuard();
  // Only "release" selects the release endpoint; whatever else is passed goes to retry.
  const Endpoint& endpoint =
      action == u"release" ? monitor_api::kFiscalEntryRelease : monitor_api::kFiscalEntryRetry;
  const Result<HttpResponse> response = co_await callService(m_context, Service::Monitor, endpoint,
                                                             fiscalEntryDocumentArgs(documentId));
  if (!guard) co_return;
  if (response && response->status >= 400) {
    m_context.ui.toast(ToastKind::Error, formatFiscalEntryHttpError(*response));
    co_return;
  }
  // Turns a missing response into a failed step, so the one check at the end covers both the call
  // and the reload. Success gives no toast: the reloaded tile is the only sign.
  Result<void> step = response ? Result<void>() : Result<void>(response.failure());
  if (step) {
    step = co_await loadDocuments();
    if (!guard) co_return;
  }
  if (!step) m_context.ui.toast(ToastKind::Error, communicationFailedText());
}

QCoro::Task<> FiscalEntryModel::openInvoiceDialog(FiscalEntryDialogOpener opener,
                                                  FiscalEntryDocument document) {
  const auto guard = lifeGuard();
  // Calling an empty std::function would throw, so a dialog that was not supplied ends the action
  // here.
  if (!opener) co_return;
  const std::optional<QString> closedWith = co_await opener(std::move(document));
  // No text means the dialog closed without a result, so nothing is announced or reloaded.
  if (!guard || !closedWith) co_return;
  m_context.ui.toast(ToastKind::Success, *closedWith);
  const Result<void> loaded = co_await loadDocuments();
  if (!guard || !loaded) co_return;
  // The success toast is already up and the invoices are current, so a failed app refresh stays
  // unreported.
  co_await refreshQuietly();
}

// Not a coroutine itself: it hands on the task. The opener is copied into the parameter of
// openInvoiceDialog(), whose frame then owns it across the waits.
QCoro::Task<> FiscalEntryModel::adjustSupplierFraction(FiscalEntryDocument document) {
  return openInvoiceDialog(m_dialogs.adjustFraction, std::move(document));
}

QCoro::Task<> FiscalEntryModel::linkSupplierProduct(FiscalEntryDocument document) {
  return openInvoiceDialog(m_dialogs.linkProduct, std::move(document));
}

QCoro::Task<std::optional<PickedFile>> FiscalEntryModel::pickXml() {
  const auto guard = lifeGuard();
  // Named first: g++ 12 mishandles braced temporaries handed to a coroutine inside a wait.
  QString title = u"Selecionar XML da NF-e"_s;
  QStringList extensions{u"xml"_s};
  FilePick pick =
      co_await m_context.filePicker.pickFile(std::move(title), std::move(extensions), kMaxXmlBytes);
  if (!guard) co_return std::nullopt;
  // A file over the bound is never read; the operator hears why nothing was sent.
  if (const auto* tooLarge = std::get_if<PickTooLarge>(&pick)) {
    m_context.ui.toast(ToastKind::Warning, fileTooLargeText(tooLarge->name, kMaxXmlBytes));
    co_return std::nullopt;
  }
  // What is left is either a file or a pick that gave none; the latter ends without a toast.
  auto* picked = std::get_if<PickedFile>(&pick);
  if (!picked) co_return std::nullopt;
  if (picked->bytes.isEmpty()) {
    m_context.ui.toast(ToastKind::Warning, u"O XML selecionado esta vazio."_s);
    co_return std::nullopt;
  }
  // `picked` points into the local variant, so without the explicit move the file's bytes would be
  // copied, up to 20 MiB.
  co_return std::move(*picked);
}

// `endpoint` is held by reference across the wait, so it must outlive the call; the caller here
// passes one of the API constants. The file's name and bytes are moved into the form.
QCoro::Task<Result<HttpResponse>> FiscalEntryModel::sendXml(const Endpoint& endpoint,
                                                            PickedFile file) {
  co_return co_await callService(m_context, Service::Monitor, endpoint, PathArgs(), Query(),
                                 manualXmlForm(std::move(file.name), std::move(file.bytes)));
}

QCoro::Task<> FiscalEntryModel::uploadManualXml() {
  const auto guard = lifeGuard();
  // Checked before the picker opens, so the operator doesn't choose a file that cannot be sent.
  if (!anyBranchQualifies()) {
    m_context.ui.toast(ToastKind::Warning, noQualifyingBranchText());
    co_return;
  }
  co_await sendManualXml(ManualXml::Upload);
}

// Goes straight to the picker, without the branch check the upload makes.
QCoro::Task<> FiscalEntryModel::launchManualXml() {
  return sendManualXml(ManualXml::Launch);
}

// Called only for an accepted, readable reply. The result handed back is that of the app refresh
// alone: a failed loadData() shows its own toast and does not count here.
QCoro::Task<Result<void>> FiscalEntryModel::afterManualXml(ManualXml kind, ActionReply reply) {
  const auto guard = lifeGuard();
  if (kind == ManualXml::Upload) {
    m_context.ui.toast(ToastKind::Success, reply.message);
  } else {
    // The reply's status decides both the activity title and the kind of toast, so an accepted
    // launch need not be shown as a success.
    const XmlLaunchOutcome outcome = xmlLaunchOutcome(reply.status);
    if (m_finishBrivexActivity)
      m_finishBrivexActivity(outcome.activityTitle, shorten(reply.message, 220));
    m_context.ui.toast(outcome.toast, reply.message);
    co_await loadData();
    if (!guard) co_return Result<void>();
  }
  co_return co_await m_refreshMonitorData();
}

QCoro::Task<> FiscalEntryModel::sendManualXml(ManualXml kind) {
  const auto guard = lifeGuard();
  const bool upload = kind == ManualXml::Upload;
  std::optional<PickedFile> file = co_await pickXml();
  if (!guard || !file) co_return;
  // A reference into the model, so after a wait it may be written only once the guard has been
  // checked. It is bound after the pick, which means a cancelled pick never raises the flag.
  bool& busy = upload ? m_uploadingXml : m_launchingXml;
  busy = true;
  notify();
  const Endpoint& endpoint =
      upload ? monitor_api::kFiscalEntryXmlManual : monitor_api::kFiscalEntryXmlLaunch;
  const Result<HttpResponse> response = co_await sendXml(endpoint, std::move(*file));
  if (!guard) co_return;
  std::optional<Failure> failure;
  if (!response) {
    failure = response.failure();
  } else if (response->status >= 400) {
    m_context.ui.toast(ToastKind::Error, formatFiscalEntryHttpError(*response));
    // The app is refreshed even after a rejected upload or launch. If that fails too, a second
    // toast follows the HTTP error and the block below tries the refresh once more.
    const Result<void> refreshed = co_await m_refreshMonitorData();
    if (!guard) co_return;
    if (!refreshed) failure = refreshed.failure();
  } else if (Result<ActionReply> reply = readActionReply(
                 response->body, upload ? u"XML enviado para a Brivex."_s
                                        : u"XML validado para lancamento no Trelmo."_s);
             !reply) {
    failure = reply.failure();
  } else {
    const Result<void> after = co_await afterManualXml(kind, std::move(reply).value());
    if (!guard) co_return;
    if (!after) failure = after.failure();
  }
  // Reached with no response, an unreadable reply or a failed refresh. The flag stays up through
  // this last refresh and falls only after it.
  if (failure) {
    m_context.ui.toast(ToastKind::Error, formatFiscalEntryClientError(*failure));
    co_await refreshQuietly();
    if (!guard) co_return;
  }
  busy = false;
  notify();
}

QCoro::Task<> FiscalEntryModel::syncClassified() {
  const auto guard = lifeGuard();
  if (!anyBranchQualifies()) {
    m_context.ui.toast(ToastKind::Warning, noQualifyingBranchText());
    co_return;
  }
  m_syncing = true;
  notify();
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, monitor_api::kFiscalEntrySyncClassified);
  if (!guard) co_return;
  std::optional<Failure> failure;
  if (!response) {
    failure = response.failure();
  } else if (response->status >= 400) {
    m_context.ui.toast(ToastKind::Error, formatFiscalEntryHttpError(*response));
    const Result<void> refreshed = co_await m_refreshMonitorData();
    if (!guard) co_return;
    // A failed refresh after an HTTP error becomes `failure`, which leads to the full reload
    // below.
    if (!refreshed) failure = refreshed.failure();
  } else if (const Result<ActionReply> reply =
                 readActionReply(response->body, u"Consulta finalizada."_s);
             !reply) {
    failure = reply.failure();
  } else {
    m_context.ui.toast(ToastKind::Success, reply->message);
    // Warns by itself when the reload fails, so that failure is not passed on to `failure`.
    co_await refreshAfterFiscalEntryAction();
    if (!guard) co_return;
  }
  if (failure) {
    m_context.ui.toast(ToastKind::Error, formatFiscalEntryClientError(*failure));
    // The error is already on screen, so this reload is told not to add its own warning.
    co_await refreshAfterFiscalEntryAction(false);
    if (!guard) co_return;
  }
  m_syncing = false;
  notify();
}

QCoro::Task<> FiscalEntryModel::refreshAfterFiscalEntryAction(bool showWarning) {
  const auto guard = lifeGuard();
  // False keeps loadData() from toasting and hands its failure back instead. The app refresh is
  // skipped after such a failure, so at most one warning appears for both steps.
  Result<void> step = co_await loadData(false);
  if (!guard) co_return;
  if (step) {
    step = co_await m_refreshMonitorData();
    if (!guard) co_return;
  }
  if (!step && showWarning)
    m_context.ui.toast(
        ToastKind::Warning,
        u"A operacao foi concluida, mas a tela nao conseguiu atualizar agora. Use Atualizar para recarregar os dados."_s);
}

QCoro::Task<> FiscalEntryModel::copyValue(QString value, QString label) {
  const auto guard = lifeGuard();
  // Only the outer spaces go: " 12 34 " is copied as "12 34", and a value of spaces alone counts
  // as empty.
  const QString trimmed = value.trimmed();
  if (trimmed.isEmpty()) {
    m_context.ui.toast(ToastKind::Warning, u"Nada para copiar."_s);
    co_return;
  }
  co_await m_context.clipboard.setText(trimmed);
  if (!guard) co_return;
  m_context.ui.toast(ToastKind::Success, label + u" copiado."_s);
}
