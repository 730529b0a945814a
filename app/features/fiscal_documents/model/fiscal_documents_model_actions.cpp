/*
 * Runs what the operator asks for on branches and documents. The backend actions share one path:
 * mark as busy, call the service, turn the reply into an outcome with the readers of the requests
 * unit, then toast. Consults and manifestations end in reportSefazOutcome, while downloads build a
 * URL and hand it to the launcher instead of calling the service. Actions on the selection start
 * from selectedWithXml, so they reach only documents of the loaded page. After an await, the life
 * guard is tested before the model is touched again.
 */
#include "app/api/failure_texts/monitor_failure_texts.h"
#include "app/api/monitor_api_config.h"
#include "app/api/service_call.h"
#include "app/features/common/copy_text.h"
#include "app/features/fiscal_documents/model/fiscal_documents_model.h"
#include "app/platform/app_context.h"
#include "app/platform/ui_port.h"
#include "app/platform/url_launcher.h"

// The operator's actions: consults, manifestation, fiscal entry, downloads, details, copy and
// the monitored branches. Each sets its busy marker, reports through a toast, reloads where the
// backend changed something and clears its marker; once the screen is left it drops what it got.

using namespace Qt::StringLiterals;

namespace {

// An unknown code is returned as it is, so the confirmation still names the event being sent.
QString eventLabel(const QString& code) {
  if (code == u"210210") return u"Ciencia da operacao"_s;
  if (code == u"210200") return u"Confirmacao da operacao"_s;
  if (code == u"210220") return u"Desconhecimento da operacao"_s;
  if (code == u"210240") return u"Operacao nao realizada"_s;
  return code;
}

// For these two events manifestDocument asks for a text before sending; for the others the
// justification stays empty and manifestBody leaves it out.
bool needsJustification(const QString& code) {
  return code == u"210220" || code == u"210240";
}

// Any action but the launch gets the sending words. The result also opens the default success
// text, as in "envio para escrituracao concluido.".
QString actionWording(const QString& action) {
  return action == kLaunchInTrelmo ? u"lancamento no Trelmo"_s : u"envio para escrituracao"_s;
}

PathArgs documentArgs(const FiscalDocumentItem& document) {
  return {{u"branchId"_s, document.branchId}, {u"accessKey"_s, document.accessKey}};
}

}  // namespace

// A refusal is a reply that was read, so it toasts as an error but still reloads; a failed call
// returns before the reload. Nothing of the model is used after the await, so no guard is taken.
QCoro::Task<> FiscalDocumentsModel::reportSefazOutcome(Result<SefazOutcome> outcome) {
  if (!outcome) {
    m_context.ui.toast(ToastKind::Error, formatConnectionError(outcome.failure()));
    co_return;
  }
  m_context.ui.toast(outcome->refused ? ToastKind::Error : ToastKind::Success, outcome->text);
  co_await loadOverview();
}

QCoro::Task<> FiscalDocumentsModel::consultBranch(FiscalDocumentsBranch branch) {
  const auto guard = lifeGuard();
  // A branch already being consulted gets no second consult before its reply.
  if (m_consultingBranchIds.contains(branch.branchId)) co_return;
  // No await lies between the check above and this insert, so two quick presses cannot both get
  // through.
  m_consultingBranchIds.insert(branch.branchId);
  notify();
  PathArgs args{{u"branchId"_s, branch.branchId}};
  const Result<HttpResponse> response = co_await callService(
      m_context, Service::Monitor, monitor_api::kFiscalDocumentsConsult, std::move(args));
  if (!guard) co_return;
  co_await reportSefazOutcome(
      readSefazOutcome(response, u"Consulta concluida."_s, u"A consulta nao foi concluida."_s));
  if (!guard) co_return;
  // The marker outlasts the reload inside reportSefazOutcome, so the branch stays busy until that
  // load has ended.
  m_consultingBranchIds.remove(branch.branchId);
  notify();
}

