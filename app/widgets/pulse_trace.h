#pragma once

#include <QPainterPath>
#include <QSizeF>
#include <QVariantAnimation>
#include <QWidget>

// A heartbeat trace in a small dark box: while online one beat per box width runs from right to
// left over one period; offline a flat grey line, still.
class PulseTrace final : public QWidget {
  Q_OBJECT
 public:
  PulseTrace(int periodMs, QWidget* parent = nullptr);

  void setOnline(bool online);
  bool online() const { return m_online; }
  bool animating() const { return m_loop.state() == QAbstractAnimation::Running; }
  QSize sizeHint() const override { return {58, 42}; }

  // The trace on a canvas of `size` at `progress` (0 to 1 along the period).
  static QPainterPath tracePath(QSizeF size, qreal progress, bool online);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void follow();
  bool m_online = false;
  QVariantAnimation m_loop;
};
