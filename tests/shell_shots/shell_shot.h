#pragma once

#include <QSize>
#include <QString>
#include <functional>

#include "tests/support/app/fake_secret_protector.h"
#include "tests/support/app/test_app.h"

class IntegrationMonitorState;
class MonitorHome;

// One picture of the window: its name and size, the fake backend made ready before the start,
// what to wait for once started and what to do after settling.
struct Shot {
  QString name;
  QSize size;
  std::function<void(TestApp&)> prepare;                            // the fake, before the start
  std::function<bool(IntegrationMonitorState&)> ready;              // what to wait for
  std::function<void(IntegrationMonitorState&, MonitorHome&)> act;  // after settling
};

// The ERP login a previous run left, with the settings once closed.
inline void storeLogin(TestApp& app) {
  app.preferences.values.insert(QStringLiteral("trelmo_user"), QStringLiteral("operador"));
  app.preferences.values.insert(QStringLiteral("trelmo_password"),
                                FakeSecretProtector::tokenFor(QStringLiteral("senha")));
  app.preferences.values.insert(QStringLiteral("settings_dismissed"), true);
}
