#pragma once

#include <QColor>
#include <QString>
#include <QStringView>
#include <QTimer>
#include <QVariantAnimation>
#include <functional>

#include "gallery/src/feedback/completion.h"
#include "gallery/src/overlay/overlay_layer.h"

namespace delmora {

class DNotificationCard;
struct Motion;

// The toasts: a card that slides in at the top centre of the window over whatever is shown and
// leaves by itself 3 s after it came, or at once when clicked. Toasts are independent: no queue,
// no limit, all at the same place with the newest on top.
class DAlert {
 public:
  static void showError(QWidget* context, const QString& message);
  static void showWarning(QWidget* context, const QString& message);
  // Completes once the toast has left the window.
  static Completion showSuccess(QWidget* context, const QString& message);
  static void showInfo(QWidget* context, const QString& message, const QString& title);

  static Completion show(QWidget* context, const QString& message, QStringView icon,
                         const QColor& kindColor, const QString& title);
};

// One toast on the overlay: enters over the motion's toast-in time, leaves over toast-out.
class DAlertOverlay final : public OverlayEntry {
  Q_OBJECT
 public:
  DAlertOverlay(QString title, QString message, QStringView icon, QColor kindColor,
                const Motion& motion, std::function<void(DAlertOverlay*)> onDismissed);

  // Starts the exit unless it has begun; removes the toast when the exit ends.
  void dismiss();
  bool dismissing() const { return m_dismissing; }
  // 0 hidden .. 1 shown, after the ease-out curve.
  qreal shown() const;
  DNotificationCard& card() const { return *m_card; }
  const QTimer& dismissTimer() const { return m_dismissTimer; }

  void place(const QRect& windowRect) override;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void runTo(qreal target, int fullDuration);
  void follow();
  void finishExit();

  DNotificationCard* m_card;
  std::function<void(DAlertOverlay*)> m_onDismissed;
  int m_outDuration;
  QTimer m_dismissTimer;
  QVariantAnimation m_controller;
  qreal m_value = 0;
  bool m_dismissing = false;
  QRect m_rest;
};

}  // namespace delmora
