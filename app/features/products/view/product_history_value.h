#pragma once

#include <QString>

#include "app/widgets/themed_widgets.h"

class ClampedText;

// "label: value" on one line cut with an ellipsis, in a chip: a present value tinted in the
// success colour, a first one on the input fill.
class ProductHistoryValue final : public TintedBox {
  Q_OBJECT
 public:
  ProductHistoryValue(const QString& label, const QString& value, bool current, bool compact,
                      QWidget* parent = nullptr);
  QString text() const;
  bool current() const { return m_current; }

 private:
  bool m_current;
  ClampedText* m_text;
};