QCoro::Task<> FiscalDocumentsModel::consultReadyBranches() {
  const auto guard = lifeGuard();
  if (m_consultingAll) co_return;
  // The branches are copied out because the loop below awaits, and a load ending meanwhile may
  // replace m_overview and the list in it.
  QList<FiscalDocumentsBranch> ready;
  if (m_overview)
    for (const FiscalDocumentsBranch& branch : std::as_const(m_overview->branches))
      if (branch.ready()) ready.append(branch);
  // Also reached when no overview has loaded yet.
  if (ready.isEmpty()) {
    m_context.ui.toast(ToastKind::Info, u"Nenhuma filial pronta para consultar a SEFAZ."_s,
                       u"Nada para consultar"_s);
    co_return;
  }
  m_consultingAll = true;
  notify();
  int consulted = 0;
  // The branches go one after another, each waiting for the reply to the one before, and a single
  // reload follows the whole round.
  for (const FiscalDocumentsBranch& branch : std::as_const(ready)) {
    // One the operator is consulting alone meanwhile is left to that consult.
    if (m_consultingBranchIds.contains(branch.branchId)) continue;
    m_consultingBranchIds.insert(branch.branchId);
    notify();
    PathArgs args{{u"branchId"_s, branch.branchId}};
    const Result<HttpResponse> response = co_await callService(
        m_context, Service::Monitor, monitor_api::kFiscalDocumentsConsult, std::move(args));
    if (!guard) co_return;
    // Released at once, unlike in consultBranch, since the reload comes only after the last
    // branch.
    m_consultingBranchIds.remove(branch.branchId);
    // A branch the engine refused ("ok" false) is not counted, as one refused by status.
    const Result<SefazOutcome> outcome = readSefazOutcome(response, {}, {});
    // A status of 200 with "ok" false is not counted, nor is a 500 or a call without a response. A
    // 200 whose body is not JSON still counts: the outcome then fails to read, but it shows no
    // refusal.
    const bool below400 = response && response->status < 400;
    if (below400 && !(outcome && outcome->refused)) ++consulted;
  }
  m_consultingAll = false;
  notify();
  co_await loadOverview();
  if (!guard) co_return;
  m_context.ui.toast(ToastKind::Success,
                     QString::number(consulted) + u" filial(is) consultada(s)."_s);
}

QCoro::Task<bool> FiscalDocumentsModel::confirmManifestation(FiscalDocumentItem document,
                                                             QString eventCode) {
  ConfirmRequest request(u"Confirmar manifestacao"_s,
                         u"Enviar \""_s + eventLabel(eventCode) + u"\" para a SEFAZ na nota "_s +
                             document.displayNumber() + u'?',
                         u"Enviar"_s);
  // Dismissed counts as no.
  const std::optional<bool> answer = co_await m_context.ui.confirm(std::move(request));
  co_return answer.value_or(false);
}

// No value means the prompt was dismissed, and manifestDocument then sends nothing.
QCoro::Task<std::optional<QString>> FiscalDocumentsModel::askJustification(QString eventCode) {
  TextPromptRequest request(eventLabel(eventCode));
  request.label = u"Justificativa"_s;
  request.cancelLabel = u"Cancelar"_s;
  request.confirmLabel = u"Continuar"_s;
  request.minLines = 3;
  request.maxLines = 5;
  co_return co_await m_context.ui.askText(std::move(request));
}

