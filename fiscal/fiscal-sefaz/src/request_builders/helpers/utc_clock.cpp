/*
 * Supplies the system clock as the injectable UtcClock.
 */
#include "fiscal_sefaz/request_builders/helpers/utc_clock.hpp"

namespace fiscal::sefaz {

UtcClock system_utc_clock() {
  return [] { return std::chrono::system_clock::now(); };
}

}  // namespace fiscal::sefaz
