#pragma once

#include "app/shell/screen_placeholder.h"

// Stands in for the screen until it is built; takes what the routing hands the screen.
class PricingView final : public ScreenPlaceholder {
 public:
  explicit PricingView(QWidget* parent = nullptr)
      : ScreenPlaceholder(QStringLiteral("PricingView"), MonitorView::Pricing, parent) {}
};
