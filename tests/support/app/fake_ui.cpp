/*
 * Keeps each request before answering it, so a test can check what was asked even when the dialog
 * fails. The five dialog methods get their answers through next, which takes one queue entry per
 * dialog; toasts, inline messages and update offers do not touch the queue.
 */
#include "tests/support/app/fake_ui.h"

#include <gtest/gtest.h>

void FakeUi::toast(ToastKind kind, QString message, QString title) {
  toasts.append({kind, std::move(message), std::move(title)});
}

void FakeUi::inlineMessage(QString message) {
  inlineMessages.append(std::move(message));
}

template <class T>
std::optional<T> FakeUi::next(const QString& title) {
  dialogTitles.append(title);
  if (m_answers.empty()) {
    ADD_FAILURE() << "unexpected dialog: " << title.toStdString();
    return std::nullopt;
  }
  Answer answer = std::move(m_answers.front());
  // Removed before its kind is checked, so a wrong answer is used up and the following dialog gets
  // the one after it.
  m_answers.pop_front();
  // A queued dismissal gives none without failing the test.
  if (std::holds_alternative<Dismissed>(answer)) return std::nullopt;
  if (!std::holds_alternative<T>(answer)) {
    ADD_FAILURE() << "dialog " << title.toStdString() << " answered with another kind";
    return std::nullopt;
  }
  return std::get<T>(std::move(answer));
}

QCoro::Task<std::optional<bool>> FakeUi::confirm(ConfirmRequest request) {
  confirmRequests.append(request);
  co_return next<bool>(request.title);
}

QCoro::Task<std::optional<QString>> FakeUi::askText(TextPromptRequest request) {
  textPromptRequests.append(request);
  co_return next<QString>(request.title);
}

QCoro::Task<std::optional<QDate>> FakeUi::pickDate(DatePickRequest request) {
  datePickRequests.append(request);
  co_return next<QDate>(request.title);
}

QCoro::Task<std::optional<DateRange>> FakeUi::pickDateRange(DateRangeRequest request) {
  dateRangeRequests.append(request);
  co_return next<DateRange>(request.title);
}

QCoro::Task<std::optional<QString>> FakeUi::choose(ChoiceRequest request) {
  choiceRequests.append(request);
  co_return next<QString>(request.title);
}

QCoro::Task<> FakeUi::showUpdateOffer(UpdateOffer offer) {
  updateOffers.append(offer.info);
  lastUpdateOffer = offer;
  // The callback may be empty; when run, it is awaited to its end.
  if (acceptUpdates && offer.accept) co_await offer.accept();
}
