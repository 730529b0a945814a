#pragma once

#include <QList>
#include <QString>
#include <deque>
#include <variant>

#include "app/platform/ui_port.h"

// Records what flows show and answers their dialogs from a queue the test fills in order. A
// dialog with no answer queued, or of another kind, fails the test and is dismissed.
class FakeUi final : public UiPort {
 public:
  struct Toast {
    ToastKind kind;
    QString message;
    QString title;
  };
  struct Dismissed {};
  using Answer = std::variant<Dismissed, bool, QString, QDate, DateRange>;

  void toast(ToastKind kind, QString message, QString title = {}) override;
  void inlineMessage(QString message) override;
  QCoro::Task<std::optional<bool>> confirm(ConfirmRequest request) override;
  QCoro::Task<std::optional<QString>> askText(TextPromptRequest request) override;
  QCoro::Task<std::optional<QDate>> pickDate(DatePickRequest request) override;
  QCoro::Task<std::optional<DateRange>> pickDateRange(DateRangeRequest request) override;
  QCoro::Task<std::optional<QString>> choose(ChoiceRequest request) override;
  // Accepts when `acceptUpdates` is set; records the offer either way.
  QCoro::Task<> showUpdateOffer(UpdateOffer offer) override;

  void answer(Answer answer) { m_answers.push_back(std::move(answer)); }

  QList<Toast> toasts;
  QStringList inlineMessages;
  QStringList dialogTitles;  // every dialog asked, in order
  QList<ConfirmRequest> confirmRequests;
  QList<DatePickRequest> datePickRequests;
  QList<DateRangeRequest> dateRangeRequests;
  QList<ChoiceRequest> choiceRequests;
  QList<TextPromptRequest> textPromptRequests;
  QList<AppUpdateInfo> updateOffers;
  std::optional<UpdateOffer> lastUpdateOffer;
  bool acceptUpdates = false;

 private:
  template <class T>
  std::optional<T> next(const QString& title);

  std::deque<Answer> m_answers;
};
