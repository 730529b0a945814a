#pragma once

#include <QCoro/QCoroTask>
#include <functional>

#include "app/layout/screen_placeholder.h"
#include "app/models/branch_config.h"

namespace delmora {
class DIconButton;
}

// Stands in for the settings screen until it is built: the branches it edits and its close
// action (the settings inputs come with the screen itself).
class SettingsView final : public ScreenPlaceholder {
  Q_OBJECT
 public:
  SettingsView(QList<BranchConfig> branches, std::function<QCoro::Task<>()> closeSettings,
               QWidget* parent = nullptr);
  const QList<BranchConfig>& branches() const { return m_branches; }
  delmora::DIconButton& closeButton() const { return *m_close; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QList<BranchConfig> m_branches;
  delmora::DIconButton* m_close;
};
