/*
 * Turns a UTC instant into SEFAZ's local time and prints it in two layouts. Both formatters go
 * through at_sefaz_offset, so they agree on date and time.
 */
#include "request_builders/helpers/sefaz_time.hpp"

#include <cstdio>

namespace fiscal::sefaz {
namespace {

using namespace std::chrono;

// Must match the literal "-03:00" that format_event_time prints.
constexpr seconds kSefazOffset = -hours(3);

struct CivilTime {
  int year;
  unsigned month;
  unsigned day;
  long hour;
  long minute;
  long second;
};

CivilTime at_sefaz_offset(system_clock::time_point utc) {
  // floor, not a cast: a cast rounds instants before 1970 towards zero, into the next second.
  const sys_seconds local = floor<seconds>(utc) + kSefazOffset;
  // The shift comes before the split into days, so the date can change: 2024-03-01 01:30 UTC
  // becomes 2024-02-29 22:30. Rounding down keeps the time of day from being negative before 1970.
  const sys_days day = floor<days>(local);
  const year_month_day date{day};
  const hh_mm_ss<seconds> time{local - day};
  return {static_cast<int>(date.year()),
          static_cast<unsigned>(date.month()),
          static_cast<unsigned>(date.day()),
          static_cast<long>(time.hours().count()),
          static_cast<long>(time.minutes().count()),
          static_cast<long>(time.seconds().count())};
}

}  // namespace

std::string format_event_time(system_clock::time_point utc) {
  const CivilTime t = at_sefaz_offset(utc);
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02ld-03:00", t.year, t.month, t.day,
                t.hour, t.minute, t.second);
  return text;
}

std::string format_batch_stamp(system_clock::time_point utc) {
  const CivilTime t = at_sefaz_offset(utc);
  char text[40];
  std::snprintf(text, sizeof text, "%04d%02u%02u%02ld%02ld%02ld", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

}  // namespace fiscal::sefaz
