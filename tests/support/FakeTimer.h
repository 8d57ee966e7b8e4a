#pragma once
// Timers on a fake clock, and a stand-in for the event loop that moves the clock on to the next
// deadline and fires the timer that is due.

#include <vector>

#include "FakeClock.h"
#include "Ports.h"

namespace norvane::testing {

// Counts on the clock's counter, as the system's timers count on monotonic time: setting the wall
// clock or sleeping does not move its deadline.
class FakeTimer final : public Timer {
 public:
  explicit FakeTimer(const Clock& clock) : clock_(clock) {}

  // When the timer fires next on the counter; meaningful while it is enabled.
  std::chrono::milliseconds Due() const { return due_; }
  // The wall-clock time of that, if nothing moves the wall clock meanwhile.
  DateTimeValue Deadline() const;
  // What the event loop does at the deadline: the next deadline is one interval on, then the
  // tick handler runs.
  void Fire();

 protected:
  void Start(std::chrono::milliseconds interval) override;
  void Stop() override {}

 private:
  const Clock& clock_;
  std::chrono::milliseconds due_{0};
};

class FakeEventLoop {
 public:
  FakeEventLoop(ManualClock& clock, std::vector<FakeTimer*> timers)
      : clock_(clock), timers_(std::move(timers)) {}

  // Lets time pass up to the earliest deadline among the enabled timers and fires that timer
  // (the first one listed on a tie). Returns it, or nullptr when no timer is enabled.
  FakeTimer* Step();
  // The earliest enabled timer, or nullptr.
  FakeTimer* Next() const;

 private:
  ManualClock& clock_;
  std::vector<FakeTimer*> timers_;
};

}  // namespace norvane::testing
