#pragma once

#include <QVariantAnimation>
#include <QWidget>
#include <functional>

// The marks an InlineLoadingState draws, the one way a screen shows a wait: a turning arc and a
// thin bar. Both move only while shown and while the theme's motion lets spinners turn
// (pictures draw them still).
class LoopingIndicator : public QWidget {
  Q_OBJECT
 protected:
  LoopingIndicator(int periodMs, QWidget* parent);
  // 0 to 1 along one loop; 0 while still.
  qreal phase() const;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QVariantAnimation m_loop;
};

// A turning arc of a given size, stroke and colour, for a wait that stands alone or over content.
class Spinner final : public LoopingIndicator {
  Q_OBJECT
 public:
  Spinner(int px, qreal stroke, std::function<QColor(const QWidget*)> color,
          QWidget* parent = nullptr);
  QSize sizeHint() const override { return {m_px, m_px}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int m_px;
  qreal m_stroke;
  std::function<QColor(const QWidget*)> m_color;
};

class ThinProgressBar final : public LoopingIndicator {
  Q_OBJECT
 public:
  explicit ThinProgressBar(QWidget* parent = nullptr);
  QSize sizeHint() const override { return {120, 4}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
};
