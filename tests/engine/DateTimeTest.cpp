/*
 * Checks arithmetic on DateTimeValue, a floating-point count of days in which 0 is 30 December
 * 1899 and the fraction is the time of day. The cases cover spans, shifting, rounding, conversion
 * to and from milliseconds, and decoding into date and time parts. The last three tests include
 * negative values, where truncating and flooring give different results.
 */
#include "DateTime.h"

#include <gtest/gtest.h>

#include "FakeClock.h"

namespace norvane {
namespace {

using testing::At;

using testing::T;
using testing::WholeSecondsApart;

// The order of the two arguments does not matter, and a started minute is not counted: 23:59:30 to
// 00:01:00 is 90 seconds but 1 minute.
TEST(DateTimeTest, WholeSpansAreTruncatedAndSymmetric) {
  const struct {
    const char* name;
    DateTimeValue a, b;
    std::int64_t minutes, seconds;
  } cases[] = {
      {"06:00 to 07:30", T(6, 0), T(7, 30), 90, 5400},
      {"07:30 to 06:00", T(7, 30), T(6, 0), 90, 5400},
      {"under a minute", T(0, 0), T(0, 0, 59), 0, 59},
      {"across midnight", At(2026, 12, 22, 23, 59, 30), At(2026, 12, 23, 0, 1), 1, 90},
      {"a day and a bit", At(2026, 3, 1), At(2026, 3, 2, 0, 0, 1), 1440, 86401},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WholeMinutesApart(c.a, c.b), c.minutes);
    EXPECT_EQ(WholeSecondsApart(c.a, c.b), c.seconds);
  }
}

TEST(DateTimeTest, AddingMinutesAndSecondsMovesTheValue) {
  EXPECT_EQ(ClockNumber(AddMinutes(T(7, 30), -5)), 72500);
  EXPECT_EQ(ClockNumber(AddSeconds(T(7, 30), 75)), 73115);
  // 23:50 plus 20 minutes is 00:10 of day 1; ClockNumber drops the day and gives the digits
  // 001000, the integer 1000.
  const DateTimeValue pastMidnight = AddMinutes(T(23, 50), 20);
  EXPECT_GT(pastMidnight, 1.0) << "a time-only value carries into the next day";
  EXPECT_EQ(ClockNumber(pastMidnight), 1000);
}

TEST(DateTimeTest, ClockNumberReadsTheTimeOfDayAsDigits) {
  EXPECT_EQ(ClockNumber(T(0, 0)), 0);
  EXPECT_EQ(ClockNumber(T(23, 59, 59)), 235959);
  EXPECT_EQ(ClockNumber(T(7, 5, 9)), 70509);
  EXPECT_EQ(ClockNumber(At(2026, 12, 22, 7, 5, 9)), 70509) << "the date is ignored";
  EXPECT_EQ(MinuteOfDay(T(7, 30, 59)), 450);
}

// A half goes to the even neighbour, so 2.5 gives 2 while 3.5 gives 4, and the sign changes
// nothing: -2.5 gives -2.
TEST(DateTimeTest, RoundGoesHalfToEvenAndTruncCutsTowardZero) {
  const struct {
    double value;
    std::int64_t rounded, truncated;
  } cases[] = {{2.5, 2, 2},    {3.5, 4, 3},    {5.5, 6, 5},    {2.4999, 2, 2}, {2.51, 3, 2},
               {-2.5, -2, -2}, {-3.5, -4, -3}, {-2.7, -3, -2}, {0.0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Round(c.value), c.rounded);
    EXPECT_EQ(Trunc(c.value), c.truncated);
  }
}

TEST(DateTimeTest, MillisecondsAreTheNearestWholeOnesOnBothSidesOfZero) {
  // Gives the fraction of a day for a number of milliseconds. Values such as 1000.4 lie well away
  // from the half, so floating-point error cannot tip the rounding.
  const auto days = [](double milliseconds) {
    return milliseconds / static_cast<double>(MillisecondsPerDay);
  };
  const struct {
    const char* name;
    DateTimeValue value;
    std::int64_t milliseconds;
  } cases[] = {
      {"nearer the one below", days(1000.4), 1000},
      {"nearer the one above", days(1000.6), 1001},
      {"negative, nearer zero", days(-1000.4), -1000},
      {"negative, nearer the one away from zero", days(-1000.6), -1001},
      {"a quarter day back", -0.25, -21'600'000},
      {"a date and time", At(2026, 12, 22, 13, 14, 15, 160), 4'007'106'855'160},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ToMilliseconds(c.value).count(), c.milliseconds);
  }
  EXPECT_DOUBLE_EQ(ToDateTimeValue(std::chrono::hours{-6}), -0.25);
  EXPECT_DOUBLE_EQ(ToDateTimeValue(std::chrono::milliseconds{4'007'106'855'160}),
                   At(2026, 12, 22, 13, 14, 15, 160));
}

TEST(DateTimeTest, DecodingTakesTheDayByFloorSoNegativeValuesAreNotMirrored) {
  // The floor of -0.25 is -1, which is 29 December 1899, and what remains is 0.75 of a day, 18:00.
  // Truncation would give day 0 and a time six hours below zero.
  const DecodedDateTime before = DecodeDateTime(-0.25);
  EXPECT_EQ(before.Date.Day, 29);
  EXPECT_EQ(before.Time.Hour, 18);
  EXPECT_DOUBLE_EQ(TimeOfDay(-0.25), 0.75);
  EXPECT_DOUBLE_EQ(TimeOfDay(1.25), 0.25);
  EXPECT_DOUBLE_EQ(DatePart(At(2026, 12, 22, 23, 59, 59, 999)), At(2026, 12, 22));

  const DecodedDateTime d = DecodeDateTime(At(2024, 2, 29, 13, 14, 15, 160));
  EXPECT_EQ(d.Date.Year, 2024);
  EXPECT_EQ(d.Date.Month, 2);
  EXPECT_EQ(d.Date.Day, 29);
  EXPECT_EQ(d.Time.Millisecond, 160);
  EXPECT_DOUBLE_EQ(EncodeDate({1899, 12, 30}), 0.0);
  EXPECT_DOUBLE_EQ(EncodeDate({2026, 12, 22}), 46378.0);
}

}  // namespace
}  // namespace norvane
