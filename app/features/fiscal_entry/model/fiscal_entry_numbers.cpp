/*
 * Converts between dialog field text and numbers, using "." as the decimal mark whatever the
 * system locale.
 */
#include "app/features/fiscal_entry/model/fiscal_entry_numbers.h"

#include <cmath>

std::optional<double> parsePositiveDecimal(const QString& text) {
  QString number = text.trimmed();
  // Each comma becomes a point, so "1.234,5" turns into "1.234.5" and is refused.
  number.replace(u',', u'.');
  bool ok = false;
  const double value = number.toDouble(&ok);
  if (!ok || !std::isfinite(value) || value <= 0) return std::nullopt;
  return value;
}

QString formatFractionInput(double value) {
  QString text = QString::number(value, 'f', 4);
  if (!text.contains(u'.')) return text;
  while (text.endsWith(u'0')) text.chop(1);
  if (text.endsWith(u'.')) text.chop(1);
  return text;
}
