#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include "app/helpers/tone.h"
#include "app/records/health_state.h"
#include "app/widgets/themed_widgets.h"

// A small pill: the label in bold in its colour, on that colour at 10 % bordered at 35 %. The
// colour is a role read from the theme in force, as a `ThemedLabel`'s look is, so the chip
// follows a theme change on its own.
class StatusChip final : public TintedBox {
  Q_OBJECT
 public:
  StatusChip(QString label, Tone tone, QWidget* parent = nullptr);
  StatusChip(QString label, ColorOf color, QWidget* parent = nullptr);
  void setLabel(const QString& label);
  QString label() const;
  void setTone(Tone tone);
  void setColor(ColorOf color);
  // Reads the colour again, for a colour that depends on more than the theme.
  void refreshColor();
  QColor color() const { return m_color(this); }

 private:
  ColorOf m_color;
  ThemedLabel* m_label;
};

// The side of a status dot's square: the dot and the room for its glow.
inline constexpr int kStatusDotSide = 26;

// The glowing dot of `colour` centred in `square`, as a StatusDot there paints it.
void paintStatusDot(QPainter& painter, const QRectF& square, const QColor& colour);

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
