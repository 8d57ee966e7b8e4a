#include "ZonedClock.h"

namespace norvane::testing {

ZonedClock::ZonedClock(ZoneRule zone, DateTimeValue local)
    : zone_(zone), instant_(FirstInstantShowing(local)) {}

DateTimeValue ZonedClock::Now() const { return LocalTimeAt(instant_, Offsets()); }

std::chrono::milliseconds ZonedClock::MillisecondsUntil(DateTimeValue moment) const {
  return std::chrono::milliseconds{FirstInstantShowing(moment) - instant_};
}

void ZonedClock::Advance(std::chrono::milliseconds span) {
  instant_ += span.count();
  counter_ += span;
}

std::int64_t ZonedClock::FirstInstantShowing(DateTimeValue local) const {
  return norvane::FirstInstantShowing(local, Offsets());
}

}  // namespace norvane::testing
