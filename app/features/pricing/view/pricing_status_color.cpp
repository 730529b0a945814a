#include "app/features/pricing/view/pricing_status_color.h"

#include "app/features/pricing/model/pricing_price_return.h"

QColor pricingStatusIndicatorColor(const QString& status, const AppDelmoraColors& palette) {
  return pricingStatusIndicatorColor(status, palette.success, palette.textSecondary);
}

QColor pricingStatusIndicatorColor(const QString& status, const QColor& success,
                                   const QColor& secondary) {
  if (status == kPricingAppliedAutomatic || status == kPricingApprovedManual) return success;
  if (status == kPricingAwaitingReview) return QColor(0xFF, 0x8A, 0x00);
  return secondary;
}
