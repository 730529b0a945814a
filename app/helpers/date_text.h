#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

// The backend's date forms ("2025-03-05", "2025-03-05T14:07:00", with "Z" or an offset, with a
// fraction of 1 to 7 digits, a blank instead of "T") and the app's date texts.

// A text with "Z" or an offset gives that instant in UTC; one without gives local time.
std::optional<QDateTime> parseIsoUtcOrLocal(const QString& text);

// As above, then converted to local time.
std::optional<QDateTime> parseIsoToLocal(const QString& text);

// "05/03/2025 14:07": in the time's own zone, no conversion; the year as long as it is.
QString formatDateTimeShort(const QDateTime& time);

// "14:07:09": the time's own hour, minute and second, two digits each, no conversion.
QString timeLabel(const QDateTime& time);

// "05/03/2025": two-digit day and month, the year unpadded.
QString dateLabel(const QDate& date);

// "agora", "N min atras", "N h atras" or "N d atras" from `time` to `now`, truncated.
QString relativeTime(const QDateTime& time, const QDateTime& now);
