#pragma once

#include <QPointer>
#include <QWidget>

#include "app/api/durations.h"
#include "app/platform/ui_port.h"

// The operator's side of the core flows on the main window: toasts on its overlay, the bottom
// message bar and the in-window dialogs. Once the window is gone, toasts are dropped and dialogs
// answer none.
class WindowUi final : public UiPort {
 public:
  WindowUi(QWidget& window, const Durations& durations);

  void toast(ToastKind kind, QString message, QString title = {}) override;
  void inlineMessage(QString message) override;
  QCoro::Task<std::optional<bool>> confirm(ConfirmRequest request) override;
  QCoro::Task<std::optional<QString>> askText(TextPromptRequest request) override;
  QCoro::Task<std::optional<QDate>> pickDate(DatePickRequest request) override;
  QCoro::Task<std::optional<DateRange>> pickDateRange(DateRangeRequest request) override;
  QCoro::Task<std::optional<QString>> choose(ChoiceRequest request) override;
  QCoro::Task<> showUpdateOffer(AppUpdateInfo info,
                                std::function<QCoro::Task<>()> onAccept) override;

 private:
  QPointer<QWidget> m_window;
  const Durations& m_durations;
};
