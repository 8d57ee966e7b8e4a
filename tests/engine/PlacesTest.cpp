// The zones' main cities as the compiled-in table gives them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Places.h"

namespace norvane {
namespace {

// Expected values are degrees plus minutes / 60 and seconds / 3600. South and west are negative,
// and the minus covers the whole sum: 23 degrees 32 minutes south is -23.53, not -22.47.
TEST(Places, FindsEachZonesCityWithItsCoordinates) {
  const struct {
    const char* Zone;
    const char* City;
    double Latitude;
    double Longitude;
  } cases[] = {
      {"Europe/Berlin", "Berlin", 52.5, 13.0 + 22.0 / 60},
      {"Asia/Kolkata", "Kolkata", 22.0 + 32.0 / 60, 88.0 + 22.0 / 60},
      {"America/Sao_Paulo", "Sao Paulo", -(23.0 + 32.0 / 60), -(46.0 + 37.0 / 60)},
      // Seconds as well as minutes.
      {"America/Nome", "Nome", 64.0 + 30.0 / 60 + 4.0 / 3600, -(165.0 + 24.0 / 60 + 23.0 / 3600)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Zone);
    const std::optional<ZoneCity> city = CityOfZone(c.Zone);
    ASSERT_TRUE(city.has_value());
    EXPECT_EQ(city->City, c.City);
    // The tolerance allows for floating-point rounding only; one second of arc is about 0.00028
    // degrees, so dropped seconds would fail.
    EXPECT_NEAR(city->Where.Latitude, c.Latitude, 1e-9);
    EXPECT_NEAR(city->Where.Longitude, c.Longitude, 1e-9);
  }
  for (const char* unknown : {"", "UTC", "Etc/GMT+3", "Europe/Nowhere"}) {
    SCOPED_TRACE(unknown);
    EXPECT_FALSE(CityOfZone(unknown).has_value());
  }
}

TEST(Places, ReadsEveryZoneOfTheTable) {
  size_t rows = 0;
  const std::string_view text = ZoneTableText();
  for (size_t at = 0; at < text.size();) {
    // A last line without '\n' ends at the text's size, and end + 1 then stops the loop.
    const size_t end = std::min(text.find('\n', at), text.size());
    if (end > at && text[at] != '#') ++rows;
    at = end + 1;
  }
  // Without this floor an empty table would pass, with zero rows equal to zero cities and nothing
  // to loop over.
  EXPECT_GT(rows, 300U);
  EXPECT_EQ(ZoneCities().size(), rows);
  for (const ZoneCity& city : ZoneCities()) {
    SCOPED_TRACE(city.Zone);
    EXPECT_LE(std::abs(city.Where.Latitude), 90.0);
    EXPECT_LE(std::abs(city.Where.Longitude), 180.0);
    EXPECT_FALSE(city.City.empty());
  }
}

}  // namespace
}  // namespace norvane
