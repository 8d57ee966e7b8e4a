#pragma once
// A wall clock in the process's time zone (the test picks it), over an instant that time moves
// on, and a counter that stands for monotonic time: sleeping and setting the clock move the wall
// clock only, as on a real machine.

#include "FakeClock.h"

namespace norvane::testing {

class ZonedClock final : public ManualClock {
 public:
  // Starts at the first instant the wall clock shows `local`.
  explicit ZonedClock(DateTimeValue local);

  DateTimeValue Now() const override;
  std::uint64_t Counter() const override { return counter_; }
  std::int64_t MillisecondsUntil(DateTimeValue moment) const override;
  void AdvanceMilliseconds(std::int64_t ms) override;

  // The machine sleeps, or the clock is set forward (a negative span: set back).
  void MoveWallClock(std::int64_t ms) { instant_ += ms; }
  // Milliseconds since 1970 UTC.
  std::int64_t Instant() const { return instant_; }
  // The first instant at which the wall clock shows `local` or later: past a skipped hour its
  // end, in a repeated hour the first occurrence.
  static std::int64_t FirstInstantShowing(DateTimeValue local);

 private:
  std::int64_t instant_;
  std::uint64_t counter_ = 1;
};

}  // namespace norvane::testing
