#pragma once
// A clock that stands still until the test moves it.

#include "Ports.h"

namespace norvane::testing {

class FakeClock final : public Clock {
 public:
  explicit FakeClock(DateTimeValue now = 0) : now_(now) {}
  DateTimeValue Now() const override { return now_; }
  std::uint64_t Counter() const override { return counter_; }

  void Set(DateTimeValue now) { now_ = now; }
  void AdvanceMilliseconds(std::int64_t ms);

 private:
  DateTimeValue now_;
  std::uint64_t counter_ = 12345;
};

// A local date and time, for readable tests.
DateTimeValue At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                 int millisecond = 0);

}  // namespace norvane::testing
