/*
 * Shows one labelled value in a small rounded box whose colours tell a current value from an
 * earlier one. The constructor settles everything: the box look, the padding and the single line
 * of text, which text() reads back.
 */
#include "app/features/products/view/product_history_value.h"

#include <QHBoxLayout>

#include "app/widgets/audit_value_pill.h"
#include "app/widgets/clamped_text.h"
#include "gallery/src/theme/painting.h"
#include "gallery/src/theme/theme.h"

using delmora::Theme;
using delmora::withOpacity;

ProductHistoryValue::ProductHistoryValue(const QString& label, const QString& value, bool current,
                                         bool compact, QWidget* parent)
    : TintedBox(
          [current](const QWidget* w) {
            const AppDelmoraColors p = paletteAt(w);
            if (current) return BoxLook{withOpacity(p.success, 0.10), withOpacity(p.success, 0.32)};
            return BoxLook{p.inputFill, p.border};
          },
          parent),
      m_current(current) {
  auto* row = new QHBoxLayout(this);
  if (compact)
    row->setContentsMargins(8, 5, 8, 5);
  else
    row->setContentsMargins(10, 7, 10, 7);
  m_text = new ClampedText(
      [](const QWidget* w) {
        return TextLook{Theme::of(w).text.bodySmall.font(700), paletteAt(w).textPrimary};
      },
      1);
  // The label and value are joined by the shared audit helper, so the wording matches other users
  // of it.
  m_text->setText(auditValueText(label, value));
  row->addWidget(m_text);
}

QString ProductHistoryValue::text() const {
  return m_text->text();
}
