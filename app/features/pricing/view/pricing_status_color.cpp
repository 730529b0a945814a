/*
 * Looks up the status's tone first, then resolves that tone to a colour for `context`.
 */
#include "app/features/pricing/view/pricing_status_color.h"

#include "app/features/pricing/model/pricing_texts.h"
#include "app/theme/tone_colors.h"

QColor pricingStatusIndicatorColor(const QString& status, const QWidget* context) {
  return toneColor(pricingStatusTone(status), context);
}
