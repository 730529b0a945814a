/*
 * Splits a version into a list of numbers and compares two such lists from the left, where the
 * first difference decides.
 */
#include "app/services/version_compare.h"

#include <QStringList>
#include <algorithm>

namespace {

qint64 numberOrZero(const QString& piece) {
  bool ok = false;
  // The flag turns false for an empty piece, for letters and for a number too large for 64 bits,
  // so all of these count as 0.
  const qint64 value = piece.toLongLong(&ok);
  return ok ? value : 0;
}

// The text up to the first of `stops`, or all of it.
QString before(const QString& text, QStringView stops) {
  const auto at =
      std::find_if(text.begin(), text.end(), [stops](QChar c) { return stops.contains(c); });
  return text.first(at - text.begin());
}

}  // namespace

QList<qint64> versionParts(const QString& version) {
  const QString main = before(version, u"-+");
  const qsizetype plus = version.lastIndexOf(u'+');
  // The main part ends at the first "+" but the build starts after the last: "1.0+2+9.1" gives
  // "1.0" and "9".
  const QString build = plus < 0 ? QStringLiteral("0") : before(version.mid(plus + 1), u"-.");

  QList<qint64> parts;
  for (const QString& piece : main.split(u'.')) parts.append(numberOrZero(piece));
  while (parts.size() < 3) parts.append(0);
  // Added after the padding, so "1.2" becomes 1, 2, 0 and then its build.
  parts.append(numberOrZero(build));
  return parts;
}

int compareVersions(const QString& a, const QString& b) {
  const QList<qint64> left = versionParts(a);
  const QList<qint64> right = versionParts(b);
  for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
    const qint64 x = left.value(i, 0);
    const qint64 y = right.value(i, 0);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}
