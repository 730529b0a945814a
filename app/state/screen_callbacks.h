#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

#include "app/helpers/result.h"

// The central state's operations as the screens receive them: bound callbacks, never the state.
using RefreshMonitorData = std::function<QCoro::Task<Result<void>>()>;
using StartBrivexActivity =
    std::function<void(QString title, QString message, std::optional<QString> progressKey,
                       std::optional<QDateTime> startedAt)>;
using FinishBrivexActivity = std::function<void(QString title, QString message)>;
