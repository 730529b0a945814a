#pragma once

#include <QPointer>
#include <QWidget>

#include "app/api/durations.h"
#include "app/platform/ui_port.h"

// The operator's side of the core flows on the main window: toasts on its overlay, the bottom
// message bar and the in-window dialogs. The window comes after the state that talks through
// this (the state outlives it), so it is attached later; before that and once it is gone,
// toasts are dropped and dialogs answer none.
class WindowUi final : public UiPort {
 public:
  explicit WindowUi(const Durations& durations);
  void attach(QWidget& window) { m_window = &window; }

  void toast(ToastKind kind, QString message, QString title = {}) override;
  void inlineMessage(QString message) override;
  QCoro::Task<std::optional<bool>> confirm(ConfirmRequest request) override;
  QCoro::Task<std::optional<QString>> askText(TextPromptRequest request) override;
  QCoro::Task<std::optional<QDate>> pickDate(DatePickRequest request) override;
  QCoro::Task<std::optional<DateRange>> pickDateRange(DateRangeRequest request) override;
  QCoro::Task<std::optional<QString>> choose(ChoiceRequest request) override;
  QCoro::Task<> showUpdateOffer(UpdateOffer offer) override;

 private:
  QPointer<QWidget> m_window;
  const Durations& m_durations;
};
