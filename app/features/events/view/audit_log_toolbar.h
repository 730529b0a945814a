#pragma once

#include <QList>
#include <QWidget>
#include <functional>

#include "app/records/branch_config.h"

class AppDropdown;

namespace delmora {
class DButton;
}

// What the events toolbar's controls do.
struct AuditLogToolbarActions {
  std::function<void(const QString& branchId)> selectBranch;
  std::function<void()> reload;
  std::function<void()> checkReturns;
  std::function<void()> clear;
};

// The events screen's toolbar: the branch shown ("all" or one) and the reload, returns check and
// clearing buttons, each busy only while its own work runs. It wraps below its width.
class AuditLogToolbar final : public QWidget {
  Q_OBJECT
 public:
  explicit AuditLogToolbar(AuditLogToolbarActions actions, QWidget* parent = nullptr);
  void render(const QList<BranchConfig>& branches, const QString& selectedBranchId, bool loading,
              bool checkingReturns, bool clearing);

  AppDropdown* branchDropdown() const { return m_branches; }
  delmora::DButton* reloadButton() const { return m_reload; }
  delmora::DButton* checkButton() const { return m_check; }
  delmora::DButton* clearButton() const { return m_clear; }

 private:
  AuditLogToolbarActions m_actions;
  AppDropdown* m_branches;
  delmora::DButton* m_reload;
  delmora::DButton* m_check;
  delmora::DButton* m_clear;
  QList<BranchConfig> m_shownBranches;
};
