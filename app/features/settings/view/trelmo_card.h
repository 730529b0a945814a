#pragma once

#include <QWidget>

#include "app/features/settings/view/settings_view_inputs.h"

class AppTextInput;
class TrelmoValidationBanner;

// "Conexao Trelmo": the login's validation banner, where the connection file is, and the user
// and password, both masked with nothing to reveal them. The login is validated by saving.
class TrelmoCard final : public QWidget {
  Q_OBJECT
 public:
  explicit TrelmoCard(const SettingsViewInputs& inputs, QWidget* parent = nullptr);
  void render();

  TrelmoValidationBanner& banner() const { return *m_banner; }
  AppTextInput& user() const { return *m_user; }
  AppTextInput& password() const { return *m_password; }

 private:
  const SettingsViewInputs& m_inputs;
  TrelmoValidationBanner* m_banner;
  AppTextInput* m_user;
  AppTextInput* m_password;
};
