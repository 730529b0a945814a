#pragma once

#include <QColor>
#include <QString>
#include <chrono>

#include "app/features/pricing/model/pricing_price_return.h"
#include "app/widgets/themed_widgets.h"

class ElidedText;

// The small parts over the pricing grid: the countdown pill and the status strip. Each shows
// what it is given and keeps nothing else.

// "Nova busca em MM:SS" beside a timer icon, in a box 38 high.
class PricingCountdownPill final : public TintedBox {
  Q_OBJECT
 public:
  explicit PricingCountdownPill(QWidget* parent = nullptr);
  void setRemaining(std::chrono::milliseconds remaining);
  QString text() const;

 private:
  ThemedLabel* m_label;
};

// One counter of the strip: a dot in its colour, the label cut with an ellipsis, the count.
class PricingStatusMetric final : public QWidget {
  Q_OBJECT
 public:
  PricingStatusMetric(QString label, ColorOf dotColor, QWidget* parent = nullptr);
  void setCount(int count);
  QString countText() const;
  QString label() const;
  QColor dotColor() const { return m_dotColor(this); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ColorOf m_dotColor;
  ElidedText* m_label;
  ThemedLabel* m_count;
};

// A bar 42 high with the three status counters side by side, dividers between them.
class PricingStatusStrip final : public TintedBox {
  Q_OBJECT
 public:
  explicit PricingStatusStrip(QWidget* parent = nullptr);
  void setCounts(const PricingCounts& counts);
  PricingStatusMetric& awaiting() const { return *m_awaiting; }
  PricingStatusMetric& applied() const { return *m_applied; }
  PricingStatusMetric& approved() const { return *m_approved; }

 private:
  PricingStatusMetric *m_awaiting, *m_applied, *m_approved;
};
