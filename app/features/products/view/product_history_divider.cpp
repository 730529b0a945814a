/*
 * Builds a one pixel high bar that stretches sideways and takes its colour from the palette around
 * it.
 */
#include "app/features/products/view/product_history_divider.h"

#include "app/widgets/themed_widgets.h"

QWidget* historyDivider() {
  auto* line = new TintedBox([](const QWidget* w) {
    const QColor border = paletteAt(w).border;
    return BoxLook{border, border, 0};
  });
  line->setFixedHeight(1);
  line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return line;
}
