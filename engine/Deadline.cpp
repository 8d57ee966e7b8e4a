#include "Deadline.h"

#include <algorithm>

namespace norvane {

using namespace std::chrono_literals;

namespace {

// When the clock's own conversion finds no time left although the wall clock has not got there
// yet, look again a second later rather than spin.
constexpr std::chrono::milliseconds RetryAfter = 1s;

}  // namespace

std::chrono::milliseconds Deadline::ArmAt(DateTimeValue moment) {
  moment_ = moment;
  armed_ = true;
  const std::chrono::milliseconds wait = std::max(0ms, clock_.MillisecondsUntil(moment));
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
  const std::chrono::milliseconds wait = clock_.MillisecondsUntil(moment_);
  timer_.SetEnabled(false);
  timer_.SetInterval(wait > 0ms ? wait : RetryAfter);
  timer_.SetEnabled(true);
}

}  // namespace norvane
