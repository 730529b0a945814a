#include "app/widgets/number_text_validator.h"

#include "app/helpers/app_helpers.h"

namespace {

constexpr qsizetype kWholeDigits = 9;     // well inside the backend's 32-bit numbers
constexpr qsizetype kDecimalDigits = 15;  // what a double holds exactly

QValidator::State decimalState(const QString& text) {
  const qsizetype digits = onlyDigits(text).size();
  const qsizetype points = text.count(u'.');
  const qsizetype comma = text.indexOf(u',');
  // Digits and points, and one decimal comma at most: nothing else.
  if (digits + points + (comma >= 0 ? 1 : 0) != text.size()) return QValidator::Invalid;
  // Points after a decimal comma are no thousands marks.
  if (comma >= 0 && text.indexOf(u'.', comma + 1) >= 0) return QValidator::Invalid;
  // Without a comma a point is the decimal mark: only one.
  if ((comma < 0 && points > 1) || digits > kDecimalDigits) return QValidator::Invalid;
  return digits == 0 && !text.isEmpty() ? QValidator::Intermediate : QValidator::Acceptable;
}

QValidator::State wholeState(const QString& text) {
  if (text.size() > kWholeDigits || !isAllDigits(text)) return QValidator::Invalid;
  return QValidator::Acceptable;
}

}  // namespace

NumberTextValidator::NumberTextValidator(Kind kind, QObject* parent)
    : QValidator(parent), m_kind(kind) {}

QValidator::State NumberTextValidator::validate(QString& input, int& /*position*/) const {
  return m_kind == Kind::Whole ? wholeState(input) : decimalState(input);
}
