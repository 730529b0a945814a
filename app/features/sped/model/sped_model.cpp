/*
 * Holds the state of one SPED module's screen: company roots, blocks, latest consolidation, export
 * readiness and service heartbeat. A load fetches the roots first, since the chosen root shapes
 * the requests that follow, and stores its results together only at the end. Each load takes a
 * number, and one overtaken by a newer load changes nothing when it finishes. Every wait is
 * followed by a check that the model still exists before its members are touched again.
 */
#include "app/features/sped/model/sped_model.h"

#include "app/api/failure_texts/sped_failure_texts.h"
#include "app/api/reply_read.h"
#include "app/api/service_call.h"
#include "app/api/sped_api_config.h"
#include "app/features/sped/model/sped_requests.h"
#include "app/platform/app_context.h"
#include "app/platform/clock.h"
#include "app/state/branches/branch_directory.h"

// Set-up, the loads, the choice of root and block; the consolidation, the export and the guide
// are in sped_model_actions.cpp.

using namespace Qt::StringLiterals;

SpedModel::SpedModel(AppContext& context, SpedModuleKind kind, const BranchDirectory& branches,
                     QObject* parent)
    : ScreenModel(parent), m_context(context), m_kind(kind), m_branches(branches) {}

void SpedModel::start() {
  // The task is not awaited: it runs on by itself, and its outcome shows through the members and
  // notify.
  load();
}

int SpedModel::monitoredBranchCount() const {
  int count = 0;
  for (const BranchConfig& branch : m_branches.branches())
    if (branch.enabled) ++count;
  return count;
}

std::optional<QString> SpedModel::activeCnpjRoot() const {
  // An explicit choice wins even when it is not in the current list; the next load settles that.
  if (m_selectedCnpjRoot) return m_selectedCnpjRoot;
  if (m_companyRoots.isEmpty()) return std::nullopt;
  return m_companyRoots.first().cnpjRoot;
}

const SpedBlock* SpedModel::selectedBlock() const {
  if (m_blocks.isEmpty()) return nullptr;
  for (const SpedBlock& block : m_blocks)
    if (m_selectedBlockCode && block.code == *m_selectedBlockCode) return &block;
  // Also reached when the selected code is unknown. The pointer goes into m_blocks, so it must not
  // be kept across a load, which replaces or clears that list.
  return &m_blocks.first();
}

std::optional<QString> SpedModel::resolveSelectedCnpjRoot(
    const QList<SpedCompanyRoot>& roots) const {
  // Works on the list just received, as m_companyRoots still holds the previous one at that point.
  // With 22222222 selected and only 11111111 and 33333333 received, the result is 11111111.
  if (roots.isEmpty()) return std::nullopt;
  if (m_selectedCnpjRoot)
    for (const SpedCompanyRoot& root : roots)
      if (root.cnpjRoot == *m_selectedCnpjRoot) return root.cnpjRoot;
  return roots.first().cnpjRoot;
}

void SpedModel::failLoad(const Failure& failure) {
  const QString text = spedErrorMessage(failure);
  // The selected root and block code are left in place, so a later successful load can return to
  // them.
  m_blocks.clear();
  m_companyRoots.clear();
  m_consolidation.reset();
  m_exportReady = false;
  m_heartbeat = SpedHeartbeat::offline(text);
  m_error = text;
}

QCoro::Task<> SpedModel::load() {
  const auto guard = lifeGuard();
  // Raising the counter makes any load still running outdated.
  const quint64 load = ++m_loadRequest;
  m_loading = true;
  m_error.reset();
  notify();
  const QString key = moduleKey();

  // The single way out of a load that is still current. The number is checked first, so an
  // outdated load can neither show its error nor clear m_loading under the newer one. It uses the
  // model, so callers must have checked the guard before.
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
  // QCoro tasks start when called, so creating both here makes the two requests overlap.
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

  // An unreachable health endpoint does not fail the load; it comes back as a heartbeat value like
  // any other.
  SpedHeartbeat heartbeat = co_await loadHeartbeat();
  if (!guard) co_return;
  // Receives a copy of the consolidation, which leaves the original to be moved into the model
  // below.
  const bool ready = co_await loadExportReadiness(root, *consolidation);
  if (!guard) co_return;
  // Needed besides the check in finish, because the members are written before finish is called.
  if (load != m_loadRequest) co_return;

  // No wait occurs from here to the end, so the screen never sees new roots beside old blocks.
  m_companyRoots = std::move(roots).value();
  m_selectedCnpjRoot = root;
  m_blocks = std::move(blocks).value();
  m_consolidation = std::move(consolidation).value();
  m_exportReady = ready;
  m_heartbeat = std::move(heartbeat);
  // With block "C" selected, a reply listing 0, C and E keeps it; one listing 0 and E moves the
  // selection to 0.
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
  // This placeholder is never shown, since load checks its own guard next and stops.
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
  // The model is gone, so an empty failure is returned without reading the reply.
  if (!guard) co_return Failure{};
  co_return readLatestConsolidation(reply);
}

QCoro::Task<bool> SpedModel::loadExportReadiness(std::optional<QString> root,
                                                 std::optional<SpedConsolidation> consolidation) {
  // Export needs both modules valid for the same root. After this wait only the parameter and
  // local values are used, so no guard is needed here.
  const Result<std::optional<SpedConsolidation>> other =
      co_await loadModuleSummary(spedModuleKey(otherSpedModule(m_kind)), root);
  // A failed request for the other module, or one with no consolidation, simply means not ready
  // and is not reported as an error.
  co_return consolidation && consolidation->isValidForExport() && other&&* other &&
      (*other)->isValidForExport();
}

void SpedModel::changeCompanyRoot(QString root) {
  // Compared with the active root, not only the chosen one, so picking the first root while it is
  // already the default does not reload.
  if (root == activeCnpjRoot()) return;
  m_selectedCnpjRoot = std::move(root);
  // Without a code, the coming load selects the new root's first block. Until it ends, the
  // previous root's blocks stay in place.
  m_selectedBlockCode.reset();
  notify();
  load();
}

void SpedModel::selectBlock(QString code) {
  // No request is sent, and the code is not checked here; selectedBlock falls back to the first
  // block when it matches none.
  m_selectedBlockCode = std::move(code);
  notify();
}
