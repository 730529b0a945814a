#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <chrono>

// Waits, without blocking the event loop, until `path` exists or `limit` has passed. Each wait
// belongs to `owner`: when the owner goes, the wait ends at once as not found, so no waiting
// coroutine outlives it.
QCoro::Task<bool> waitForFile(QObject& owner, QString path, std::chrono::milliseconds limit);
