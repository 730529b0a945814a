#pragma once

#include <QStringList>

#include "app/services/secret_protector.h"

// A reversible stand-in for the keyring: the token is "fake:" and the secret's base64, so tests
// can see that no clear text reaches the preferences. `keyringAvailable = false` behaves like a
// machine without a keyring: protect fails, unprotect gives none.
class FakeSecretProtector final : public SecretProtector {
 public:
  QCoro::Task<Result<QString>> protect(QString secret) override;
  QCoro::Task<std::optional<QString>> unprotect(QString token) override;

  static QString tokenFor(const QString& secret);

  bool keyringAvailable = true;
  QStringList protectedSecrets;  // every secret handed to protect, in order
};
