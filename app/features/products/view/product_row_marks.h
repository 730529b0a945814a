#pragma once

#include <QColor>
#include <QWidget>

#include "app/features/products/model/product_condition.h"
#include "app/theme/delmora_theme.h"

class QPainter;

// The condition badge's icon name.
QString conditionIconName(ProductCondition condition);

// The LC 224 dot of a product drawn centred in `box`.
void paintLc224Dot(QPainter& painter, const QRectF& box, bool active,
                   const AppDelmoraColors& palette);

// The LC 224 dot of a product: lit with a soft glow when the law applies, faint otherwise.
class Lc224StatusDot final : public QWidget {
  Q_OBJECT
 public:
  explicit Lc224StatusDot(QWidget* parent = nullptr);
  void setActive(bool active);
  bool active() const { return m_active; }
  QColor color() const;
  QSize sizeHint() const override { return {18, 18}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool m_active = false;
};

// The icon of a product's condition in the condition's colour; its tooltip and accessible name
// explain the condition.
class ProductConditionIcon final : public QWidget {
  Q_OBJECT
 public:
  explicit ProductConditionIcon(QWidget* parent = nullptr);
  void setCondition(ProductCondition condition);
  ProductCondition condition() const { return m_condition; }
  QColor color() const;
  QSize sizeHint() const override { return {20, 20}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ProductCondition m_condition = ProductCondition::LoadedFromTrelmo;
};
