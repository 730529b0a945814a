#pragma once

#include "app/features/common/view/screen_placeholder.h"

struct AppContext;

// Stands in for the screen until it is built; the screen loads all it shows itself.
class PricingView final : public ScreenPlaceholder {
 public:
  explicit PricingView(AppContext& /*context*/, QWidget* parent = nullptr)
      : ScreenPlaceholder(QStringLiteral("PricingView"), MonitorView::Pricing, parent) {}
};
