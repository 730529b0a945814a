#pragma once

#include <QCoroTask>

#include "app/api/monitor_api_config.h"
#include "app/api/service_call.h"
#include "app/api/sped_api_config.h"
#include "app/platform/app_context.h"

// Sends one request of `service` through the app's own client and waits for its answer. A reply
// the fake released before it reaches the app first, so once this returns a test can check what
// those replies did, or that they did nothing.
inline void repliesDelivered(AppContext& context, Service service = Service::Monitor) {
  const Endpoint& probe = service == Service::Sped ? sped_api::kHealth : monitor_api::kBrivexLock;
  // Its answer is of no interest, only that it came.
  static_cast<void>(QCoro::waitFor(callService(context, service, probe)));
}
