#pragma once
// Sunrise and sunset of a local day at a place: the moments the sun's upper edge meets the horizon
// with standard refraction, as almanacs give them, in the local wall-clock time of the clock.

#include <optional>

#include "DateTime.h"
#include "Ports.h"

namespace norvane {

// Decimal degrees: north and east are positive.
struct Place {
  double Latitude = 0;
  double Longitude = 0;

  bool operator==(const Place&) const = default;
};

// Whether the sun crosses the horizon on the day, or stays above (below) it all day.
enum class SunState { RisesAndSets, PolarDay, PolarNight };

struct SunDay {
  SunState State = SunState::RisesAndSets;
  // Local wall-clock moments; none on a polar day or night. The day's sunrise comes before its
  // solar noon and the sunset after it, so near the polar circles the sunset may fall after the
  // day's midnight.
  std::optional<DateTimeValue> Sunrise;
  std::optional<DateTimeValue> Sunset;

  bool operator==(const SunDay&) const = default;
};

// The sun on the local day `day` (its date counts; a time of day is left out), with the UTC
// offsets the clock's zone has on that day.
SunDay SunOn(DateTimeValue day, const Place& place, const Clock& clock);

}  // namespace norvane
