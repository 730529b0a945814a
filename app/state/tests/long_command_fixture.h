#pragma once

#include <QObject>
#include <ostream>

#include "app/helpers/json_read.h"
#include "app/state/tests/state_fixture.h"

// A validated ERP with three branches (two monitored with a key, one switched off), the
// documents switched on, and a log of every activity the state started and finished, read from
// its changes, so a later activity sync cannot hide what a command showed.
class LongCommandTest : public StateTest {
 protected:
  struct Shown {
    QString title;
    QString message;
    bool operator==(const Shown&) const = default;
    friend void PrintTo(const Shown& shown, std::ostream* out) {
      *out << shown.title.toStdString() << " / " << shown.message.toStdString();
    }
  };

  void SetUp() override {
    app.monitor.loadScenario(QStringLiteral("validated_three_branches"));
    storeLogin(QStringLiteral("operador"), QStringLiteral("senha"));
    startSettled();
    ASSERT_TRUE(state->session().trelmoValidated());
    state->settingsForm().setFlag(SettingFlag::FiscalDocumentsEnabled, true);
    QObject::connect(&state->activity(), &StatePart::changed, [this] {
      const bool running = state->activity().activityRunning();
      if (running != m_wasRunning)
        (running ? started : finished)
            .append({state->activity().activityTitle(), state->activity().activityMessage()});
      m_wasRunning = running;
    });
  }

  // The settings document the state sends for the branches as edited now.
  QByteArray payloadNow() const {
    const auto payload = settingsNow();
    EXPECT_TRUE(payload.ok());
    return payload ? json_read::encode(*payload) : QByteArray();
  }

  // The command saved `settings` once, then posted the same document as JSON to `path` once.
  void expectSavedThenPosted(const char* path, const QByteArray& settings) const {
    const auto puts = app.monitor.requests("PUT", "/api/monitor/settings");
    const auto posts = app.monitor.requests("POST", path);
    ASSERT_EQ(puts.size(), 1);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(puts[0].body, settings);
    EXPECT_EQ(posts[0].body, settings);
    EXPECT_EQ(posts[0].header("Content-Type"), QByteArray("application/json"));
  }

  QList<Shown> started;
  QList<Shown> finished;

 private:
  bool m_wasRunning = false;
};
