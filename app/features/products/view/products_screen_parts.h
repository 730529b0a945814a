#pragma once

#include <QString>

#include "app/widgets/shared_visuals.h"

class ThemedLabel;

// The products screen's height when its place sets none.
inline constexpr int kProductsUnboundedHeight = 720;

// The height of the box the products list stands in, for the screen's available height: what
// the parts above it leave (more while the indicators are open), never under 420.
int productListBoxHeight(int availableHeight, bool indicatorsOpen);

// Holds the place of a part of the screen that is not built yet: its name over what it would
// be given, on a quiet card.
class TitledStandIn final : public TintedBox {
  Q_OBJECT
 public:
  TitledStandIn(QString title, QWidget* parent = nullptr);
  void setDetail(const QString& detail);
  QString detail() const;

 private:
  ThemedLabel* m_detail;
};
