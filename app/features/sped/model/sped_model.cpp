#include "app/features/sped/model/sped_model.h"

#include <QDir>

#include <QUrl>

#include "app/api/failure_texts/sped_failure_texts.h"
#include "app/api/reply_read.h"
#include "app/api/service_call.h"
#include "app/api/sped_api_config.h"
#include "app/build_config.h"
#include "app/features/sped/model/sped_requests.h"
#include "app/helpers/folder_file.h"
#include "app/helpers/off_thread.h"
#include "app/platform/app_context.h"
#include "app/platform/clock.h"
#include "app/platform/file_picker.h"
#include "app/platform/ui_port.h"
#include "app/platform/url_launcher.h"
#include "app/state/branches/branch_directory.h"

using namespace Qt::StringLiterals;

SpedModel::SpedModel(AppContext& context, SpedModuleKind kind, const BranchDirectory& branches,
                     QObject* parent)
    : ScreenModel(parent), m_context(context), m_kind(kind), m_branches(branches) {}

void SpedModel::start() {
  load();
}

int SpedModel::monitoredBranchCount() const {
  int count = 0;
  for (const BranchConfig& branch : m_branches.branches())
    if (branch.enabled) ++count;
  return count;
}

std::optional<QString> SpedModel::activeCnpjRoot() const {
  if (m_selectedCnpjRoot) return m_selectedCnpjRoot;
  if (m_companyRoots.isEmpty()) return std::nullopt;
  return m_companyRoots.first().cnpjRoot;
}

const SpedBlock* SpedModel::selectedBlock() const {
  if (m_blocks.isEmpty()) return nullptr;
  for (const SpedBlock& block : m_blocks)
    if (m_selectedBlockCode && block.code == *m_selectedBlockCode) return &block;
  return &m_blocks.first();
}

std::optional<QString> SpedModel::resolveSelectedCnpjRoot(
    const QList<SpedCompanyRoot>& roots) const {
  if (roots.isEmpty()) return std::nullopt;
  if (m_selectedCnpjRoot)
    for (const SpedCompanyRoot& root : roots)
      if (root.cnpjRoot == *m_selectedCnpjRoot) return root.cnpjRoot;
  return roots.first().cnpjRoot;
}

void SpedModel::failLoad(const Failure& failure) {
  const QString text = spedErrorMessage(failure);
  m_blocks.clear();
  m_companyRoots.clear();
  m_consolidation.reset();
  m_exportReady = false;
  m_heartbeat = SpedHeartbeat::offline(text);
  m_error = text;
}

