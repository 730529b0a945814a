#pragma once

#include <QString>

// The update offered: its version as the manifest names it (trimmed), the package's absolute
// HTTPS address and its SHA-256 as 64 hexadecimal digits, either case. Not an aggregate, as it
// travels into coroutines (see the dialog requests in ui_port.h).
struct AppUpdateInfo {
  explicit AppUpdateInfo(QString version, QString uri, QString sha256)
      : version(std::move(version)), uri(std::move(uri)), sha256(std::move(sha256)) {}
  QString version;
  QString uri;
  QString sha256;
};
