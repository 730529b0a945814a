/*
 * Words size limits for the operator, with both refusal messages taking their number and unit from
 * byteSizeText.
 */
#include "app/helpers/size_limit_texts.h"

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kKilobyte = 1024;
constexpr qint64 kMegabyte = kKilobyte * kKilobyte;

}  // namespace

QString byteSizeText(qint64 bytes) {
  // 1572864 bytes is no whole number of megabytes and gives "1536 KB". Zero divides evenly by both
  // units, so the bytes > 0 test sends it to "0 bytes".
  if (bytes > 0 && bytes % kMegabyte == 0) return QString::number(bytes / kMegabyte) + u" MB"_s;
  if (bytes > 0 && bytes % kKilobyte == 0) return QString::number(bytes / kKilobyte) + u" KB"_s;
  return QString::number(bytes) + u" bytes"_s;
}

QString fileTooLargeText(const QString& name, qint64 limit) {
  return u"O arquivo "_s + name + u" passa do limite de "_s + byteSizeText(limit) + u"."_s;
}

QString replyTooLargeText(qint64 limit) {
  return u"Resposta maior que o limite de "_s + byteSizeText(limit) + u"."_s;
}
