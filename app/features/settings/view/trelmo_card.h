#pragma once

#include <QString>
#include <QWidget>

class AppTextInput;
class TextModel;
class TrelmoValidationBanner;

// The login's texts the card edits in place.
struct TrelmoCardTexts {
  TextModel& user;
  TextModel& password;
};

// How the login stands.
struct TrelmoCardInput {
  bool validated = false;
  bool validating = false;
  QString message;
};

// "Conexao Trelmo": the login's validation banner, where the connection file is, and the user
// and password, both masked with nothing to reveal them. The login is validated by saving.
class TrelmoCard final : public QWidget {
  Q_OBJECT
 public:
  explicit TrelmoCard(TrelmoCardTexts texts, QWidget* parent = nullptr);
  void render(const TrelmoCardInput& input);

  TrelmoValidationBanner& banner() const { return *m_banner; }
  AppTextInput& user() const { return *m_user; }
  AppTextInput& password() const { return *m_password; }

 private:
  TrelmoValidationBanner* m_banner;
  AppTextInput* m_user;
  AppTextInput* m_password;
};
