#pragma once

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <limits>
#include <utility>

#include "app/api/http_client.h"

// Counts the window thread's timer ticks once the reply to `path` has come back and while
// `pending()` holds: work done in place after the reply leaves no tick between the two.
class TicksAfterReply {
 public:
  TicksAfterReply(HttpClient& http, QLatin1StringView path, std::function<bool()> pending) {
    for (QNetworkAccessManager* lane : http.findChildren<QNetworkAccessManager*>())
      QObject::connect(
          lane, &QNetworkAccessManager::finished, &m_tick,
          [this, path](QNetworkReply* reply) { m_received |= reply->url().path() == path; });
    m_tick.setInterval(0);
    QObject::connect(&m_tick, &QTimer::timeout, [this, pending = std::move(pending)] {
      if (m_received && pending()) ++m_count;
      if (m_count >= m_wanted) m_loop.quit();
    });
    m_tick.start();
  }

  // Runs the window thread's loop until `count` ticks are counted; false when `timeout` ends it
  // first. Not QTest::qWaitFor, which sleeps 10 ms between rounds of events: a large reply comes
  // from the network thread a buffer a round, so its sleeps, not the work, would set the pace.
  bool waitFor(int count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    m_wanted = count;
    QTimer::singleShot(timeout, &m_loop, &QEventLoop::quit);
    if (m_count < count) m_loop.exec();
    return m_count >= count;
  }

 private:
  QTimer m_tick;
  QEventLoop m_loop;
  bool m_received = false;
  int m_count = 0;
  int m_wanted = std::numeric_limits<int>::max();
};
