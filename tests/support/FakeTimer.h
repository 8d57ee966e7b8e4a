#pragma once
// Timers on a fake clock, and a stand-in for the event loop that moves the clock on to the next
// deadline and fires the timer that is due.

#include <vector>

#include "FakeClock.h"
#include "Ports.h"

namespace norvane::testing {

class FakeTimer final : public Timer {
 public:
  explicit FakeTimer(const FakeClock& clock) : clock_(clock) {}

  // When the timer fires next; meaningful while it is enabled.
  DateTimeValue Deadline() const { return deadline_; }
  // What the event loop does at the deadline: the next deadline is one interval on, then the
  // tick handler runs.
  void Fire();

 protected:
  void Start(std::int64_t milliseconds) override;
  void Stop() override {}

 private:
  const FakeClock& clock_;
  DateTimeValue deadline_ = 0;
};

class FakeEventLoop {
 public:
  FakeEventLoop(FakeClock& clock, std::vector<FakeTimer*> timers)
      : clock_(clock), timers_(std::move(timers)) {}

  // Moves the clock on to the earliest deadline among the enabled timers and fires that timer
  // (the first one listed on a tie). Returns it, or nullptr when no timer is enabled.
  FakeTimer* Step();

 private:
  FakeClock& clock_;
  std::vector<FakeTimer*> timers_;
};

}  // namespace norvane::testing
