#include "FakeTimer.h"

namespace norvane::testing {

DateTimeValue FakeTimer::Deadline() const {
  const auto ahead = static_cast<std::int64_t>(due_) - static_cast<std::int64_t>(clock_.Counter());
  return clock_.Now() + ToDateTimeValue(std::chrono::milliseconds{ahead});
}

void FakeTimer::Fire() {
  due_ += static_cast<std::uint64_t>(Interval());
  Tick();
}

void FakeTimer::Start(std::int64_t milliseconds) {
  due_ = clock_.Counter() + static_cast<std::uint64_t>(milliseconds);
}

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
  if (due->Due() > clock_.Counter()) {
    clock_.AdvanceMilliseconds(static_cast<std::int64_t>(due->Due() - clock_.Counter()));
  }
  due->Fire();
  return due;
}

}  // namespace norvane::testing
