#pragma once

#include <QColor>
#include <QString>
#include <QStringView>
#include <QWidget>

#include "app/widgets/themed_widgets.h"

class QPainter;

// The icon of a system: Brivex's, the history database's or the ERP's, tested in this order; a
// network hub for any other.
QStringView communicationIcon(const QString& system);

// A 36 px circle tinted with a colour, holding an icon in that colour.
void paintTintedCircleIcon(QPainter& painter, const QRect& rect, QStringView icon,
                           const QColor& color);

class TintedCircleIcon final : public QWidget {
  Q_OBJECT
 public:
  TintedCircleIcon(QStringView icon, ColorOf color, QWidget* parent = nullptr);
  const QString& iconName() const { return m_icon; }
  QColor color() const { return m_color(this); }
  QSize sizeHint() const override { return {36, 36}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString m_icon;
  ColorOf m_color;
};

// The icon of the box a communication that did not succeed shows its detail in, by its status:
// attention, processing (or pending), or failure for anything else.
QStringView communicationDetailIcon(const QString& status);
