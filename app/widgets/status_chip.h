#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include "app/models/health_state.h"
#include "app/widgets/themed_widgets.h"

// A small pill: the label in bold in `color`, on that colour at 10 % bordered at 35 %.
class StatusChip final : public TintedBox {
  Q_OBJECT
 public:
  StatusChip(QString label, QColor color, QWidget* parent = nullptr);
  void setLabel(const QString& label);
  QString label() const;
  void setColor(const QColor& color);
  QColor color() const { return m_color; }

 private:
  QColor m_color;
  ThemedLabel* m_label;
};

// A glowing dot in the health colour of a state.
class StatusDot final : public QWidget {
  Q_OBJECT
 public:
  explicit StatusDot(HealthState state, QWidget* parent = nullptr);
  void setState(HealthState state);
  HealthState state() const { return m_state; }
  QColor color() const;
  // The dot itself, 14 across, centred; the rest of the widget holds its glow.
  QRectF dotRect() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  HealthState m_state;
};

// The state's word ("Em dia", "Atenção", "Parado") in its health colour on a tinted box.
class StateBadge final : public TintedBox {
  Q_OBJECT
 public:
  explicit StateBadge(HealthState state, QWidget* parent = nullptr);
  void setState(HealthState state);
  HealthState state() const { return m_state; }
  QColor color() const;
  QString text() const;

 private:
  HealthState m_state;
  ThemedLabel* m_label;
};

// An outlined chip with an icon before its label.
class InfoChip final : public TintedBox {
  Q_OBJECT
 public:
  InfoChip(QString icon, QString label, QWidget* parent = nullptr);
  void setLabel(const QString& label);

 private:
  ThemedLabel* m_label;
};
