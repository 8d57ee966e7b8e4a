/*
 * Keeps a single UTC instant in milliseconds and derives the wall clock from it through the zone
 * rule. Questions about a local moment go the other way, through FirstInstantShowing.
 */
#include "ZonedClock.h"

namespace norvane::testing {

// Finding the instant already reads zone_, so zone_ must stay declared before instant_.
ZonedClock::ZonedClock(ZoneRule zone, DateTimeValue local)
    : zone_(zone), instant_(FirstInstantShowing(local)) {}

// What the wall clock shows at the instant; the zone rule counts in whole seconds.
DateTimeValue ZonedClock::Now() const {
  const std::int64_t seconds = FloorDiv(instant_, 1000);
  const std::int64_t localMs =
      (seconds + zone_.OffsetAt(seconds)) * 1000 + (instant_ - seconds * 1000);
  return ToDateTimeValue(std::chrono::milliseconds{localMs}) + static_cast<double>(UnixEpochDay);
}

std::chrono::milliseconds ZonedClock::MillisecondsUntil(DateTimeValue moment) const {
  // Negative for a moment already past.
  return std::chrono::milliseconds{FirstInstantShowing(moment) - instant_};
}

std::chrono::seconds ZonedClock::UtcOffsetAt(DateTimeValue moment) const {
  return std::chrono::seconds{zone_.OffsetAt(FloorDiv(FirstInstantShowing(moment), 1000))};
}

void ZonedClock::Advance(std::chrono::milliseconds span) {
  instant_ += span.count();
  counter_ += span;
}

std::int64_t ZonedClock::FirstInstantShowing(DateTimeValue local) const {
  return norvane::FirstInstantShowing(local, Offsets());
}

}  // namespace norvane::testing
