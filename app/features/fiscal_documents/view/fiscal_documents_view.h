#pragma once

#include "app/shell/screen_placeholder.h"

// Stands in for the screen until it is built; takes what the routing hands the screen.
class FiscalDocumentsView final : public ScreenPlaceholder {
 public:
  explicit FiscalDocumentsView(QWidget* parent = nullptr)
      : ScreenPlaceholder(QStringLiteral("FiscalDocumentsView"), MonitorView::FiscalDocuments,
                          parent) {}
};
