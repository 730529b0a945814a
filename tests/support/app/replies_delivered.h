#pragma once

#include <QList>
#include <QNetworkReply>
#include <QPointer>
#include <QTest>
#include <QThreadPool>
#include <algorithm>
#include <utility>

#include "app/api/http_client.h"

// Waits until every reply `http` has out now has come back, all but `held` of them (those the
// test keeps held at a fake), and what those replies handed to the shared pool has come back to
// them. A reply's coroutine resumes inside its `finished` signal (see ReplyFinished), and one that
// awaits the pool resumes from an event posted before the pool goes idle; so once this returns,
// the flows those replies resumed have run on to their next request, and every request sent so
// far has been answered by its fake or is held there. Every lane counts, the long lane's
// managers made per request included: their replies are the client's descendants too.
[[nodiscard]] inline bool repliesDelivered(HttpClient& http, qsizetype held = 0) {
  QList<QPointer<QNetworkReply>> out;
  for (QNetworkReply* reply : http.findChildren<QNetworkReply*>())
    if (!reply->isFinished()) out.append(reply);
  // A reply deleted has come back: the client lets one go only once it has finished.
  const auto outstanding = [&out] {
    return std::count_if(out.cbegin(), out.cend(), [](const QPointer<QNetworkReply>& reply) {
      return reply && !reply->isFinished();
    });
  };
  if (!QTest::qWaitFor([&] { return outstanding() <= held; }, 10000)) {
    for (const QPointer<QNetworkReply>& reply : std::as_const(out))
      if (reply && !reply->isFinished()) qWarning() << "Still out:" << reply->url();
    return false;
  }
  if (!QTest::qWaitFor([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; },
                       10000))
    return false;
  // Posted after the pool's results, so handled after them.
  bool handedBack = false;
  QMetaObject::invokeMethod(
      &http, [&handedBack] { handedBack = true; }, Qt::QueuedConnection);
  return QTest::qWaitFor([&handedBack] { return handedBack; }, 10000);
}
