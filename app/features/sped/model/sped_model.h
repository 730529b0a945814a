#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <optional>

#include "app/features/common/screen_model.h"
#include "app/features/sped/model/sped_module_kind.h"
#include "app/features/sped/model/sped_replies.h"
#include "app/helpers/result.h"

struct AppContext;
class BranchDirectory;

// One SPED screen for one visit: the module's company roots, blocks with their critiques,
// latest consolidation, export readiness over both modules and the service's heartbeat, the
// operator's choice of root and block, and the two header actions (the day's consolidation,
// the TXT export of both modules into a picked folder). Loads are neither cancelled nor
// queued: only the latest load's reply is shown and only it ends the loading.
class SpedModel final : public ScreenModel {
  Q_OBJECT
 public:
  SpedModel(AppContext& context, SpedModuleKind kind, const BranchDirectory& branches,
            QObject* parent = nullptr);

  // The first load of the visit.
  void start();

  SpedModuleKind kind() const { return m_kind; }
  QString moduleKey() const { return spedModuleKey(m_kind); }
  const BranchDirectory& branches() const { return m_branches; }
  // The enabled branches' number, as the panel and the block detail count them.
  int monitoredBranchCount() const;

  bool loading() const { return m_loading; }
  bool consolidating() const { return m_consolidating; }
  bool exporting() const { return m_exporting; }
  bool exportReady() const { return m_exportReady; }
  const std::optional<QString>& error() const { return m_error; }
  const std::optional<QString>& selectedBlockCode() const { return m_selectedBlockCode; }
  const std::optional<QString>& selectedCnpjRoot() const { return m_selectedCnpjRoot; }
  const QList<SpedBlock>& blocks() const { return m_blocks; }
  const QList<SpedCompanyRoot>& companyRoots() const { return m_companyRoots; }
  const std::optional<SpedConsolidation>& consolidation() const { return m_consolidation; }
  const std::optional<SpedHeartbeat>& heartbeat() const { return m_heartbeat; }

  // The chosen root, else the first offered; none without roots.
  std::optional<QString> activeCnpjRoot() const;
  // The block of the chosen code, else the first; none without blocks.
  const SpedBlock* selectedBlock() const;

  // Reloads everything; never fails (a failure ends in `error`).
  QCoro::Task<> load();
  // The service's heartbeat; never fails. The latency is the clock's time across the request.
  QCoro::Task<SpedHeartbeat> loadHeartbeat();
  // A module's latest consolidation for the root; none when the service has none yet.
  QCoro::Task<Result<std::optional<SpedConsolidation>>> loadModuleSummary(
      QString moduleKey, std::optional<QString> root);
  QCoro::Task<> consolidateToday();
  QCoro::Task<> exportTxt();
  // The module's page of the government SPED portal in the desktop's browser.
  QCoro::Task<> openOfficialGuide();
  void changeCompanyRoot(QString root);
  void selectBlock(QString code);

 private:
  std::optional<QString> resolveSelectedCnpjRoot(const QList<SpedCompanyRoot>& roots) const;
  QCoro::Task<bool> loadExportReadiness(std::optional<QString> root,
                                        std::optional<SpedConsolidation> consolidation);
  // Fetches one module's TXT and writes it into the folder, away from the window's thread.
  QCoro::Task<Result<void>> exportModule(SpedModuleKind kind, std::optional<QString> root,
                                         QString folder,
                                         std::optional<SpedConsolidation> consolidation);
  void failLoad(const Failure& failure);

  AppContext& m_context;
  SpedModuleKind m_kind;
  const BranchDirectory& m_branches;
  bool m_loading = true;
  bool m_consolidating = false;
  bool m_exporting = false;
  bool m_exportReady = false;
  std::optional<QString> m_error;
  std::optional<QString> m_selectedBlockCode;
  std::optional<QString> m_selectedCnpjRoot;
  QList<SpedBlock> m_blocks;
  QList<SpedCompanyRoot> m_companyRoots;
  std::optional<SpedConsolidation> m_consolidation;
  std::optional<SpedHeartbeat> m_heartbeat;
  // Counts the loads: a reply to any but the latest is dropped.
  quint64 m_loadRequest = 0;
};
