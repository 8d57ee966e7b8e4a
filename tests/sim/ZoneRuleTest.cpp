// The simulations' time zones change their clocks at the instants the zones' own rules give.

#include <gtest/gtest.h>

#include "ZoneRule.h"

namespace norvane::testing {
namespace {

// Checks the offsets from UTC, in seconds, that ZoneRule gives on both sides of clock changes, and
// that it throws on rules it cannot read. The instants come from Utc, which does its own calendar
// arithmetic, so neither ZoneRule nor the machine's time zone has a say in them.
constexpr std::int64_t Hour = 3600;

// Seconds since 1970 UTC of a UTC date and hour.
std::int64_t Utc(int year, int month, int day, int hour) {
  // Years run from March, so that a leap day comes last: January 2026 counts in 2025.
  const int y = year - (month <= 2 ? 1 : 0);
  const int era = y / 400;
  const int yearOfEra = y - era * 400;
  // Days before the month, with March as 0: April gives (153 * 1 + 2) / 5 = 31.
  const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 719468 days lead from 1 March of year 0 to 1 January 1970, which so comes out as 0.
  return (std::int64_t{era} * 146097 + dayOfEra - 719468) * 86400 + hour * Hour;
}

TEST(ZoneRuleTest, OffsetsChangeAtTheZonesTransitions) {
  // POSIX signs count westward, so CET-1 is an hour ahead of UTC. A change without a time comes at
  // 02:00 local time, here 01:00 UTC.
  const ZoneRule berlin("CET-1CEST,M3.5.0,M10.5.0/3");
  const ZoneRule newYork("EST5EDT,M3.2.0,M11.1.0");
  // Summer time here spans the new year: it starts in October and ends in April.
  const ZoneRule sydney("AEST-10AEDT,M10.1.0,M4.1.0/3");
  const ZoneRule utc("UTC0");
  const struct {
    const char* name;
    const ZoneRule& zone;
    std::int64_t instant;
    std::int64_t offset;
  } cases[] = {
      {"Berlin in winter", berlin, Utc(2026, 1, 15, 12), 1 * Hour},
      {"Berlin just before spring", berlin, Utc(2026, 3, 29, 1) - 1, 1 * Hour},
      {"Berlin at spring", berlin, Utc(2026, 3, 29, 1), 2 * Hour},
      {"Berlin just before autumn", berlin, Utc(2026, 10, 25, 1) - 1, 2 * Hour},
      {"Berlin at autumn", berlin, Utc(2026, 10, 25, 1), 1 * Hour},
      {"Berlin, last Sunday of March 2027", berlin, Utc(2027, 3, 28, 1), 2 * Hour},
      {"New York in winter", newYork, Utc(2026, 2, 1, 12), -5 * Hour},
      {"New York at spring", newYork, Utc(2026, 3, 8, 7), -4 * Hour},
      {"New York just before spring", newYork, Utc(2026, 3, 8, 7) - 1, -5 * Hour},
      {"New York just before autumn", newYork, Utc(2026, 11, 1, 6) - 1, -4 * Hour},
      {"New York at autumn", newYork, Utc(2026, 11, 1, 6), -5 * Hour},
      {"Sydney in its summer, January", sydney, Utc(2026, 1, 10, 0), 11 * Hour},
      {"Sydney at its autumn", sydney, Utc(2026, 4, 4, 16), 10 * Hour},
      {"Sydney just before its autumn", sydney, Utc(2026, 4, 4, 16) - 1, 11 * Hour},
      {"Sydney at its spring", sydney, Utc(2026, 10, 3, 16), 11 * Hour},
      {"UTC", utc, Utc(2026, 7, 1, 0), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.zone.OffsetAt(c.instant), c.offset) << c.name;
  }
}

TEST(ZoneRuleTest, UnreadableRulesAreRefused) {
  // The J form is valid POSIX, but ZoneRule is expected to refuse it too.
  for (const char* rule : {"", "CET", "CET-1CEST,M3.5.0", "CET-1CEST,M13.5.0,M10.5.0",
                           "CET-1CEST,J60,J300", "CET-1CEST,M3.5.0,M10.5.0 trailing"}) {
    EXPECT_THROW(ZoneRule{rule}, std::invalid_argument) << '"' << rule << '"';
  }
}

}  // namespace
}  // namespace norvane::testing
