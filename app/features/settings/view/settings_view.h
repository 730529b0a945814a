#pragma once

#include "app/features/settings/view/settings_view_inputs.h"
#include "app/shell/screen_placeholder.h"

namespace delmora {
class DIconButton;
}

// Stands in for the settings screen until it is built: it holds everything the screen is given
// and offers its close action.
class SettingsView final : public ScreenPlaceholder {
  Q_OBJECT
 public:
  explicit SettingsView(SettingsViewInputs inputs, QWidget* parent = nullptr);
  const SettingsViewInputs& inputs() const { return m_inputs; }
  const QList<BranchConfig>& branches() const { return m_inputs.branches; }
  delmora::DIconButton& closeButton() const { return *m_close; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  SettingsViewInputs m_inputs;
  delmora::DIconButton* m_close;
};
