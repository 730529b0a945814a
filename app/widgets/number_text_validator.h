#pragma once

#include <QValidator>

// Takes only texts the settings read as a number, so nothing typed is later sent as a default
// or as null: digits, at most 9 of them, for a whole number; for a decimal one, up to 15 digits
// with one decimal mark, "," or ".", and points before a "," as thousands marks ("1.234,5").
// A decimal mark with no digit yet is on its way there (intermediate); an empty text is
// acceptable, the field's default.
class NumberTextValidator final : public QValidator {
  Q_OBJECT
 public:
  enum class Kind { Whole, Decimal };
  explicit NumberTextValidator(Kind kind, QObject* parent = nullptr);
  State validate(QString& input, int& position) const override;

 private:
  Kind m_kind;
};
