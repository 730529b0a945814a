#pragma once

#include <QGraphicsEffect>

class QWidget;

// Draws a widget at an opacity, as a fade-in does, taking into its picture only the part of the
// widget being painted where it shows: a long page faded in costs what the window shows of it,
// not its whole height. At full opacity the widget is drawn as it stands.
class ShownPartFade final : public QGraphicsEffect {
 public:
  explicit ShownPartFade(QWidget& widget);
  void setOpacity(qreal opacity);
  qreal opacity() const { return m_opacity; }

 protected:
  void draw(QPainter* painter) override;

 private:
  QWidget& m_widget;
  qreal m_opacity = 1;
};
