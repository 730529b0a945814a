#pragma once

#include <QDateTime>

// The local moment the tests of relative times ("ha 12 min") read their times against.
inline const QDateTime kNow(QDate(2025, 3, 5), QTime(14, 7), Qt::LocalTime);
