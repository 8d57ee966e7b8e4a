#include "FakeClock.h"

namespace norvane::testing {

void FakeClock::AdvanceMilliseconds(std::int64_t ms) {
  now_ += ToDateTimeValue(std::chrono::milliseconds{ms});
  counter_ += static_cast<std::uint64_t>(ms);
}

DateTimeValue At(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  return EncodeDate({year, month, day}) + EncodeTime({hour, minute, second, millisecond});
}

DateTimeValue T(int hour, int minute, int second) { return EncodeTime({hour, minute, second, 0}); }

}  // namespace norvane::testing