QCoro::Task<> SpedModel::load() {
  const auto guard = lifeGuard();
  const quint64 load = ++m_loadRequest;
  m_loading = true;
  m_error.reset();
  notify();
  const QString key = moduleKey();

  const auto finish = [this, load](const std::optional<Failure>& failure) {
    if (load != m_loadRequest) return;
    if (failure) failLoad(*failure);
    m_loading = false;
    notify();
  };

  Result<QList<SpedCompanyRoot>> roots =
      readCompanyRoots(co_await callService(m_context, Service::Sped, sped_api::kCompanyRoots));
  if (!guard) co_return;
  if (!roots) co_return finish(roots.failure());
  const std::optional<QString> root = resolveSelectedCnpjRoot(*roots);

  // Both are on their way before either is awaited.
  Query blocksQuery;
  blocksQuery.append({u"includeRecords"_s, u"false"_s});
  QCoro::Task<Result<HttpResponse>> blocksCall =
      callService(m_context, Service::Sped, sped_api::kModuleBlocks, spedModulePath(key),
                  spedRootQuery(root, blocksQuery));
  QCoro::Task<Result<HttpResponse>> latestCall =
      callService(m_context, Service::Sped, sped_api::kLatestConsolidation, spedModulePath(key),
                  spedRootQuery(root));
  const Result<HttpResponse> blocksReply = co_await std::move(blocksCall);
  const Result<HttpResponse> latestReply = co_await std::move(latestCall);
  if (!guard) co_return;
  // A failed call of either is reported before a refusal of either, and a refusal before a body
  // that cannot be read: blocks first at each step.
  for (const Result<HttpResponse>* reply : {&blocksReply, &latestReply})
    if (!*reply) co_return finish(reply->failure());
  for (const Result<HttpResponse>* reply : {&blocksReply, &latestReply})
    if ((*reply)->status >= 400) co_return finish(raisedRefusal(**reply));
  Result<QList<SpedBlock>> blocks = readModuleBlocks(blocksReply);
  if (!blocks) co_return finish(blocks.failure());
  Result<std::optional<SpedConsolidation>> consolidation = readLatestConsolidation(latestReply);
  if (!consolidation) co_return finish(consolidation.failure());

  SpedHeartbeat heartbeat = co_await loadHeartbeat();
  if (!guard) co_return;
  const bool ready = co_await loadExportReadiness(root, *consolidation);
  if (!guard) co_return;
  if (load != m_loadRequest) co_return;

  m_companyRoots = std::move(roots).value();
  m_selectedCnpjRoot = root;
  m_blocks = std::move(blocks).value();
  m_consolidation = std::move(consolidation).value();
  m_exportReady = ready;
  m_heartbeat = std::move(heartbeat);
  const bool selectionKept =
      m_selectedBlockCode && std::any_of(m_blocks.begin(), m_blocks.end(), [&](const auto& b) {
        return b.code == *m_selectedBlockCode;
      });
  if (!selectionKept)
    m_selectedBlockCode = m_blocks.isEmpty() ? std::nullopt : std::optional(m_blocks.first().code);
  finish(std::nullopt);
}

QCoro::Task<SpedHeartbeat> SpedModel::loadHeartbeat() {
  const auto guard = lifeGuard();
  const QDateTime sent = m_context.clock.now();
  const Result<HttpResponse> reply =
      co_await callService(m_context, Service::Sped, sped_api::kHealth);
  if (!guard) co_return SpedHeartbeat();
  co_return readSpedHeartbeat(reply,
                              std::chrono::milliseconds(sent.msecsTo(m_context.clock.now())));
}

QCoro::Task<Result<std::optional<SpedConsolidation>>> SpedModel::loadModuleSummary(
    QString moduleKey, std::optional<QString> root) {
  const auto guard = lifeGuard();
  const Result<HttpResponse> reply =
      co_await callService(m_context, Service::Sped, sped_api::kLatestConsolidation,
                           spedModulePath(moduleKey), spedRootQuery(root));
  if (!guard) co_return Failure{};
  co_return readLatestConsolidation(reply);
}

QCoro::Task<bool> SpedModel::loadExportReadiness(std::optional<QString> root,
                                                 std::optional<SpedConsolidation> consolidation) {
  const Result<std::optional<SpedConsolidation>> other =
      co_await loadModuleSummary(spedModuleKey(otherSpedModule(m_kind)), root);
  co_return consolidation && consolidation->isValidForExport() && other&&* other &&
      (*other)->isValidForExport();
}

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
      m_consolidation = *made;
      notify();
    }
    co_await load();
    if (!guard) co_return;
  }
  m_consolidating = false;
  notify();
}

QCoro::Task<Result<void>> SpedModel::exportModule(SpedModuleKind kind, std::optional<QString> root,
                                                  QString folder,
                                                  std::optional<SpedConsolidation> consolidation) {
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
  const std::optional<QString> root = activeCnpjRoot();
  const SpedModuleKind other = otherSpedModule(m_kind);
  Result<void> outcome = co_await exportModule(m_kind, root, *folder, m_consolidation);
  if (!guard) co_return;
  if (outcome) {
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

void SpedModel::changeCompanyRoot(QString root) {
  if (root == activeCnpjRoot()) return;
  m_selectedCnpjRoot = std::move(root);
  m_selectedBlockCode.reset();
  notify();
  load();
}

void SpedModel::selectBlock(QString code) {
  m_selectedBlockCode = std::move(code);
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
