/*
 * Checks calendar arithmetic on LocalDateTime, a clock reading that carries no zone, and its
 * conversion to and from instants. The conversion follows the process's time zone, so tests that
 * depend on it hold a ScopedTimeZone, which sets TZ and later restores it. The harder cases
 * surround daylight saving changes: a reading that never occurs, one that occurs twice, and days
 * of 23 or 25 hours. The last test moves an Application's wall clock and checks that frame time
 * does not follow.
 */
#include "engine/time/LocalDateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/time/ScopedTimeZone.h"

namespace engine {
namespace {

using test::kCentralEurope;
using test::ScopedTimeZone;

// Fills the struct without any check, so tests can also build impossible readings such as 30
// February, which MakeLocalDateTime is expected to refuse.
LocalDateTime At(int y, int mo, int d, int h, int mi, int s = 0) { return {y, mo, d, h, mi, s}; }

TEST(LocalDateTime, MomentsFromPartsAreCheckedAgainstTheCalendar) {
  struct Row {
    LocalDateTime m;
    bool valid;
  };
  // 2000 is a leap year and 1900 is not, since a century year must be divisible by 400. Years 0
  // and 10000 are refused, and so is second 60, so a leap second has no valid reading.
  const Row rows[] = {
      {At(2024, 2, 29, 12, 0), true},  {At(2023, 2, 29, 12, 0), false}, {At(2000, 2, 29, 0, 0), true},
      {At(1900, 2, 29, 0, 0), false},  {At(2024, 4, 31, 0, 0), false},  {At(2024, 12, 31, 23, 59, 59), true},
      {At(2024, 13, 1, 0, 0), false},  {At(2024, 0, 1, 0, 0), false},   {At(2024, 1, 0, 0, 0), false},
      {At(2024, 1, 1, 24, 0), false},  {At(2024, 1, 1, 0, 60), false},  {At(2024, 1, 1, 0, 0, 60), false},
      {At(2024, 1, 1, -1, 0), false},  {At(0, 1, 1, 0, 0), false},      {At(10000, 1, 1, 0, 0), false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.m.year << "-" << r.m.month << "-" << r.m.day << " " << r.m.hour << ":"
                                    << r.m.minute << ":" << r.m.second);
    EXPECT_EQ(IsValidLocalDateTime(r.m), r.valid);
    EXPECT_EQ(MakeLocalDateTime(r.m.year, r.m.month, r.m.day, r.m.hour, r.m.minute, r.m.second).has_value(), r.valid);
    EXPECT_EQ(ToInstant(r.m).has_value(), r.valid);
  }
  EXPECT_EQ(MinutesBetween(At(2023, 2, 29, 0, 0), At(2023, 3, 1, 0, 0)), std::nullopt);
}

TEST(LocalDateTime, MonthAndYearEnds) {
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DaysInMonth(2023, 2), 28);
  EXPECT_EQ(DaysInMonth(2100, 2), 28);
  EXPECT_EQ(DaysInMonth(2023, 4), 30);
  EXPECT_EQ(DaysInMonth(2023, 13), 0);
  EXPECT_EQ(EndOfMonth(2024, 2), At(2024, 2, 29, 23, 59, 59));
  EXPECT_EQ(EndOfMonth(2023, 11), At(2023, 11, 30, 23, 59, 59));
  EXPECT_EQ(EndOfYear(2023), At(2023, 12, 31, 23, 59, 59));
  ScopedTimeZone zone(kCentralEurope);
  // Adding a minute keeps the seconds: 23:59:59 becomes 00:00:59 on the next day, not 00:00:00.
  EXPECT_EQ(AddMinutes(EndOfMonth(2024, 2), 1), At(2024, 3, 1, 0, 0, 59));
  EXPECT_EQ(AddMinutes(EndOfYear(2023), 1), At(2024, 1, 1, 0, 0, 59));
}

TEST(LocalDateTime, MinutesAcrossMidnightMonthAndYearEnds) {
  struct Row {
    const char* name;
    LocalDateTime from, to;
    int64_t minutes;
  };
  // The difference is taken in seconds and cut toward zero. 10:00:30 to 10:01:10 is 40 seconds and
  // gives 0, while 70 seconds give 1. Backwards, -40 seconds also give 0, where rounding down
  // would give -1. The leap year row spans all of 29 February, so it is 25 hours, or 1500 minutes.
  const Row rows[] = {
      {"same minute", At(2024, 5, 5, 10, 0, 0), At(2024, 5, 5, 10, 0, 59), 0},
      {"seconds count toward whole minutes", At(2024, 5, 5, 10, 0, 30), At(2024, 5, 5, 10, 1, 10), 0},
      {"a minute and a bit", At(2024, 5, 5, 10, 0, 30), At(2024, 5, 5, 10, 1, 40), 1},
      {"midnight", At(2024, 5, 5, 23, 50), At(2024, 5, 6, 0, 10), 20},
      {"month end", At(2024, 4, 30, 23, 0), At(2024, 5, 1, 1, 0), 120},
      {"February of a common year", At(2023, 2, 28, 23, 30), At(2023, 3, 1, 0, 30), 60},
      {"February of a leap year", At(2024, 2, 28, 23, 30), At(2024, 3, 1, 0, 30), 1500},
      {"year end", At(2023, 12, 31, 23, 59), At(2024, 1, 1, 0, 1), 2},
      {"backwards", At(2024, 1, 1, 0, 1), At(2023, 12, 31, 23, 59), -2},
      {"backwards by seconds", At(2024, 1, 1, 0, 1, 10), At(2024, 1, 1, 0, 0, 30), 0},
      {"a week", At(2024, 12, 28, 8, 0), At(2025, 1, 4, 8, 0), 7 * 24 * 60},
  };
  // No row crosses a clock change in these zones, so the counts must be the same in all three.
  for (const char* zoneName : {"UTC0", kCentralEurope, "EST5EDT,M3.2.0,M11.1.0"}) {
    ScopedTimeZone zone(zoneName);
    for (const Row& r : rows) {
      SCOPED_TRACE(testing::Message() << zoneName << ": " << r.name);
      EXPECT_EQ(MinutesBetween(r.from, r.to), r.minutes);
    }
  }
}

TEST(LocalDateTime, ADaylightSavingChangeCountsTheTimeThatReallyPassed) {
  ScopedTimeZone zone(kCentralEurope);
  // Spring: the clock jumps from 02:00 to 03:00; 01:30 to 03:30 on the clock is one hour.
  EXPECT_EQ(MinutesBetween(At(2024, 3, 31, 1, 30), At(2024, 3, 31, 3, 30)), 60);
  // 01:59 is 00:59 UTC; a minute later it is 01:00 UTC, which already reads as 03:00 summer time.
  EXPECT_EQ(AddMinutes(At(2024, 3, 31, 1, 59), 1), At(2024, 3, 31, 3, 0));
  // Autumn: 03:00 goes back to 02:00; 01:30 to 03:30 on the clock is three hours.
  EXPECT_EQ(MinutesBetween(At(2024, 10, 27, 1, 30), At(2024, 10, 27, 3, 30)), 180);
  // A whole day across each change.
  EXPECT_EQ(MinutesBetween(At(2024, 3, 30, 12, 0), At(2024, 3, 31, 12, 0)), 23 * 60);
  EXPECT_EQ(MinutesBetween(At(2024, 10, 26, 12, 0), At(2024, 10, 27, 12, 0)), 25 * 60);
  // A reading inside the spring gap never happens on the clock; it is read with the winter offset.
  EXPECT_EQ(MinutesBetween(At(2024, 3, 31, 1, 30), At(2024, 3, 31, 2, 30)), 60);
  // With the winter offset 02:30 is 01:30 UTC, and 03:30 summer time is that same instant, so no
  // time lies between them.
  EXPECT_EQ(MinutesBetween(At(2024, 3, 31, 2, 30), At(2024, 3, 31, 3, 30)), 0);
}

TEST(LocalDateTime, LocalTimeAtAnInstantFollowsTheZone) {
  // The UTC zone lasts only for the lambda call, so the instant is fixed and TZ restored before
  // the zones below are set.
  const InstantSeconds noonUtc = *[] {
    ScopedTimeZone utc("UTC0");
    return ToInstant(At(2024, 7, 1, 12, 0));
  }();
  {
    ScopedTimeZone zone(kCentralEurope);
    EXPECT_EQ(ToLocalDateTime(noonUtc), At(2024, 7, 1, 14, 0));  // summer time: UTC + 2
  }
  ScopedTimeZone zone("EST5EDT,M3.2.0,M11.1.0");
  EXPECT_EQ(ToLocalDateTime(noonUtc), At(2024, 7, 1, 8, 0));
  // 2^62 minutes times 60 does not fit in 64-bit seconds, so the answer must be empty and not a
  // wrapped date.
  EXPECT_EQ(AddMinutes(At(2024, 7, 1, 8, 0), int64_t{1} << 62), std::nullopt);
}

TEST(LocalDateTime, ARepeatedReadingIsTheLatestOccurrenceNotAfterALimit) {
  ScopedTimeZone zone(kCentralEurope);
  // 27 October 2024: 02:30 happens at 00:30 UTC (summer time) and again at 01:30 UTC.
  const InstantSeconds summer = *[] {
    ScopedTimeZone utc("UTC0");
    return ToInstant(At(2024, 10, 27, 0, 30));
  }();
  const InstantSeconds winter = summer + std::chrono::hours(1);
  const LocalDateTime reading = At(2024, 10, 27, 2, 30);
  EXPECT_EQ(ToLocalDateTime(summer), reading);
  EXPECT_EQ(ToLocalDateTime(winter), reading);
  // Ten minutes past the second 02:30 that second one is chosen; ten minutes before it, only the
  // first lies within the limit. When the limit precedes both, the result falls back to what
  // ToInstant gives.
  EXPECT_EQ(LatestInstantNotAfter(reading, winter + std::chrono::minutes(10)), winter);
  EXPECT_EQ(LatestInstantNotAfter(reading, winter - std::chrono::minutes(10)), summer);
  EXPECT_EQ(LatestInstantNotAfter(reading, summer - std::chrono::minutes(10)), ToInstant(reading));
  // A reading that happens once is its one instant, whatever the limit.
  const LocalDateTime noon = At(2024, 10, 27, 12, 0);
  // Noon is 11:00 UTC and the limit is 01:30 UTC, so the result here lies after the limit: it
  // chooses between repeats and does not cap the answer.
  EXPECT_EQ(LatestInstantNotAfter(noon, winter), ToInstant(noon));
  EXPECT_EQ(LatestInstantNotAfter(noon, winter + std::chrono::hours(48)), ToInstant(noon));
  EXPECT_EQ(LatestInstantNotAfter(At(2024, 2, 30, 12, 0), winter), std::nullopt);
}

TEST(Application, TheWallClockJumpsWithoutFramesOrWaiting) {
  ScopedTimeZone zone(kCentralEurope);
  Engine engine;
  const InstantSeconds start = *ToInstant(At(2024, 12, 31, 23, 0));
  Application& app = Application::Install(engine, {.startTime = start});
  // Sixty frames are expected to advance the clock by one second, which is the 1 in the seconds of
  // both readings below.
  engine.RunFrames(60);
  EXPECT_EQ(app.LocalNow(), At(2024, 12, 31, 23, 0, 1));
  // From 31 December 23:00:01, 48 hours lead to 2 January 23:00:01, and the remaining hour and a
  // half to 3 January 00:30:01.
  app.JumpWallClock(std::chrono::hours(49) + std::chrono::minutes(30));
  EXPECT_EQ(app.LocalNow(), At(2025, 1, 3, 0, 30, 1));
  EXPECT_NEAR(engine.GetTime().RealTime(), 1.0, 1e-9);  // frame time did not move
  // The true distance is 2970 minutes and one second, and the odd second is cut off.
  EXPECT_EQ(MinutesBetween(At(2024, 12, 31, 23, 0), app.LocalNow()), 49 * 60 + 30);
}

}  // namespace
}  // namespace engine
