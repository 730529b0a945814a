#pragma once

#include <chrono>

#include "fiscal_sefaz/request_builders/helpers/utc_clock.hpp"

namespace fiscal::sefaz::test {

// A clock that always reads the same UTC instant.
inline UtcClock fixed_clock(std::chrono::sys_time<std::chrono::milliseconds> at) {
  return [at] { return std::chrono::system_clock::time_point(at); };
}

// 2026-12-15T12:00:00.123Z, 09:00:00 at -03:00.
inline UtcClock noon_clock() {
  using namespace std::chrono;
  return fixed_clock(sys_days{year{2026} / 12 / 15} + hours{12} + milliseconds{123});
}

}  // namespace fiscal::sefaz::test
