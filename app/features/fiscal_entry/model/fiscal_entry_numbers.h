#pragma once

#include <QString>
#include <optional>

// The numbers the invoice dialogs read from and write into their fields.

// The text trimmed, with "," or "." as the decimal mark, read as a finite number above zero;
// none otherwise ("inf", "nan" and numbers too large for a double included: no JSON number
// holds them).
std::optional<double> parsePositiveDecimal(const QString& text);

// Four decimals, the nearest one last, without trailing zeros or a trailing ".": 12, 0.5, 2.25,
// 1.2346, 100.
QString formatFractionInput(double value);
