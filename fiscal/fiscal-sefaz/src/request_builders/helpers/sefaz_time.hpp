#pragma once

#include <chrono>
#include <string>

namespace fiscal::sefaz {

// SEFAZ messages are dated at the fixed offset -03:00, without daylight saving, whatever the
// machine's time zone: the offset is applied to the UTC instant directly.

// "yyyy-MM-ddTHH:mm:ss-03:00", no fractions of a second.
std::string format_event_time(std::chrono::system_clock::time_point utc);

// "yyyyMMddHHmmss" at -03:00.
std::string format_batch_stamp(std::chrono::system_clock::time_point utc);

}  // namespace fiscal::sefaz
