#pragma once

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QTimer>
#include <functional>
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
    });
    m_tick.start();
  }

  int count() const { return m_count; }

 private:
  QTimer m_tick;
  bool m_received = false;
  int m_count = 0;
};
