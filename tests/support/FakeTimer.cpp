#include "FakeTimer.h"

namespace norvane::testing {
namespace {

DateTimeValue Days(std::int64_t milliseconds) {
  return static_cast<double>(milliseconds) / static_cast<double>(MillisecondsPerDay);
}

}  // namespace

void FakeTimer::Fire() {
  deadline_ += Days(Interval());
  Tick();
}

void FakeTimer::Start(std::int64_t milliseconds) { deadline_ = clock_.Now() + Days(milliseconds); }

FakeTimer* FakeEventLoop::Step() {
  FakeTimer* due = nullptr;
  for (FakeTimer* timer : timers_) {
    if (timer->Enabled() && (due == nullptr || timer->Deadline() < due->Deadline())) due = timer;
  }
  if (due == nullptr) return nullptr;
  if (due->Deadline() > clock_.Now()) clock_.Set(due->Deadline());
  due->Fire();
  return due;
}

}  // namespace norvane::testing
