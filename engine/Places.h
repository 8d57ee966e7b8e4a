#pragma once
// The main cities of the time zones, as the tz database's zone1970.tab places them, for choosing
// where the sun is reckoned and for the default: the city of the computer's own zone.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SunTimes.h"

namespace norvane {

struct ZoneCity {
  // The zone's name, "Europe/Berlin", and its city as a person reads it, "Berlin".
  std::string Zone;
  std::string City;
  Place Where;
};

// Every zone of the table, in the table's order (by country code).
const std::vector<ZoneCity>& ZoneCities();

// The city of a zone by its IANA name; none for a zone the table does not have (a link's old
// name, "UTC").
std::optional<ZoneCity> CityOfZone(std::string_view zone);

// The table as the build compiled it in.
std::string_view ZoneTableText();

}  // namespace norvane
