#pragma once

#include <QList>
#include <optional>

#include "app/features/products/model/product_tax_dashboard_data.h"
#include "app/widgets/themed_widgets.h"

class QGraphicsOpacityEffect;
class QVariantAnimation;
class TaxDashboardLayout;
class TaxDonutCard;
class TaxEvolutionCard;

// The tax dashboard: the three subjects' donut cards and their evolution card, one row of
// shares 1:1:1:2 when the width inside the panel is 760 or more, else the donut cards wrapping
// at 178 px over the evolution card. Without a dashboard it shows the default subjects; while
// loading its content fades to 62 %.
class ProductTaxDashboardPanel final : public TintedBox {
  Q_OBJECT
 public:
  static constexpr int kRowFromWidth = 760;
  static constexpr double kDimmedOpacity = 0.62;

  explicit ProductTaxDashboardPanel(QWidget* parent = nullptr);
  void setDashboard(const std::optional<ProductTaxDashboardData>& dashboard, bool loading);

  const QList<TaxDonutCard*>& donutCards() const { return m_donuts; }
  TaxEvolutionCard& evolutionCard() const { return *m_evolution; }
  // The opacity the content shows now and the one it is moving to.
  double contentOpacity() const;
  double targetOpacity() const { return m_target; }
  bool isRow() const;

 private:
  QWidget* m_content;
  TaxDashboardLayout* m_layout;
  QList<TaxDonutCard*> m_donuts;
  TaxEvolutionCard* m_evolution;
  QGraphicsOpacityEffect* m_fade;
  QVariantAnimation* m_fading;
  double m_target = 1;
};
