#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include "app/features/products/model/product_page_data.h"

// One proportion bar of an indicator card; the ratio is normally 0 to 1.
struct ProductChartBar {
  QString label;
  double ratio = 0;
  QColor color;
  bool operator==(const ProductChartBar&) const = default;
};

// One indicator card, built from the counters in memory; its colours are the same in both
// themes.
struct ProductChart {
  QString title;
  QString value;
  QString subtitle;
  QString icon;
  QColor color;
  QList<ProductChartBar> bars;
  bool operator==(const ProductChart&) const = default;
};

// The five indicator cards of the counters: overall condition, sending, returns handled, not
// applied and registration failures. Every ratio is a count over the total, 0 without one.
QList<ProductChart> buildProductChartsFromSummary(const ProductSummaryData& summary);

// A bar's percentage: its unclamped ratio × 100, halves away from zero.
QString chartPercentText(double ratio);
