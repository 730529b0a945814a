/*
 * Carries each request of a flow to the attached window, or ends it at once when there is none.
 * Toasts and inline messages return immediately, while the dialog calls are coroutines that move
 * their request into the dialog's own task and pass its answer on unchanged. The window is tested
 * when a call starts and not again after the dialog has ended.
 */
#include "app/platform/gui/window_ui.h"

#include "app/widgets/dialogs/dialog_kit.h"
#include "app/widgets/inline_message_bar.h"
#include "gallery/src/feedback/delmora_alert.h"

using delmora::DAlert;

// Kept by reference, so `durations` must outlive this object.
WindowUi::WindowUi(const Durations& durations) : m_durations(durations) {}

void WindowUi::toast(ToastKind kind, QString message, QString title) {
  // The QPointer reads null both before attach() and after the window is destroyed, so one test
  // covers both.
  if (!m_window) return;
  switch (kind) {
    case ToastKind::Error:
      DAlert::showError(m_window, message);
      return;
    case ToastKind::Warning:
      DAlert::showWarning(m_window, message);
      return;
    case ToastKind::Success:
      DAlert::showSuccess(m_window, message);
      return;
    // The one kind that passes `title` on; the others show the message alone.
    case ToastKind::Info:
      DAlert::showInfo(m_window, message, title);
      return;
  }
}

void WindowUi::inlineMessage(QString message) {
  // The duration is looked up at each call, not when this object is built.
  if (m_window) InlineMessageBar::show(m_window, message, m_durations[Dur::InlineMessageBar]);
}

QCoro::Task<std::optional<bool>> WindowUi::confirm(ConfirmRequest request) {
  // None rather than false, so a question that could not be asked differs from a refusal.
  if (!m_window) co_return std::nullopt;
  co_return co_await confirmDialog(m_window, std::move(request));
}

QCoro::Task<std::optional<QString>> WindowUi::askText(TextPromptRequest request) {
  if (!m_window) co_return std::nullopt;
  co_return co_await textPromptDialog(m_window, std::move(request));
}

QCoro::Task<std::optional<QDate>> WindowUi::pickDate(DatePickRequest request) {
  if (!m_window) co_return std::nullopt;
  co_return co_await datePicker(m_window, std::move(request));
}

QCoro::Task<std::optional<DateRange>> WindowUi::pickDateRange(DateRangeRequest request) {
  if (!m_window) co_return std::nullopt;
  co_return co_await dateRangePicker(m_window, std::move(request));
}

QCoro::Task<std::optional<QString>> WindowUi::choose(ChoiceRequest request) {
  if (!m_window) co_return std::nullopt;
  co_return co_await choiceDialog(m_window, std::move(request));
}

QCoro::Task<> WindowUi::showUpdateOffer(UpdateOffer offer) {
  if (!m_window) co_return;
  co_await updateOfferDialog(m_window, std::move(offer));
}
