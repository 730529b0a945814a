#pragma once

#include "app/features/settings/view/settings_view_inputs.h"
#include "app/features/common/view/screen_placeholder.h"

class AppTextInput;
class QLineEdit;
struct AppContext;
namespace delmora {
class DIconButton;
}

// Stands in for the settings screen until it is built: it shows the state's values it was
// given, live, binds the polling field and offers its close action.
class SettingsView final : public ScreenPlaceholder {
  Q_OBJECT
 public:
  SettingsView(AppContext& context, SettingsViewInputs inputs, QWidget* parent = nullptr);
  const SettingsViewInputs& inputs() const { return m_inputs; }
  delmora::DIconButton& closeButton() const { return *m_close; }
  QLineEdit& pollingField() const;

 protected:
  QStringList describe() const override;

 private:
  SettingsViewInputs m_inputs;
  AppTextInput* m_polling;
  delmora::DIconButton* m_close;
};
