/*
 * Reads the stored token and has the protector turn it back; without a token the protector is not
 * called, and an unreadable one gives an empty password.
 */
#include "app/services/initial_secrets.h"

#include "app/services/preference_keys.h"
#include "app/services/preferences.h"
#include "app/services/secret_protector.h"

QCoro::Task<InitialSecrets> readInitialSecrets(const Preferences& preferences,
                                               SecretProtector& protector) {
  const auto token = preferences.string(prefkey::kTrelmoPassword);
  if (!token) co_return InitialSecrets{};
  const auto password = co_await protector.unprotect(*token);
  co_return InitialSecrets{password.value_or(QString())};
}
