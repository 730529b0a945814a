#pragma once

#include <QDateTime>

#include "app/platform/clock.h"

// A clock that moves only when the test says so; starts at 05/03/2025 14:07 local time.
class ManualClock final : public Clock {
 public:
  QDateTime now() const override { return m_now; }
  void set(QDateTime now) { m_now = std::move(now); }
  void advanceSeconds(qint64 seconds) { m_now = m_now.addSecs(seconds); }

 private:
  QDateTime m_now{QDate(2025, 3, 5), QTime(14, 7), Qt::LocalTime};
};
