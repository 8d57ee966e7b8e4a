#pragma once
// A wall clock in a time zone the test picks, over an instant that time moves on, and a counter
// that stands for monotonic time: sleeping and setting the clock move the wall clock only, as on a
// real machine.

#include "FakeClock.h"
#include "LocalTime.h"
#include "ZoneRule.h"

namespace norvane::testing {

class ZonedClock final : public ManualClock {
 public:
  // Starts at the first instant the wall clock shows `local`.
  ZonedClock(ZoneRule zone, DateTimeValue local);

  DateTimeValue Now() const override;
  std::chrono::milliseconds Counter() const override { return counter_; }
  std::chrono::milliseconds MillisecondsUntil(DateTimeValue moment) const override;
  std::chrono::seconds UtcOffsetAt(DateTimeValue moment) const override;
  void Advance(std::chrono::milliseconds span) override;

  // The machine sleeps, or the clock is set forward (a negative span: set back).
  void MoveWallClock(std::chrono::milliseconds span) { instant_ += span.count(); }
  // Milliseconds since 1970 UTC.
  std::int64_t Instant() const { return instant_; }
  // The first instant at which the wall clock shows `local` or later: past a skipped hour its
  // end, in a repeated hour the first occurrence.
  std::int64_t FirstInstantShowing(DateTimeValue local) const;

 private:
  ZoneOffsetAt Offsets() const {
    return [this](std::int64_t instant) { return zone_.OffsetAt(instant); };
  }

  ZoneRule zone_;
  std::int64_t instant_;
  std::chrono::milliseconds counter_{1};
};

}  // namespace norvane::testing
