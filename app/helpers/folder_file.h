#pragma once

#include <QByteArray>
#include <QString>

#include "app/helpers/result.h"

// Writes `bytes` as the whole file `name` in `folder`, replacing a file of that name only once
// everything is written (so a failed write leaves the old file as it was), joined with the
// platform's separator. The failure names the path and says why.
Result<void> saveFileInFolder(const QString& folder, const QString& name, const QByteArray& bytes);
