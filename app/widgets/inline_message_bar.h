#pragma once

#include <QString>
#include <QTimer>
#include <chrono>

#include "gallery/src/overlay/overlay_layer.h"

// The window's one transient message at the bottom: a raised bar with a single line that
// leaves by itself. A new message replaces the one shown.
class InlineMessageBar final : public delmora::OverlayEntry {
  Q_OBJECT
 public:
  // Shows `message` on the window of `context` for `life`.
  static InlineMessageBar* show(QWidget* context, const QString& message,
                                std::chrono::milliseconds life);
  // The bar shown on the window of `context`, or none.
  static InlineMessageBar* on(QWidget* context);

  const QString& message() const { return m_message; }
  void place(const QRect& windowRect) override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  InlineMessageBar();
  QFont messageFont() const;

  QString m_message;
  QTimer m_life;
};
