/*
 * Moves the wall clock and counter together, and builds and compares the tests' date-time values.
 */
#include "FakeClock.h"

#include <cmath>

namespace norvane::testing {

void FakeClock::Advance(std::chrono::milliseconds span) {
  now_ += ToDateTimeValue(span);
  counter_ += span;
}

DateTimeValue At(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  return EncodeDate({year, month, day}) + EncodeTime({hour, minute, second, millisecond});
}

DateTimeValue T(int hour, int minute, int second) { return EncodeTime({hour, minute, second, 0}); }

std::int64_t WholeSecondsApart(DateTimeValue a, DateTimeValue b) {
  // The difference is in days; 1.9 seconds apart, either way round, gives 1.
  return Trunc(std::fabs(a - b) * SecondsPerDay);
}

}  // namespace norvane::testing
