/*
 * Moves fake time from deadline to deadline: Step takes the earliest enabled timer from Next,
 * advances the clock to it and fires it.
 */
#include "FakeTimer.h"

namespace norvane::testing {

DateTimeValue FakeTimer::Deadline() const {
  return clock_.Now() + ToDateTimeValue(due_ - clock_.Counter());
}

void FakeTimer::Fire() {
  // Set before the handler runs, so that a restart inside Tick is not pushed one interval further.
  due_ += Interval();
  Tick();
}

void FakeTimer::Start(std::chrono::milliseconds interval) { due_ = clock_.Counter() + interval; }

FakeTimer* FakeEventLoop::Next() const {
  FakeTimer* due = nullptr;
  for (FakeTimer* timer : timers_) {
    if (timer->Enabled() && (due == nullptr || timer->Due() < due->Due())) due = timer;
  }
  return due;
}

FakeTimer* FakeEventLoop::Step() {
  FakeTimer* due = Next();
  if (due == nullptr) return nullptr;
  if (due->Due() > clock_.Counter()) clock_.Advance(due->Due() - clock_.Counter());
  due->Fire();
  return due;
}

}  // namespace norvane::testing
