#include "app/helpers/date_text.h"

#include <QRegularExpression>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

// date [T or blank time [.fraction] [Z or ±hh[:]mm]]
const QRegularExpression& isoPattern() {
  static const QRegularExpression pattern(
      uR"(^(\d{4}-\d{2}-\d{2})(?:[T ](\d{2}:\d{2}(?::\d{2})?)(?:[.,](\d{1,9}))?(Z|z|[+-]\d{2}(?::?\d{2})?)?)?$)"_s);
  return pattern;
}

// A number on at least two digits, as arg(number, 2, 10, '0') writes it: built by hand, a date
// being written for every row of a long list.
void appendTwoDigits(QString& text, int number) {
  if (number >= 0 && number < 10) text += u'0';
  text += QString::number(number);
}

}  // namespace

std::optional<QDateTime> parseIsoUtcOrLocal(const QString& text) {
  const auto match = isoPattern().match(text.trimmed());
  if (!match.hasMatch()) return std::nullopt;

  // The pattern has checked the digits: they are read by place, which costs far less than
  // QDate's and QTime's format parsers over a reply of thousands of rows.
  const QStringView day = match.capturedView(1);
  const QDate date(day.mid(0, 4).toInt(), day.mid(5, 2).toInt(), day.mid(8, 2).toInt());
  if (!date.isValid()) return std::nullopt;
  QTime time(0, 0);
  if (match.hasCaptured(2)) {
    const QStringView clock = match.capturedView(2);
    // Milliseconds are what QDateTime keeps: longer fractions are truncated.
    const QStringView fraction = match.capturedView(3).left(3);
    int milliseconds = fraction.toInt();
    for (qsizetype digits = fraction.size(); digits < 3; ++digits) milliseconds *= 10;
    time = QTime(clock.mid(0, 2).toInt(), clock.mid(3, 2).toInt(),
                 clock.size() > 5 ? clock.mid(6, 2).toInt() : 0, milliseconds);
    if (!time.isValid()) return std::nullopt;
  }

  const QString zone = match.captured(4);
  if (zone.isEmpty()) {
    QDateTime local(date, time, Qt::LocalTime);
    if (!local.isValid()) return std::nullopt;
    return local;
  }
  int offsetSeconds = 0;
  if (zone != u"Z" && zone != u"z") {
    const QString digits = QString(zone).remove(u':');
    const int hours = digits.mid(1, 2).toInt();
    const int minutes = digits.size() > 3 ? digits.mid(3, 2).toInt() : 0;
    if (minutes > 59) return std::nullopt;
    offsetSeconds = (hours * 3600 + minutes * 60) * (zone.startsWith(u'-') ? -1 : 1);
  }
  const QDateTime instant(date, time, Qt::OffsetFromUTC, offsetSeconds);
  if (!instant.isValid()) return std::nullopt;
  return instant.toUTC();
}

std::optional<QDateTime> parseIsoToLocal(const QString& text) {
  auto parsed = parseIsoUtcOrLocal(text);
  if (parsed) parsed = parsed->toLocalTime();
  return parsed;
}

QString dateLabel(const QDate& date) {
  QString text;
  text.reserve(10);
  appendTwoDigits(text, date.day());
  text += u'/';
  appendTwoDigits(text, date.month());
  text += u'/';
  text += QString::number(date.year());
  return text;
}

QString formatDateTimeShort(const QDateTime& time) {
  QString text = dateLabel(time.date());
  const QTime clock = time.time();
  text += u' ';
  appendTwoDigits(text, clock.hour());
  text += u':';
  appendTwoDigits(text, clock.minute());
  return text;
}

QString timeLabel(const QDateTime& time) {
  return time.time().toString(u"HH:mm:ss"_s);
}

QString relativeTime(const QDateTime& time, const QDateTime& now) {
  const qint64 minutes = time.secsTo(now) / 60;
  if (minutes < 1) return u"agora"_s;
  if (minutes < 60) return QString::number(minutes) + u" min atras"_s;
  const qint64 hours = minutes / 60;
  if (hours > 23) return QString::number(hours / 24) + u" d atras"_s;
  return QString::number(hours) + u" h atras"_s;
}
