#include "Deadline.h"

#include <algorithm>

namespace norvane {

using namespace std::chrono_literals;

namespace {

// When the clock's own conversion finds no time left although the wall clock has not got there
// yet, look again a second later rather than spin.
constexpr std::chrono::milliseconds RetryAfter = 1s;
// The platforms' timers count the time the machine was awake, so a wait across a sleep, or toward
// a wall clock set forward, runs out late by that much. With no countdown looking each second, a
// look this often catches it: at most a minute late, for one wake-up a minute.
constexpr std::chrono::milliseconds LookOnItsOwnEvery = 60s;

}  // namespace

std::chrono::milliseconds Deadline::ArmAt(DateTimeValue moment) {
  moment_ = moment;
  armed_ = true;
  const std::chrono::milliseconds wait = std::max(0ms, clock_.MillisecondsUntil(moment));
  // A fresh count toward the moment, even when the wait equals the running interval.
  timer_.SetEnabled(false);
  timer_.SetInterval(Looked(wait));
  timer_.SetEnabled(true);
  return wait;
}

bool Deadline::TakeIfDue() {
  if (!armed_ || ToMilliseconds(clock_.Now()) < ToMilliseconds(moment_)) return false;
  Disarm();
  return true;
}

void Deadline::Disarm() {
  armed_ = false;
  timer_.SetEnabled(false);
}

void Deadline::Rearm() {
  if (!armed_) return;
  const std::chrono::milliseconds wait = clock_.MillisecondsUntil(moment_);
  timer_.SetEnabled(false);
  timer_.SetInterval(wait > 0ms ? Looked(wait) : RetryAfter);
  timer_.SetEnabled(true);
}

void Deadline::LookOnItsOwn(bool onItsOwn) {
  if (onItsOwn_ == onItsOwn) return;
  onItsOwn_ = onItsOwn;
  // A timer its owner stopped, as closing the window stops it, stays stopped.
  if (timer_.Enabled()) Rearm();
}

std::chrono::milliseconds Deadline::Looked(std::chrono::milliseconds wait) const {
  return onItsOwn_ ? std::min(wait, LookOnItsOwnEvery) : wait;
}

}  // namespace norvane