// The order is confirm, justify where the event needs it, mark, send. The marker is set only after
// the dialogs, so cancelling one leaves nothing to clear.
QCoro::Task<> FiscalDocumentsModel::manifestDocument(FiscalDocumentItem document,
                                                     QString eventCode) {
  const auto guard = lifeGuard();
  // A row sending its event takes no second one before the reply, asked or not.
  const QString key = document.selectionKey();
  if (m_manifestingKeys.contains(key)) co_return;
  const bool confirmed = co_await confirmManifestation(document, eventCode);
  if (!guard || !confirmed) co_return;
  QString justification;
  if (needsJustification(eventCode)) {
    const std::optional<QString> typed = co_await askJustification(eventCode);
    if (!guard || !typed) co_return;
    justification = *typed;
  }
  // Checked again because the dialogs suspend: another call for the same row may have passed the
  // first check and started sending meanwhile.
  if (m_manifestingKeys.contains(key)) co_return;
  m_manifestingKeys.insert(key);
  notify();
  nlohmann::ordered_json body = manifestBody(eventCode, justification);
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, monitor_api::kFiscalDocumentManifest,
                           documentArgs(document), Query(), std::move(body));
  if (!guard) co_return;
  co_await reportSefazOutcome(
      readSefazOutcome(response, u"Manifestacao concluida."_s, u"A SEFAZ nao aceitou o evento."_s));
  if (!guard) co_return;
  m_manifestingKeys.remove(key);
  notify();
}

// Returns copies in page order, so callers can keep them across awaits while a load replaces the
// overview. Before the first overview the list is empty.
QList<FiscalDocumentItem> FiscalDocumentsModel::selectedWithXml() const {
  QList<FiscalDocumentItem> documents;
  if (!m_overview) return documents;
  for (const FiscalDocumentItem& document : m_overview->documents)
    if (document.hasXml && m_selectedKeys.contains(document.selectionKey()))
      documents.append(document);
  return documents;
}

QCoro::Task<> FiscalDocumentsModel::runFiscalEntryAction(QString action) {
  const auto guard = lifeGuard();
  QList<FiscalDocumentItem> documents = selectedWithXml();
  // Only the launch leaves out documents that are both written and sendable; the sending action
  // passes on every selected document with XML.
  if (action == kLaunchInTrelmo)
    documents.removeIf([](const FiscalDocumentItem& document) {
      return document.isFiscalEntryWritten() && document.canSendToFiscalEntry();
    });
  if (documents.isEmpty()) {
    m_context.ui.toast(
        ToastKind::Info,
        action == kLaunchInTrelmo
            ? u"Selecione NF-e modelo 55 com XML completo que ainda nao estejam escrituradas no Trelmo."_s
            : u"Selecione NF-e modelo 55 com XML completo para enviar para escrituracao."_s,
        u"Nada para processar"_s);
    co_return;
  }
  // Holds which action runs, not just that one does, and is kept until the reload below has ended.
  m_runningAction = action;
  notify();
  nlohmann::ordered_json body = fiscalEntryBody(action, documents);
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, monitor_api::kFiscalDocumentsFiscalEntry,
                           PathArgs(), Query(), std::move(body));
  if (!guard) co_return;
  const Result<FiscalEntryOutcome> outcome =
      readFiscalEntryOutcome(response, actionWording(action) + u" concluido."_s);
  if (outcome) {
    // A status other than these two toasts as an error, while a reply without one reads as
    // "success" in readFiscalEntryOutcome. All three branches reload; only a failed or unreadable
    // reply does not.
    if (outcome->status == u"success")
      m_context.ui.toast(ToastKind::Success, outcome->message);
    else if (outcome->status == u"attention")
      m_context.ui.toast(ToastKind::Info, outcome->message, u"Processamento com atencao"_s);
    else
      m_context.ui.toast(ToastKind::Error, outcome->message);
    co_await loadOverview();
    if (!guard) co_return;
  } else {
    m_context.ui.toast(ToastKind::Error, formatConnectionError(outcome.failure()));
  }
  m_runningAction.reset();
  notify();
}

