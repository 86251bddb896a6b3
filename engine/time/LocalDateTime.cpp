/*
 * Converts between calendar readings and instants through the C library's localtime_r and mktime,
 * and does the span arithmetic on the instants. A reading is validated before it reaches mktime,
 * which would otherwise turn 30 February into a day in March. Conversion to an instant and the
 * arithmetic return empty on failure, while ToLocalDateTime falls back to the default moment,
 * 2000-01-01 00:00:00.
 */
#include "engine/time/LocalDateTime.h"

#include <ctime>

namespace engine {

// 2024 and 2000 are leap years; 1900 is not, being divisible by 100 but not by 400.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValidLocalDateTime(const LocalDateTime& m) {
  return m.year >= 1 && m.year <= 9999 && m.month >= 1 && m.month <= 12 && m.day >= 1 &&
         m.day <= DaysInMonth(m.year, m.month) && m.hour >= 0 && m.hour <= 23 && m.minute >= 0 && m.minute <= 59 &&
         m.second >= 0 && m.second <= 59;
}

std::optional<LocalDateTime> MakeLocalDateTime(int year, int month, int day, int hour, int minute, int second) {
  const LocalDateTime m{year, month, day, hour, minute, second};
  if (!IsValidLocalDateTime(m)) return std::nullopt;
  return m;
}

LocalDateTime EndOfMonth(int year, int month) {
  if (month < 1 || month > 12) return EndOfYear(year);
  return {year, month, DaysInMonth(year, month), 23, 59, 59};
}

LocalDateTime EndOfYear(int year) { return {year, 12, 31, 23, 59, 59}; }

namespace {

std::optional<LocalDateTime> LocalOf(std::time_t t) {
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return std::nullopt;
  return LocalDateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace

LocalDateTime ToLocalDateTime(std::chrono::system_clock::time_point instant) {
  return LocalOf(std::chrono::system_clock::to_time_t(instant)).value_or(LocalDateTime{});
}

LocalDateTime ToLocalDateTime(InstantSeconds instant) {
  return LocalOf(static_cast<std::time_t>(instant.time_since_epoch().count())).value_or(LocalDateTime{});
}

std::optional<InstantSeconds> ToInstant(const LocalDateTime& m) {
  if (!IsValidLocalDateTime(m)) return std::nullopt;
  std::tm tm{};
  // struct tm counts years from 1900 and months from 0, so March 2024 becomes 124 and 2.
  tm.tm_year = m.year - 1900;
  tm.tm_mon = m.month - 1;
  tm.tm_mday = m.day;
  tm.tm_hour = m.hour;
  tm.tm_min = m.minute;
  tm.tm_sec = m.second;
  tm.tm_isdst = -1;  // the time zone's rules say whether daylight saving applies
  tm.tm_wday = -1;   // mktime fills it in on success: -1 stays only on failure
  const std::time_t t = std::mktime(&tm);
  // -1 is also the true instant one second before the 1970 epoch, so the result alone does not
  // prove a failure; the untouched weekday does.
  if (t == static_cast<std::time_t>(-1) && tm.tm_wday == -1) return std::nullopt;
  return InstantSeconds(std::chrono::seconds(static_cast<int64_t>(t)));
}

std::optional<InstantSeconds> LatestInstantNotAfter(const LocalDateTime& moment, InstantSeconds limit) {
  const std::optional<InstantSeconds> first = ToInstant(moment);
  if (!first) return std::nullopt;
  // A repeated reading's other occurrence lies one offset change away: zones step their clocks by
  // multiples of a quarter hour, at most two hours at once.
  constexpr int kQuarters = 8;
  std::optional<InstantSeconds> best;
  // For a 01:30 that a one-hour change repeats, the other occurrence is at k = 4 or k = -4,
  // depending on which of the two mktime gave. Candidates rise with k, so the last match kept is
  // the latest one within the limit.
  for (int k = -kQuarters; k <= kQuarters; ++k) {
    const InstantSeconds candidate = *first + std::chrono::minutes(15 * k);
    if (candidate > limit || (best && candidate <= *best)) continue;
    if (ToLocalDateTime(candidate) == moment) best = candidate;
  }
  // Nothing matches when the moment lies after the limit or inside a daylight-saving gap.
  return best ? best : first;
}

std::optional<int64_t> MinutesBetween(const LocalDateTime& from, const LocalDateTime& to) {
  const auto a = ToInstant(from);
  const auto b = ToInstant(to);
  if (!a || !b) return std::nullopt;
  // duration_cast truncates toward zero.
  return std::chrono::duration_cast<std::chrono::minutes>(*b - *a).count();
}

std::optional<LocalDateTime> AddMinutes(const LocalDateTime& moment, int64_t minutes) {
  // Beyond this no valid moment can be reached, and the seconds below cannot overflow.
  constexpr int64_t kMaxSpan = int64_t{10000} * 366 * 24 * 60;
  const auto start = ToInstant(moment);
  // kMaxSpan is 5,270,400,000 minutes, or 316,224,000,000 seconds, far inside 64 bits. The check
  // has to come before the addition below.
  if (!start || minutes > kMaxSpan || minutes < -kMaxSpan) return std::nullopt;
  const auto end = *start + std::chrono::minutes(minutes);
  std::optional<LocalDateTime> result = LocalOf(static_cast<std::time_t>(end.time_since_epoch().count()));
  // One minute after 9999-12-31 23:59:00 falls in the year 10000, so the result is empty.
  if (!result || !IsValidLocalDateTime(*result)) return std::nullopt;
  return result;
}

}  // namespace engine
