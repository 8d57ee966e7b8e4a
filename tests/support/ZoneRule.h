#pragma once
// A time zone as a POSIX TZ rule writes it, "CET-1CEST,M3.5.0,M10.5.0/3": a standard offset and,
// optionally, a summer offset with the month, week and weekday on which each change falls. The
// test's own, so that every platform's tests see the same zone whatever its C library knows.

#include <cstdint>
#include <string_view>

namespace norvane::testing {

class ZoneRule {
 public:
  // Throws std::invalid_argument for a rule it cannot read.
  explicit ZoneRule(std::string_view rule);

  // Seconds the local clock runs ahead of UTC at `instant`, seconds since 1970 UTC.
  std::int64_t OffsetAt(std::int64_t instant) const;

 private:
  // The "Mm.w.d/time" form: week 5 is the month's last such weekday, time is local wall time.
  struct Change {
    int month = 0;
    int week = 0;
    int weekday = 0;
    std::int64_t secondsIntoDay = std::int64_t{2} * 3600;
  };
  // The instant of the change in `year`, with `offset` the offset in force before it.
  static std::int64_t InstantOf(const Change& change, int year, std::int64_t offset);

  std::int64_t standard_ = 0;
  std::int64_t summer_ = 0;
  bool hasSummer_ = false;
  Change summerStarts_;
  Change summerEnds_;
};

}  // namespace norvane::testing
