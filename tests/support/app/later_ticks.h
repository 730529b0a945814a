#pragma once

#include <QTest>
#include <QTimer>
#include <chrono>

#include "app/api/http_client.h"
#include "tests/support/app/replies_delivered.h"

// Waits for the second tick of a timer of `period` started now: by then every timer of that
// period (or a shorter one) started before has ticked at least once more, however loaded the
// machine. The event loop fires due timers in the order they fall due, and the second tick
// leaves room for the 5 % by which Qt may move a coarse timer.
[[nodiscard]] inline bool laterTicks(std::chrono::milliseconds period) {
  QTimer probe;
  probe.setInterval(period);
  int ticks = 0;
  QObject::connect(&probe, &QTimer::timeout, [&ticks] { ++ticks; });
  probe.start();
  return QTest::qWaitFor([&ticks] { return ticks >= 2; }, 10000 + 4 * int(period.count()));
}

// A timer that must not fire (or not again): once every timer of `period` has ticked once more,
// the requests such a tick would have sent are delivered too (see repliesDelivered).
[[nodiscard]] inline bool repliesDeliveredAfterTicks(HttpClient& http,
                                                     std::chrono::milliseconds period,
                                                     qsizetype held = 0) {
  return laterTicks(period) && repliesDelivered(http, held);
}
