#include "Ports.h"

namespace norvane {

std::chrono::milliseconds Clock::MillisecondsUntil(DateTimeValue moment) const {
  return ToMilliseconds(moment - Now());
}

std::chrono::seconds Clock::UtcOffsetAt(DateTimeValue /*moment*/) const { return {}; }

std::string Clock::ZoneName() const { return {}; }

void Timer::SetInterval(std::chrono::milliseconds interval) {
  if (interval == interval_) return;
  interval_ = interval;
  // A disabled timer only stores the interval; SetEnabled starts with it later.
  if (enabled_) Start(interval_);
}

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled_) {
    Start(interval_);
  } else {
    Stop();
  }
}

void Timer::Tick() const {
  if (handler_) handler_();
}

}  // namespace norvane
