#pragma once

#include <QVariantAnimation>
#include <QWidget>

// The two ways a screen says it is waiting for a list: a small spinner beside a title, and a
// thin bar where the list will be. Both move only while shown and while the theme's motion lets
// spinners turn (pictures draw them still).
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

class SmallSpinner final : public LoopingIndicator {
  Q_OBJECT
 public:
  explicit SmallSpinner(QWidget* parent = nullptr);
  QSize sizeHint() const override { return {18, 18}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class ThinProgressBar final : public LoopingIndicator {
  Q_OBJECT
 public:
  explicit ThinProgressBar(QWidget* parent = nullptr);
  QSize sizeHint() const override { return {120, 4}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
};
