#pragma once
// Where a time of the local wall clock falls in real time, for a zone given by its offset from
// UTC at each instant: across a daylight-saving change the plain difference of two local times is
// not the time between them.

#include <cstdint>
#include <functional>

#include "DateTime.h"

namespace norvane {

// Seconds the local clock runs ahead of UTC at an instant given in seconds since 1970 UTC.
using ZoneOffsetAt = std::function<std::int64_t(std::int64_t instant)>;

// Milliseconds since 1970 UTC of the first instant at which the wall clock shows `local` or
// later: for a time in an hour skipped in spring the instant the clock jumps past it, for a time
// in an hour shown twice in autumn its first showing. That is when an event at `local` comes.
std::int64_t FirstInstantShowing(DateTimeValue local, const ZoneOffsetAt& offsetAt);

}  // namespace norvane