// Folds a URL that cannot be built, a launcher failure and a launcher answering false into one
// false, as the batch only counts what opened. downloadDocument keeps them apart to show the
// reason.
QCoro::Task<bool> FiscalDocumentsModel::launch(FiscalDocumentItem document, QString kind) {
  const Result<QUrl> url = fiscalDocumentDownloadUrl(m_context.urls.monitor, document, kind);
  if (!url) co_return false;
  const Result<bool> opened = co_await m_context.urlLauncher.open(*url);
  co_return opened&&* opened;
}

QCoro::Task<> FiscalDocumentsModel::downloadSelectedDocuments(QString kind) {
  const auto guard = lifeGuard();
  // The list is fixed before the first launch, so ticks changed while downloads open do not alter
  // the batch.
  const QList<FiscalDocumentItem> documents = selectedWithXml();
  if (documents.isEmpty()) {
    m_context.ui.toast(ToastKind::Info, u"Selecione notas com XML completo para esta acao."_s,
                       u"Nada para baixar"_s);
    co_return;
  }
  // One failed launch does not stop the rest: with 3 documents and 1 failure the toast says "2
  // download(s) iniciado(s).".
  int started = 0;
  for (const FiscalDocumentItem& document : documents) {
    const bool opened = co_await launch(document, kind);
    if (!guard) co_return;
    if (opened) ++started;
  }
  // Not one download opened is a failure, not "0 download(s) iniciado(s).".
  if (started == 0)
    m_context.ui.toast(ToastKind::Error, u"Nao foi possivel abrir o download."_s);
  else
    m_context.ui.toast(ToastKind::Success,
                       QString::number(started) + u" download(s) iniciado(s)."_s);
}

// Success is silent. A failure toasts its own reason, and a launcher that merely answers false
// gives none, so it gets the general text.
QCoro::Task<> FiscalDocumentsModel::downloadDocument(FiscalDocumentItem document, QString kind) {
  const auto guard = lifeGuard();
  const Result<QUrl> url = fiscalDocumentDownloadUrl(m_context.urls.monitor, document, kind);
  if (!url) {
    m_context.ui.toast(ToastKind::Error, formatConnectionError(url.failure()));
    co_return;
  }
  const Result<bool> opened = co_await m_context.urlLauncher.open(*url);
  if (!guard) co_return;
  if (!opened)
    m_context.ui.toast(ToastKind::Error, formatConnectionError(opened.failure()));
  else if (!*opened)
    m_context.ui.toast(ToastKind::Error, u"Nao foi possivel abrir o download."_s);
}

QCoro::Task<> FiscalDocumentsModel::viewDocumentDetails(FiscalDocumentItem document) {
  const auto guard = lifeGuard();
  // Marks the row from the request until the details dialog is closed, not just until the reply
  // arrives.
  m_detailsKey = document.selectionKey();
  notify();
  const Result<HttpResponse> response = co_await callService(
      m_context, Service::Monitor, monitor_api::kFiscalDocumentDetails, documentArgs(document));
  if (!guard) co_return;
  Result<FiscalDocumentDetails> details = readDetails(response);
  if (details) {
    co_await m_dialogs.showDetails(std::move(details).value());
    if (!guard) co_return;
  } else {
    m_context.ui.toast(ToastKind::Error, formatConnectionError(details.failure()));
  }
  m_detailsKey.reset();
  notify();
}

// Nothing of the model is used after the await, so no guard is needed.
QCoro::Task<> FiscalDocumentsModel::copy(QString text) {
  co_await copyShownText(m_context, std::move(text));
}

QCoro::Task<> FiscalDocumentsModel::showMonitoredBranches() {
  const auto guard = lifeGuard();
  // The placeholder stands in when nothing has loaded, so the dialog can open even then. The
  // consulting ids passed along are a snapshot; consultBranch checks the current set again before
  // sending.
  const FiscalDocumentsOverview overview = shownOverview();
  const std::optional<FiscalDocumentsBranch> chosen =
      co_await m_dialogs.showBranches(overview.branches, m_consultingBranchIds);
  if (!guard || !chosen) co_return;
  co_await consultBranch(*chosen);
}
