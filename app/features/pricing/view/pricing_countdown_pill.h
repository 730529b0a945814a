#pragma once

#include <QString>
#include <chrono>

#include "app/widgets/themed_widgets.h"

// "Nova busca em MM:SS" beside a timer icon, in a box 38 high, over the pricing grid. It shows
// what it is given and keeps nothing else.
class PricingCountdownPill final : public TintedBox {
  Q_OBJECT
 public:
  explicit PricingCountdownPill(QWidget* parent = nullptr);
  void setRemaining(std::chrono::milliseconds remaining);
  QString text() const;

 private:
  ThemedLabel* m_label;
};
