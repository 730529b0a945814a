#pragma once

#include <QList>
#include <QString>

// How the self-update orders versions such as "1.0.1+2": the dotted main numbers (at least
// three), then the build number after the last "+" (0 without one). A pre-release label after
// "-" is not compared, so "1.0.1-rc" equals "1.0.1". A piece that is no number counts as 0.
QList<qint64> versionParts(const QString& version);

// Negative, 0 or positive as `a` is older than, equal to or newer than `b`; positions missing
// from the shorter list count as 0.
int compareVersions(const QString& a, const QString& b);
