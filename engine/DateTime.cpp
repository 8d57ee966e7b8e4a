/*
 * Converts day-count doubles to and from calendar dates, clock times and milliseconds. Whatever
 * splits a value rounds it to milliseconds first and then floors to the day, so date and time of
 * day agree near midnight. Adding and comparing minutes stays in doubles, without that rounding.
 */
#include "DateTime.h"

#include <cmath>

namespace norvane {
namespace {

// 1899-12-30, the day the calendar's doubles count from.
constexpr std::chrono::sys_days DayZero = std::chrono::sys_days{} - std::chrono::days{UnixEpochDay};

}  // namespace

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  // Division cuts toward zero, so -1 / 60 gives 0 and is lowered to -1, while -60 / 60 has no
  // remainder and stays -1. b must not be 0.
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::chrono::milliseconds ToMilliseconds(DateTimeValue value) {
  return std::chrono::milliseconds{std::llround(value * static_cast<double>(MillisecondsPerDay))};
}

DateTimeValue ToDateTimeValue(std::chrono::milliseconds span) {
  return static_cast<double>(span.count()) / static_cast<double>(MillisecondsPerDay);
}

DateTimeValue EncodeDate(CivilDate date) {
  // A day past the month's end runs on: 30 February 2023 becomes 2 March. The month must be 1 to
  // 12.
  const std::chrono::sys_days day = std::chrono::year{date.Year} / date.Month / date.Day;
  return static_cast<double>((day - DayZero).count());
}

DateTimeValue EncodeTime(ClockTime time) {
  // Fields are not range-checked: 36 hours give 1.5.
  const std::int64_t ms =
      ((time.Hour * 60LL + time.Minute) * 60 + time.Second) * 1000 + time.Millisecond;
  return ToDateTimeValue(std::chrono::milliseconds{ms});
}

DecodedDateTime DecodeDateTime(DateTimeValue value) {
  using namespace std::chrono;
  const milliseconds total = ToMilliseconds(value);
  // For -0.25, -21,600,000 ms floors to day -1 and leaves 64,800,000 ms: 18:00 on 1899-12-29.
  const days day = floor<days>(total);
  const year_month_day date{DayZero + day};
  const hh_mm_ss time{total - day};
  DecodedDateTime result;
  result.Date.Year = static_cast<int>(date.year());
  result.Date.Month = static_cast<int>(static_cast<unsigned>(date.month()));
  result.Date.Day = static_cast<int>(static_cast<unsigned>(date.day()));
  result.Time.Hour = static_cast<int>(time.hours().count());
  result.Time.Minute = static_cast<int>(time.minutes().count());
  result.Time.Second = static_cast<int>(time.seconds().count());
  result.Time.Millisecond = static_cast<int>(time.subseconds().count());
  return result;
}

DateTimeValue DatePart(DateTimeValue value) {
  return static_cast<double>(std::chrono::floor<std::chrono::days>(ToMilliseconds(value)).count());
}

DateTimeValue TimeOfDay(DateTimeValue value) {
  const std::chrono::milliseconds total = ToMilliseconds(value);
  return ToDateTimeValue(total - std::chrono::floor<std::chrono::days>(total));
}

std::int64_t WholeMinutesApart(DateTimeValue a, DateTimeValue b) {
  return Trunc(std::fabs(a - b) * MinutesPerDay);
}

DateTimeValue AddMinutes(DateTimeValue value, std::int64_t minutes) {
  return (value * MinutesPerDay + static_cast<double>(minutes)) / MinutesPerDay;
}

DateTimeValue AddSeconds(DateTimeValue value, std::int64_t seconds) {
  return (value * SecondsPerDay + static_cast<double>(seconds)) / SecondsPerDay;
}

// A date is not taken off first: 1.5 gives 2160, not 720.
std::int64_t MinuteOfDay(DateTimeValue time) { return WholeMinutesApart(time, 0.0); }

int ClockNumber(DateTimeValue value) {
  const ClockTime t = DecodeDateTime(value).Time;
  return t.Hour * 10000 + t.Minute * 100 + t.Second;
}

std::int64_t Trunc(double value) { return static_cast<std::int64_t>(std::trunc(value)); }

std::int64_t Round(double value) {
  const double floor = std::floor(value);
  const double fraction = value - floor;
  auto result = static_cast<std::int64_t>(floor);
  // -2.5 has floor -3 and fraction 0.5, so it goes up to -2. The test is != 0 because a negative
  // odd number leaves -1.
  if (fraction > 0.5 || (fraction == 0.5 && result % 2 != 0)) ++result;
  return result;
}

}  // namespace norvane
