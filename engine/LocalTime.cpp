#include "LocalTime.h"

namespace norvane {
namespace {

constexpr std::int64_t HalfDaySeconds = 43200;

}  // namespace

std::int64_t FirstInstantShowing(DateTimeValue local, const ZoneOffsetAt& offsetAt) {
  const auto localSeconds = [&](std::int64_t instant) { return instant + offsetAt(instant); };
  const std::int64_t wanted = ToMilliseconds(local - static_cast<double>(UnixEpochDay)).count();
  const std::int64_t wantedSeconds = FloorDiv(wanted, 1000);
  const std::int64_t fraction = wanted - wantedSeconds * 1000;
  // The local clock runs ahead of or behind UTC by the offset in force; try the offsets in force
  // half a day either side, and take the earliest instant that shows the wanted time exactly.
  std::int64_t best = 0;
  bool found = false;
  for (const std::int64_t probe :
       {wantedSeconds - HalfDaySeconds, wantedSeconds + HalfDaySeconds}) {
    const std::int64_t candidate = wantedSeconds - (localSeconds(probe) - probe);
    if (localSeconds(candidate) == wantedSeconds && (!found || candidate < best)) {
      best = candidate;
      found = true;
    }
  }
  if (!found) {
    // The wanted time lies in a skipped hour: the first instant past it is where the clock jumps.
    std::int64_t before = wantedSeconds - HalfDaySeconds;
    std::int64_t after = wantedSeconds + HalfDaySeconds;
    while (after - before > 1) {
      const std::int64_t middle = before + (after - before) / 2;
      (localSeconds(middle) >= wantedSeconds ? after : before) = middle;
    }
    return after * 1000;
  }
  return best * 1000 + fraction;
}

}  // namespace norvane
