#pragma once

#include <QValidator>

// Turns every edit of a field to upper case as it is made, letter by letter, so the text keeps
// its length and the cursor and selection stay where the operator left them. Every text is
// acceptable: only its case changes.
class UpperCaseValidator final : public QValidator {
  Q_OBJECT
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& position) const override;
};
