#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

#include "app/helpers/result.h"

// Keeps a secret out of the preferences file: `protect` stores it with the operating system's
// per-user protection and gives the token the preference holds instead; `unprotect` turns a
// token back. Without a usable protection `protect` fails (the caller then writes nothing) and
// `unprotect` gives none, which the app reads as an empty secret.
class SecretProtector {
 public:
  virtual ~SecretProtector() = default;

  virtual QCoro::Task<Result<QString>> protect(QString secret) = 0;
  virtual QCoro::Task<std::optional<QString>> unprotect(QString token) = 0;
};
