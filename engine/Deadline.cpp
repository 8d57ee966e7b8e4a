#include "Deadline.h"

#include <algorithm>
#include <cmath>

namespace norvane {
namespace {

std::int64_t Milliseconds(DateTimeValue value) {
  return std::llround(value * static_cast<double>(MillisecondsPerDay));
}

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
  if (!armed_ || Milliseconds(clock_.Now()) < Milliseconds(moment_)) return false;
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
