#include "Ports.h"

namespace norvane {

std::int64_t Clock::MillisecondsUntil(DateTimeValue moment) const {
  return ToMilliseconds(moment - Now()).count();
}

void Timer::SetInterval(std::int64_t milliseconds) {
  if (milliseconds == interval_) return;
  interval_ = milliseconds;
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
