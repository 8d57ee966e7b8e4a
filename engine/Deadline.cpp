#include "Deadline.h"

#include <algorithm>

namespace norvane {
namespace {

// When the clock's own conversion finds no time left although the wall clock has not got there
// yet, look again a second later rather than spin.
constexpr std::int64_t RetryMilliseconds = 1000;

}  // namespace

std::int64_t Deadline::ArmAt(DateTimeValue moment) {
  moment_ = moment;
  armed_ = true;
  const std::int64_t wait = std::max<std::int64_t>(0, clock_.MillisecondsUntil(moment));
  // A fresh count toward the moment, even when the wait equals the running interval.
  timer_.SetEnabled(false);
  timer_.SetInterval(wait);
  timer_.SetEnabled(true);
  return wait;
}

bool Deadline::TakeIfDue() {
  if (!armed_ || ToMilliseconds(clock_.Now()) < ToMilliseconds(moment_)) return false;
  armed_ = false;
  timer_.SetEnabled(false);
  return true;
}

void Deadline::Rearm() {
  if (!armed_) return;
  const std::int64_t wait = clock_.MillisecondsUntil(moment_);
  timer_.SetEnabled(false);
  timer_.SetInterval(wait > 0 ? wait : RetryMilliseconds);
  timer_.SetEnabled(true);
}

}  // namespace norvane
