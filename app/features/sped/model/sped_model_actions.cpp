/*
 * Runs the operator's header actions as coroutines on the screen model. Consolidation and export
 * each hold their own busy flag, which turns a second start away, and both work for
 * activeCnpjRoot(). Export calls exportModule() for the screen's own module and, if that succeeds,
 * for the other one. After a wait the life guard is tested before any member is touched, since the
 * model may be gone by then.
 */
#include <QDir>
#include <QUrl>

#include "app/api/failure_texts/sped_failure_texts.h"
#include "app/api/reply_read.h"
#include "app/api/service_call.h"
#include "app/api/sped_api_config.h"
#include "app/build_config.h"
#include "app/features/sped/model/sped_model.h"
#include "app/features/sped/model/sped_requests.h"
#include "app/helpers/folder_file.h"
#include "app/helpers/off_thread.h"
#include "app/platform/app_context.h"
#include "app/platform/clock.h"
#include "app/platform/file_picker.h"
#include "app/platform/ui_port.h"
#include "app/platform/url_launcher.h"

// The operator's actions: the day's consolidation, the TXT export of both modules and the
// official guide. A failed consolidation or export shows in the screen's error, a guide that
// does not open in a toast; once the screen is left nothing is written or shown.

using namespace Qt::StringLiterals;

QCoro::Task<> SpedModel::consolidateToday() {
  if (m_consolidating) co_return;
  const auto guard = lifeGuard();
  m_consolidating = true;
  m_error.reset();
  notify();
  const Result<HttpResponse> reply =
      co_await callService(m_context, Service::Sped, sped_api::kDailyConsolidation,
                           spedModulePath(moduleKey()), spedRootQuery(activeCnpjRoot()));
  if (!guard) co_return;
  const Result<std::optional<SpedConsolidation>> made = readDailyConsolidation(reply);
  if (!made) {
    m_error = spedErrorMessage(made.failure());
  } else {
    if (*made) {
      // Shown at once, ahead of the full reload; a reply without a consolidation leaves the old
      // one up until load() is done.
      m_consolidation = *made;
      notify();
    }
    // The busy flag stays set through the reload, so another consolidation cannot start before it
    // ends.
    co_await load();
    if (!guard) co_return;
  }
  m_consolidating = false;
  notify();
}

QCoro::Task<Result<void>> SpedModel::exportModule(SpedModuleKind kind, std::optional<QString> root,
                                                  QString folder,
                                                  std::optional<SpedConsolidation> consolidation) {
  // The blank failure returned for a left screen is not shown, because exportTxt() tests its own
  // guard before it reads the outcome.
  const auto guard = lifeGuard();
  const Result<HttpResponse> reply =
      co_await callService(m_context, Service::Sped, sped_api::kExportTxt,
                           spedModulePath(spedModuleKey(kind)), spedRootQuery(root));
  // A screen left meanwhile writes nothing.
  if (!guard) co_return Failure{};
  if (!reply) co_return reply.failure();
  if (const auto refused = statusOrRaise(*reply); !refused) co_return refused.failure();
  const QString name =
      spedExportFileName(kind, consolidation ? consolidation->fiscalDate : std::nullopt, root,
                         m_context.clock.now().date());
  // Up to a gigabyte, written and flushed on the shared pool while the window keeps answering
  // (a named future: see offThread).
  const QFuture<Result<void>> writing = offThread(
      [folder, name, bytes = reply->body] { return saveFileInFolder(folder, name, bytes); });
  // No guard is needed after this wait: the job owns copies of the folder, name and bytes, and no
  // member is read afterwards.
  co_return co_await writing;
}

QCoro::Task<> SpedModel::exportTxt() {
  if (m_exporting) co_return;
  if (!m_exportReady) {
    m_error = u"Para exportar, o SPED ICMS/IPI e o EFD Contribuicoes precisam estar 100%."_s;
    notify();
    co_return;
  }
  const auto guard = lifeGuard();
  // Set before the folder picker opens, so a second start during the choice is turned away; a
  // cancelled choice has to clear it again.
  m_exporting = true;
  m_error.reset();
  notify();
  const std::optional<QString> folder =
      co_await m_context.folderPicker.pickFolder(u"Escolha a pasta para salvar o TXT do SPED"_s);
  if (!guard) co_return;
  if (!folder) {
    m_exporting = false;
    notify();
    co_return;
  }
  // Read once, so both files are for the same root even if the operator changes it during the
  // export.
  const std::optional<QString> root = activeCnpjRoot();
  const SpedModuleKind other = otherSpedModule(m_kind);
  Result<void> outcome = co_await exportModule(m_kind, root, *folder, m_consolidation);
  if (!guard) co_return;
  if (outcome) {
    // The screen holds only its own module's consolidation, so the other's is fetched for its file
    // name. A failed fetch stops the second export with the first file already written; an absent
    // consolidation does not.
    const Result<std::optional<SpedConsolidation>> otherSummary =
        co_await loadModuleSummary(spedModuleKey(other), root);
    if (!guard) co_return;
    if (!otherSummary)
      outcome = otherSummary.failure();
    else
      outcome = co_await exportModule(other, root, *folder, *otherSummary);
    if (!guard) co_return;
  }
  if (outcome)
    m_context.ui.inlineMessage(u"Arquivos SPED salvos em "_s + QDir::toNativeSeparators(*folder));
  else
    m_error = spedErrorMessage(outcome.failure());
  m_exporting = false;
  notify();
}

QCoro::Task<> SpedModel::openOfficialGuide() {
  const QUrl page(QStringLiteral(TOLVARA_SPED_PORTAL_URL) + spedPortalPagePath(m_kind));
  const auto guard = lifeGuard();
  const Result<bool> opened = co_await m_context.urlLauncher.open(page);
  if (!guard) co_return;
  if (!opened || !*opened)
    m_context.ui.toast(ToastKind::Error, u"Nao foi possivel abrir o guia oficial do SPED."_s);
}
