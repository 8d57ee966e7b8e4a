#pragma once
// The Clock port on the system's local time.

#include "Ports.h"

namespace norvane {

class QtClock final : public Clock {
 public:
  DateTimeValue Now() const override;
  std::chrono::milliseconds Counter() const override;
  std::chrono::milliseconds MillisecondsUntil(DateTimeValue moment) const override;
  std::chrono::seconds UtcOffsetAt(DateTimeValue moment) const override;
  std::string ZoneName() const override;
};

}  // namespace norvane
