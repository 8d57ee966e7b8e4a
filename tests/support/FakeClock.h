#pragma once
// Clocks that stand still until the test moves them.

#include "Ports.h"

namespace norvane::testing {

// A clock the fake event loop can move on: time passes for the wall clock and the counter alike.
class ManualClock : public Clock {
 public:
  virtual void Advance(std::chrono::milliseconds span) = 0;
};

// Local time without a zone: every day has 24 hours.
class FakeClock final : public ManualClock {
 public:
  explicit FakeClock(DateTimeValue now = 0) : now_(now) {}
  DateTimeValue Now() const override { return now_; }
  std::chrono::milliseconds Counter() const override { return counter_; }

  // Sets the wall clock; the counter, like the system's monotonic time, does not move.
  void Set(DateTimeValue now) { now_ = now; }
  void Advance(std::chrono::milliseconds span) override;

 private:
  DateTimeValue now_;
  std::chrono::milliseconds counter_{12345};
};

// A local date and time, for readable tests.
DateTimeValue At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                 int millisecond = 0);
// A time of day.
DateTimeValue T(int hour, int minute, int second = 0);

// |a - b| in whole seconds, truncated toward zero as WholeMinutesApart truncates minutes.
std::int64_t WholeSecondsApart(DateTimeValue a, DateTimeValue b);

}  // namespace norvane::testing
