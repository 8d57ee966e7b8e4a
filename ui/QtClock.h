#pragma once
// The Clock port on the system's local time.

#include "Ports.h"

namespace norvane {

class QtClock final : public Clock {
 public:
  DateTimeValue Now() const override;
  std::uint64_t Counter() const override;
  std::int64_t MillisecondsUntil(DateTimeValue moment) const override;
};

}  // namespace norvane
