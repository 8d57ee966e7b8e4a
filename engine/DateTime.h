#pragma once
// DateTimeValue: days since 1899-12-30 00:00 as a double; the integral part is the date, the
// fraction the time of day. Durations are held the same way (0.5 is twelve hours).

#include <chrono>
#include <cstdint>

namespace norvane {

using DateTimeValue = double;

inline constexpr double MinutesPerDay = 1440.0;
inline constexpr double SecondsPerDay = 86400.0;
inline constexpr std::int64_t MillisecondsPerDay = 86'400'000;
// 1970-01-01, where the system's instants count from.
inline constexpr std::int64_t UnixEpochDay = 25569;

struct CivilDate {
  int Year = 1899;
  int Month = 12;
  int Day = 30;
};

struct ClockTime {
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Millisecond = 0;
};

struct DecodedDateTime {
  CivilDate Date;
  ClockTime Time;
};

// A moment or a span to the nearest millisecond (halves away from zero), and back: the one
// conversion between the doubles of the calendar and the whole milliseconds that clocks count.
std::chrono::milliseconds ToMilliseconds(DateTimeValue value);
DateTimeValue ToDateTimeValue(std::chrono::milliseconds span);

DateTimeValue EncodeDate(CivilDate date);
DateTimeValue EncodeTime(ClockTime time);

// Splits at the nearest millisecond. The day is taken by floor, so a value below 0 lies on a day
// before 1899-12-30 with its time of day counted forward from that day's midnight.
DecodedDateTime DecodeDateTime(DateTimeValue value);

// The date at 00:00, and the time of day in [0, 1), both by the same floor rule.
DateTimeValue DatePart(DateTimeValue value);
DateTimeValue TimeOfDay(DateTimeValue value);

// |a - b| in whole minutes, truncated toward zero with no tolerance: a span meant to be
// ten minutes may come out as nine when the doubles fall just short.
std::int64_t WholeMinutesApart(DateTimeValue a, DateTimeValue b);

DateTimeValue AddMinutes(DateTimeValue value, std::int64_t minutes);
DateTimeValue AddSeconds(DateTimeValue value, std::int64_t seconds);

// Whole minutes from 00:00 to a time-only value.
std::int64_t MinuteOfDay(DateTimeValue time);

// The time of day as the number hhmmss reads: 07:05:09 gives 70509.
int ClockNumber(DateTimeValue value);

// a / b rounded toward minus infinity: a day or second before 0 is still a whole one.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b);

std::int64_t Trunc(double value);
// Nearest whole number, halves to the even one.
std::int64_t Round(double value);

}  // namespace norvane
