/*
 * Gives the fiscal entry tests a ready FiscalEntryModel on top of the fake backend and fake UI of
 * StateTest. A test usually calls open(), which loads the scenario, builds and starts the model,
 * waits for loading to end and clears the toasts; startOnQueue, enter and settle can be called one
 * by one when a test must step in between. The other helpers build request paths, count the
 * requests made and look up documents and toasts.
 */
#pragma once

#include <QTest>
#include <memory>

#include "app/features/fiscal_entry/model/fiscal_entry_model.h"
#include "app/state/tests/state_fixture.h"

// The fiscal entry screen's model over the fake backend, as the routing builds it: the central
// state's live branches, its refresh and its activity finish.
class FiscalEntryTest : public StateTest {
 protected:
  using Request = FakeHttpService::Request;
  using Reply = FakeHttpService::Reply;

  static constexpr char kDocuments[] = "/api/monitor/fiscal-entry/documents";
  static constexpr char kSummary[] = "/api/monitor/fiscal-entry/summary";
  static constexpr char kRules[] = "/api/monitor/fiscal-entry/operation-rules";
  static constexpr char kOperations[] = "/api/monitor/fiscal-entry/operations";
  static constexpr char kXmlManual[] = "/api/monitor/fiscal-entry/xml/manual";
  static constexpr char kXmlLaunch[] = "/api/monitor/fiscal-entry/xml/launch";
  static constexpr char kSync[] = "/api/monitor/fiscal-entry/sync-classified";
  static constexpr char kBootstrap[] = "/api/monitor/bootstrap/validate";

  // With an action its name is added as a last segment, so id 42 and "retry" end in
  // "/documents/42/retry"; without one this is the document's own path.
  static QByteArray documentPath(qint64 id, const char* action = nullptr) {
    QByteArray path = QByteArray(kDocuments) + '/' + QByteArray::number(id);
    if (action) path += QByteArray("/") + action;
    return path;
  }

  // The 500-invoice scenario, logged in, the state settled on its two branches, settings
  // dismissed (a failed refresh must not switch to them).
  void startOnQueue() {
    // The scenario, the dismissed flag and the login must be in place before startSettled runs.
    app.monitor.loadScenario(QStringLiteral("fiscal_entry_500"));
    app.preferences.values.insert(QStringLiteral("settings_dismissed"), true);
    storeLogin(QStringLiteral("operador"), QStringLiteral("senha"));
    startSettled();
  }

  FiscalEntryModel& enter(FiscalEntryDialogs dialogs = {}) {
    // The callbacks reach through this fixture when they run, so the state has to exist before
    // enter() is called.
    model = std::make_unique<FiscalEntryModel>(
        app.context, state->branchDirectory(), [this] { return state->refreshMonitorData(); },
        [this](QString title, QString message) {
          state->activity().finish(std::move(title), std::move(message));
        },
        std::move(dialogs));
    model->start();
    return *model;
  }

  FiscalEntryModel& open() {
    startOnQueue();
    enter();
    settle();
    // Toasts raised while starting are dropped, so a test sees just those its own steps cause.
    app.ui.toasts.clear();
    return *model;
  }

  // Runs the event loop for up to 10 seconds. A timeout is recorded as a failure but does not stop
  // the test, and the model must already exist.
  void settle() {
    EXPECT_TRUE(QTest::qWaitFor([this] { return !model->loading(); }, 10000));
  }

  const FiscalEntryDocument& documentById(qint64 id) const {
    for (const FiscalEntryDocument& d : model->documents())
      if (d.id == id) return d;
    // Static because a reference is returned: a local document would be gone by the time the
    // caller reads it.
    static const FiscalEntryDocument none;
    return none;
  }

  QStringList toastTexts() const {
    QStringList texts;
    for (const FakeUi::Toast& toast : app.ui.toasts) texts << toast.message;
    return texts;
  }

  qsizetype count(const QByteArray& method, const char* path) const {
    return app.monitor.requests(method, path).size();
  }
  qsizetype count(const QByteArray& method, const QByteArray& path) const {
    return app.monitor.requests(method, path).size();
  }

  // The ERP refuses the login from now on, so the app's refresh fails.
  void failRefreshes() { app.monitor.setTrelmoLogin(QStringLiteral("outro"), QStringLiteral("x")); }

  static QString composed(const QString& detail) {
    return QStringLiteral("Nao foi possivel concluir a operacao.\n\nMotivo: ") + detail;
  }
  static QString opa() { return QStringLiteral("Opa! A comunicação não funcionou."); }

  // As a member of the derived class it is destroyed before the StateTest part of the fixture.
  std::unique_ptr<FiscalEntryModel> model;
};
