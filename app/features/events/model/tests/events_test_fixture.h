#pragma once

#include <QTest>
#include <memory>

#include "app/features/events/model/events_model.h"
#include "app/state/tests/state_fixture.h"

// The events screen's model over the fake backend, as the routing builds it: the central
// state's live branch directory, and activity callbacks that record what they are told.
class EventsTest : public StateTest {
 protected:
  using Request = FakeHttpService::Request;
  using Reply = FakeHttpService::Reply;

  static constexpr char kCommunications[] = "/api/monitor/communications";
  static constexpr char kAuditLogs[] = "/api/monitor/products/audit-logs";
  static constexpr char kReturnsCheck[] = "/api/monitor/brivex/returns/check-now";

  struct ActivityCall {
    bool started;
    QString title;
    QString message;
    std::optional<QString> progressKey;
    std::optional<QDateTime> startedAt;
  };

  // The 80-communication scenario, logged in, with the state settled on its two branches.
  void startWithEvents() {
    app.monitor.loadScenario(QStringLiteral("events_80"));
    storeLogin(QStringLiteral("operador"), QStringLiteral("senha"));
    startSettled();
  }

  // The screen entered: its model built and started, its first load not waited for.
  EventsModel& enter() {
    model = std::make_unique<EventsModel>(
        app.context, state->branchDirectory(),
        [this](QString title, QString message, std::optional<QString> key,
               std::optional<QDateTime> at) {
          activity.append({true, std::move(title), std::move(message), std::move(key), at});
        },
        [this](QString title, QString message) {
          activity.append({false, std::move(title), std::move(message), {}, {}});
        });
    model->start();
    return *model;
  }

  // Entered and settled after its first load.
  EventsModel& open() {
    enter();
    settle();
    return *model;
  }

  void settle() {
    EXPECT_TRUE(QTest::qWaitFor([this] { return !model->loading(); }, 10000));
  }

  // The screen left, as the routing leaves it.
  void leave() { model->markLeft(); }

  QList<QByteArray> targets(const QByteArray& method, const char* path) const {
    QList<QByteArray> list;
    for (const Request& request : app.monitor.requests(method, path)) list << request.target;
    return list;
  }

  QStringList communicationTitles() const {
    QStringList titles;
    for (const CommunicationEvent& event : model->communications()) titles << event.title;
    return titles;
  }

  QStringList toastTexts() const {
    QStringList texts;
    for (const FakeUi::Toast& toast : app.ui.toasts) texts << toast.message;
    return texts;
  }

  static QString communicationFailed() {
    return QStringLiteral("Opa! A comunicação não funcionou.");
  }

  std::unique_ptr<EventsModel> model;
  QList<ActivityCall> activity;
};
