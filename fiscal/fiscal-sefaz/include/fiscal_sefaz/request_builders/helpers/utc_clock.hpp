#pragma once

#include <chrono>
#include <functional>

namespace fiscal::sefaz {

// The source of "now" for the messages that carry a time: always UTC, never the machine's
// time zone. Passed in so that tests can fix it.
using UtcClock = std::function<std::chrono::system_clock::time_point()>;

// Reads the system clock.
UtcClock system_utc_clock();

}  // namespace fiscal::sefaz
