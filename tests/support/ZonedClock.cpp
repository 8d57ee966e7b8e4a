#include "ZonedClock.h"

namespace norvane::testing {

ZonedClock::ZonedClock(ZoneRule zone, DateTimeValue local)
    : zone_(zone), instant_(FirstInstantShowing(local)) {}

DateTimeValue ZonedClock::Now() const { return LocalTimeAt(instant_, Offsets()); }

std::int64_t ZonedClock::MillisecondsUntil(DateTimeValue moment) const {
  return FirstInstantShowing(moment) - instant_;
}

void ZonedClock::AdvanceMilliseconds(std::int64_t ms) {
  instant_ += ms;
  counter_ += static_cast<std::uint64_t>(ms);
}

std::int64_t ZonedClock::FirstInstantShowing(DateTimeValue local) const {
  return norvane::FirstInstantShowing(local, Offsets());
}

}  // namespace norvane::testing
