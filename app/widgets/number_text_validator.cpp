#include "app/widgets/number_text_validator.h"

namespace {

constexpr qsizetype kWholeDigits = 9;     // well inside the backend's 32-bit numbers
constexpr qsizetype kDecimalDigits = 15;  // what a double holds exactly

QValidator::State decimalState(const QString& text) {
  qsizetype digits = 0, points = 0;
  qsizetype comma = -1;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c >= u'0' && c <= u'9') {
      ++digits;
    } else if (c == u',') {
      if (comma >= 0) return QValidator::Invalid;
      comma = i;
    } else if (c == u'.') {
      // Points after a decimal comma are no thousands marks.
      if (comma >= 0) return QValidator::Invalid;
      ++points;
    } else {
      return QValidator::Invalid;
    }
  }
  // Without a comma a point is the decimal mark: only one.
  if ((comma < 0 && points > 1) || digits > kDecimalDigits) return QValidator::Invalid;
  return digits == 0 && !text.isEmpty() ? QValidator::Intermediate : QValidator::Acceptable;
}

QValidator::State wholeState(const QString& text) {
  if (text.size() > kWholeDigits) return QValidator::Invalid;
  for (const QChar c : text)
    if (c < u'0' || c > u'9') return QValidator::Invalid;
  return QValidator::Acceptable;
}

}  // namespace

NumberTextValidator::NumberTextValidator(Kind kind, QObject* parent)
    : QValidator(parent), m_kind(kind) {}

QValidator::State NumberTextValidator::validate(QString& input, int& /*position*/) const {
  return m_kind == Kind::Whole ? wholeState(input) : decimalState(input);
}
