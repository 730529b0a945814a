#include "app/widgets/upper_case_validator.h"

QValidator::State UpperCaseValidator::validate(QString& input, int& /*position*/) const {
  // Per character: a whole-text upper case may lengthen it ("ß" → "SS") and move the cursor.
  for (QChar& c : input) c = c.toUpper();
  return Acceptable;
}
