#pragma once

#include <QWidget>

// The build's signature line over the body's lower-right corner; pointer input passes through.
class DeveloperSignature final : public QWidget {
  Q_OBJECT
 public:
  explicit DeveloperSignature(QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
