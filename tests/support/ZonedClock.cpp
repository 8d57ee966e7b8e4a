#include "ZonedClock.h"

#include <cmath>

namespace norvane::testing {
namespace {

constexpr std::int64_t SecondsPerDay = 86400;
// 1970-01-01 as a DateTimeValue.
constexpr std::int64_t UnixEpochDay = 25569;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

ZonedClock::ZonedClock(ZoneRule zone, DateTimeValue local)
    : zone_(zone), instant_(FirstInstantShowing(local)) {}

DateTimeValue ZonedClock::Now() const {
  const std::int64_t seconds = FloorDiv(instant_, 1000);
  const std::int64_t localMs = LocalSeconds(seconds) * 1000 + (instant_ - seconds * 1000);
  return static_cast<double>(localMs) / static_cast<double>(MillisecondsPerDay) +
         static_cast<double>(UnixEpochDay);
}

std::int64_t ZonedClock::MillisecondsUntil(DateTimeValue moment) const {
  return FirstInstantShowing(moment) - instant_;
}

void ZonedClock::AdvanceMilliseconds(std::int64_t ms) {
  instant_ += ms;
  counter_ += static_cast<std::uint64_t>(ms);
}

std::int64_t ZonedClock::FirstInstantShowing(DateTimeValue local) const {
  const std::int64_t wanted = std::llround((local - static_cast<double>(UnixEpochDay)) *
                                           static_cast<double>(MillisecondsPerDay));
  const std::int64_t wantedSeconds = FloorDiv(wanted, 1000);
  const std::int64_t fraction = wanted - wantedSeconds * 1000;
  // The local clock runs ahead of or behind UTC by the offset in force; try the offsets in force
  // half a day either side, and take the earliest instant that shows the wanted time exactly.
  std::int64_t best = 0;
  bool found = false;
  for (const std::int64_t probe :
       {wantedSeconds - SecondsPerDay / 2, wantedSeconds + SecondsPerDay / 2}) {
    const std::int64_t candidate = wantedSeconds - (LocalSeconds(probe) - probe);
    if (LocalSeconds(candidate) == wantedSeconds && (!found || candidate < best)) {
      best = candidate;
      found = true;
    }
  }
  if (!found) {
    // The wanted time lies in a skipped hour: the first instant past it is where the clock jumps.
    std::int64_t before = wantedSeconds - SecondsPerDay / 2;
    std::int64_t after = wantedSeconds + SecondsPerDay / 2;
    while (after - before > 1) {
      const std::int64_t middle = before + (after - before) / 2;
      (LocalSeconds(middle) >= wantedSeconds ? after : before) = middle;
    }
    return after * 1000;
  }
  return best * 1000 + fraction;
}

}  // namespace norvane::testing
