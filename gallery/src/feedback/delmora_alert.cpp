/*
 * Shows toasts on the overlay layer found from a context widget. Each toast runs its own life: it
 * slides in, waits on a timer, and slides out when the timer fires or it is clicked. Both runs
 * drive one progress value, from which opacity and position are derived. When the exit reaches
 * zero, a callback takes the toast off the layer and completes the caller's Completion.
 */
#include "gallery/src/feedback/delmora_alert.h"

#include <QMouseEvent>
#include <QPointer>

#include "gallery/src/accessibility/accessible_look.h"
#include "gallery/src/feedback/notification_card.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/painting.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;

namespace delmora {

namespace {
constexpr int kBandMargin = 8;
constexpr int kMaxWidth = 520;
constexpr qreal kSlide = 0.18;
}  // namespace

void DAlert::showError(QWidget* context, const QString& message) {
  show(context, message, icon::error, QColor(0xD3, 0x2F, 0x2F), u"Aviso"_s);
}

void DAlert::showWarning(QWidget* context, const QString& message) {
  show(context, message, icon::warningRounded, QColor(0xFF, 0xC1, 0x07), u"Aviso"_s);
}

Completion DAlert::showSuccess(QWidget* context, const QString& message) {
  return show(context, message, icon::check, QColor(0x43, 0xA0, 0x47), u"Aviso"_s);
}

void DAlert::showInfo(QWidget* context, const QString& message, const QString& title) {
  show(context, message, icon::notificationsActiveRounded, Theme::of(context).colors.primary,
       title);
}

Completion DAlert::show(QWidget* context, const QString& message, QStringView icon,
                        const QColor& kindColor, const QString& title) {
  OverlayLayer& layer = OverlayLayer::of(context);
  Completion completion;
  // The layer may be destroyed before the toast leaves; the guard then skips the removal, and the
  // completion still finishes.
  QPointer<OverlayLayer> guard(&layer);
  auto onDismissed = [guard, completion](DAlertOverlay* self) {
    if (guard) guard->remove(self);
    completion.finish();
  };
  auto* toast =
      new DAlertOverlay(title, message, icon, kindColor, Theme::of(context).motion, onDismissed);
  layer.insert(toast);
  announceShown(&toast->card());
  return completion;
}

DAlertOverlay::DAlertOverlay(QString title, QString message, QStringView icon, QColor kindColor,
                             const Motion& motion, std::function<void(DAlertOverlay*)> onDismissed)
    : m_card(new DNotificationCard(kindColor, std::move(title), std::move(message), icon.toString(),
                                   this)),
      m_onDismissed(std::move(onDismissed)),
      m_outDuration(motion.toastOut) {
  setAttribute(Qt::WA_TranslucentBackground);
  // Clicks on the card fall through to this overlay, whose press handler dismisses the toast.
  m_card->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Parenting makes the timer findable by its object name. As a member it is destroyed before
  // QObject deletes its children, so it isn't deleted twice.
  m_dismissTimer.setParent(this);
  m_dismissTimer.setObjectName(u"dismissTimer"_s);
  m_dismissTimer.setSingleShot(true);
  connect(&m_dismissTimer, &QTimer::timeout, this, &DAlertOverlay::dismiss);
  connect(&m_controller, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    m_value = value.toDouble();
    follow();
  });
  connect(&m_controller, &QAbstractAnimation::finished, this, &DAlertOverlay::finishExit);
  m_dismissTimer.start(motion.toastLife);
  runTo(1, motion.toastIn);
}

qreal DAlertOverlay::shown() const {
  // The curve is applied here while m_value stays linear, so a run reversed midway starts from the
  // exact place reached.
  return easeOut().valueForProgress(m_value);
}

void DAlertOverlay::dismiss() {
  if (m_dismissing) return;
  m_dismissing = true;
  runTo(0, m_outDuration);
}

void DAlertOverlay::runTo(qreal target, int fullDuration) {
  m_controller.stop();
  // The reverse run takes the share of its duration that matches the distance left.
  const int duration = qRound(fullDuration * qAbs(target - m_value));
  if (duration <= 0) {
    m_value = target;
    follow();
  } else {
    m_controller.setStartValue(m_value);
    m_controller.setEndValue(target);
    m_controller.setDuration(duration);
    m_controller.start();
    return;
  }
  finishExit();
}

void DAlertOverlay::follow() {
  const qreal value = shown();
  m_card->setOpacity(value);
  // With a height of 80, the card starts 14 px above its resting place.
  move(m_rest.x(), m_rest.y() - qRound((1 - value) * kSlide * m_rest.height()));
}

void DAlertOverlay::finishExit() {
  // The end of the entrance also arrives here and is ignored. Moving the callback out first makes
  // it run once and outlive this overlay.
  if (m_dismissing && m_value <= 0 && m_onDismissed) std::exchange(m_onDismissed, {})(this);
}

void DAlertOverlay::place(const QRect& windowRect) {
  const QRect band = windowRect.adjusted(kBandMargin, kBandMargin, -kBandMargin, 0);
  // An 800 px window gives a band of 784 and a 520 px toast at x 140; a 400 px window gives a 384
  // px toast.
  const int width = qMin(kMaxWidth, band.width());
  const int height = m_card->heightForWidth(width);
  m_rest = QRect(band.left() + (band.width() - width) / 2, band.top(), width, height);
  resize(m_rest.size());
  follow();
}

void DAlertOverlay::resizeEvent(QResizeEvent*) {
  m_card->setGeometry(rect());
}

void DAlertOverlay::mousePressEvent(QMouseEvent* event) {
  event->accept();
  dismiss();
}

}  // namespace delmora
