#pragma once

#include "app/services/secret_protector.h"

// The secret in the desktop keyring (Secret Service over D-Bus) under service "tolvara"; the
// preference holds only a token naming it. Never falls back to storing clear text.
class KeyringSecretProtector final : public SecretProtector {
 public:
  explicit KeyringSecretProtector(QString key = QStringLiteral("trelmo_password"));

  QCoro::Task<Result<QString>> protect(QString secret) override;
  QCoro::Task<std::optional<QString>> unprotect(QString token) override;

  // What the preference holds for a secret kept in the keyring.
  static const QString& token();

 private:
  QString m_key;
};
