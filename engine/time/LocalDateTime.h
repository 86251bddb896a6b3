#pragma once
// Moments of local wall-clock time (the process's time zone, as TZ sets it) and the arithmetic on
// them. Spans between two moments are counted between their UTC instants, so a daylight-saving
// change between them counts as the hour that really passed, not the hour the clock shows.

#include <chrono>
#include <cstdint>
#include <optional>

namespace engine {

struct LocalDateTime {
  int year = 2000;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;

  bool operator==(const LocalDateTime&) const = default;
};

bool IsLeapYear(int year);
// 0 for a month outside 1..12.
int DaysInMonth(int year, int month);
// Every part within its range (years 1 to 9999), the day within its month.
bool IsValidLocalDateTime(const LocalDateTime& moment);

// A moment from its parts; empty for an impossible one (month 13, 30 February, minute 60).
std::optional<LocalDateTime> MakeLocalDateTime(int year, int month, int day, int hour = 0, int minute = 0,
                                               int second = 0);

// The last second of a month (its last day, 23:59:59) and of a year (31 December, 23:59:59). A
// month outside 1..12 gives the end of the year.
LocalDateTime EndOfMonth(int year, int month);
LocalDateTime EndOfYear(int year);

// Instants to the second: the whole range of years 1 to 9999 fits.
using InstantSeconds = std::chrono::sys_seconds;

LocalDateTime ToLocalDateTime(std::chrono::system_clock::time_point instant);
LocalDateTime ToLocalDateTime(InstantSeconds instant);
// The UTC instant of a valid local moment; empty for an invalid one. A moment inside a
// daylight-saving gap (a clock reading that never happens) is read with the offset before the
// change, as the C library does; a reading that happens twice is one of its two instants.
std::optional<InstantSeconds> ToInstant(const LocalDateTime& moment);

// The latest instant at or before `limit` whose local reading is `moment`: for a reading that a
// daylight-saving change repeats, the occurrence that has already come and is nearest. When no
// reading at or before `limit` matches (a moment after it), ToInstant's; empty for an invalid moment.
std::optional<InstantSeconds> LatestInstantNotAfter(const LocalDateTime& moment, InstantSeconds limit);

// Whole minutes from `from` to `to`, toward zero (negative when `to` is earlier); empty when either
// moment is invalid.
std::optional<int64_t> MinutesBetween(const LocalDateTime& from, const LocalDateTime& to);

// The local moment `minutes` after `moment` (before it when negative), stepping on the UTC time
// line; empty for an invalid moment or a result outside the years 1 to 9999.
std::optional<LocalDateTime> AddMinutes(const LocalDateTime& moment, int64_t minutes);

}  // namespace engine
