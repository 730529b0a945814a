#pragma once

#include <QColor>
#include <QString>
#include <QStringView>
#include <QWidget>

#include "app/widgets/themed_widgets.h"

class ClampedText;

// The colour of a communication status where `context` draws: green for success and sent, the
// warning colour for attention, the brand's for processing and pending, the theme's error colour
// for failed, the muted text colour for anything else.
QColor communicationNodeColor(const QWidget* context, const QString& status);

// The icon of a system: Brivex's, the history database's or the ERP's, tested in this order; a
// network hub for any other.
QStringView communicationIcon(const QString& system);

// A 36 px circle tinted with a colour, holding an icon in that colour.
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

// The detail of a communication that did not succeed, in a box tinted by its status: attention,
// processing (or pending), or failure for anything else. The detail can be selected and copied.
class CommunicationDetailBox final : public TintedBox {
  Q_OBJECT
 public:
  CommunicationDetailBox(const QString& status, const QString& detail, QWidget* parent = nullptr);
  QString heading() const;
  const QString& detail() const { return m_detail; }
  QColor color() const;

 private:
  QString m_status;
  QString m_detail;
  ThemedLabel* m_heading;
};
