#include "DateTime.h"

#include <cmath>

namespace norvane {
namespace {

// Days from 1970-01-01 to a proleptic Gregorian date (H. Hinnant's civil-date algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

CivilDate CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
  return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

}  // namespace

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::chrono::milliseconds ToMilliseconds(DateTimeValue value) {
  return std::chrono::milliseconds{std::llround(value * static_cast<double>(MillisecondsPerDay))};
}

DateTimeValue ToDateTimeValue(std::chrono::milliseconds span) {
  return static_cast<double>(span.count()) / static_cast<double>(MillisecondsPerDay);
}

DateTimeValue EncodeDate(CivilDate date) {
  return static_cast<double>(
      DaysFromCivil(date.Year, static_cast<unsigned>(date.Month), static_cast<unsigned>(date.Day)) +
      UnixEpochDay);
}

DateTimeValue EncodeTime(ClockTime time) {
  const std::int64_t ms =
      ((time.Hour * 60LL + time.Minute) * 60 + time.Second) * 1000 + time.Millisecond;
  return ToDateTimeValue(std::chrono::milliseconds{ms});
}

DecodedDateTime DecodeDateTime(DateTimeValue value) {
  const std::int64_t total = ToMilliseconds(value).count();
  const std::int64_t day = FloorDiv(total, MillisecondsPerDay);
  std::int64_t ms = total - day * MillisecondsPerDay;
  DecodedDateTime result;
  result.Date = CivilFromDays(day - UnixEpochDay);
  result.Time.Millisecond = static_cast<int>(ms % 1000);
  ms /= 1000;
  result.Time.Second = static_cast<int>(ms % 60);
  ms /= 60;
  result.Time.Minute = static_cast<int>(ms % 60);
  result.Time.Hour = static_cast<int>(ms / 60);
  return result;
}

DateTimeValue DatePart(DateTimeValue value) {
  return static_cast<double>(FloorDiv(ToMilliseconds(value).count(), MillisecondsPerDay));
}

DateTimeValue TimeOfDay(DateTimeValue value) {
  const std::int64_t total = ToMilliseconds(value).count();
  const std::int64_t ms = total - FloorDiv(total, MillisecondsPerDay) * MillisecondsPerDay;
  return ToDateTimeValue(std::chrono::milliseconds{ms});
}

std::int64_t WholeMinutesApart(DateTimeValue a, DateTimeValue b) {
  return Trunc(std::fabs(a - b) * MinutesPerDay);
}

std::int64_t WholeSecondsApart(DateTimeValue a, DateTimeValue b) {
  return Trunc(std::fabs(a - b) * SecondsPerDay);
}

DateTimeValue AddMinutes(DateTimeValue value, std::int64_t minutes) {
  return (value * MinutesPerDay + static_cast<double>(minutes)) / MinutesPerDay;
}

DateTimeValue AddSeconds(DateTimeValue value, std::int64_t seconds) {
  return (value * SecondsPerDay + static_cast<double>(seconds)) / SecondsPerDay;
}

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
  if (fraction > 0.5 || (fraction == 0.5 && result % 2 != 0)) ++result;
  return result;
}

}  // namespace norvane
