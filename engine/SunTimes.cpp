#include "SunTimes.h"

#include <cmath>
#include <numbers>

namespace norvane {
namespace {

// The solar position is NOAA's solar calculator, which takes the low-precision solar coordinates
// of Meeus' "Astronomical Algorithms" (chapters 25 and 28): good to well under a minute of time
// for sunrise and sunset between the polar circles.

constexpr double Radians = std::numbers::pi / 180;
// 1899-12-30 00:00 UTC as a Julian day.
constexpr double JulianDayOfDayZero = 2415018.5;
constexpr double JulianDayOfJ2000 = 2451545.0;
// The horizon of the upper edge: 34' of refraction below the true one.
constexpr double HorizonDip = 34.0 / 60.0;
// The sun's radius, in degrees, at one astronomical unit.
constexpr double RadiusAtOneUnit = 959.63 / 3600.0;
// The sun seen from the earth's surface stands lower than from its centre by its parallax, 8.8"
// at one astronomical unit.
constexpr double ParallaxAtOneUnit = 8.794 / 3600.0;

struct SolarPosition {
  double Declination = 0;     // radians
  double EquationOfTime = 0;  // minutes that the true sun runs ahead of the mean
  double Distance = 1;        // astronomical units
};

SolarPosition SolarPositionAt(double julianDay) {
  const double t = (julianDay - JulianDayOfJ2000) / 36525.0;
  const double meanLongitude = std::fmod(280.46646 + t * (36000.76983 + t * 0.0003032), 360.0);
  const double meanAnomaly = 357.52911 + t * (35999.05029 - 0.0001537 * t);
  const double eccentricity = 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
  const double m = meanAnomaly * Radians;
  const double centre = std::sin(m) * (1.914602 - t * (0.004817 + 0.000014 * t)) +
                        std::sin(2 * m) * (0.019993 - 0.000101 * t) + std::sin(3 * m) * 0.000289;
  const double distance = 1.000001018 * (1 - eccentricity * eccentricity) /
                          (1 + eccentricity * std::cos(m + centre * Radians));
  const double node = (125.04 - 1934.136 * t) * Radians;
  const double apparentLongitude =
      (meanLongitude + centre - 0.00569 - 0.00478 * std::sin(node)) * Radians;
  const double meanObliquity =
      23.0 + (26.0 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60.0) / 60.0;
  const double obliquity = (meanObliquity + 0.00256 * std::cos(node)) * Radians;

  const double y = std::pow(std::tan(obliquity / 2), 2);
  const double l0 = meanLongitude * Radians;
  const double equation = y * std::sin(2 * l0) - 2 * eccentricity * std::sin(m) +
                          4 * eccentricity * y * std::sin(m) * std::cos(2 * l0) -
                          0.5 * y * y * std::sin(4 * l0) -
                          1.25 * eccentricity * eccentricity * std::sin(2 * m);
  return {std::asin(std::sin(obliquity) * std::sin(apparentLongitude)), 4.0 * equation / Radians,
          distance};
}

// The cosine of the hour angle at which the upper edge reaches the horizon: beyond [-1, 1] the
// sun stays above (below -1) or below (above 1) it all day. Near the polar circles the sun
// grazes the horizon, so its radius is taken as the day's distance makes it, not a mean.
double HourAngleCosine(double latitude, const SolarPosition& sun) {
  const double phi = latitude * Radians;
  const double zenith =
      (90.0 + HorizonDip + (RadiusAtOneUnit - ParallaxAtOneUnit) / sun.Distance) * Radians;
  return std::cos(zenith) / (std::cos(phi) * std::cos(sun.Declination)) -
         std::tan(phi) * std::tan(sun.Declination);
}

struct SunEvent {
  SunState State = SunState::RisesAndSets;
  double UtcMinutes = 0;  // from 00:00 UTC of the day's date
};

// Refined from the mean solar noon: the position taken again at the event's own time until it
// no longer moves by more than a fraction of a second.
SunEvent EventNear(double noonGuess, int side, double dayJulian, const Place& place) {
  double minutes = noonGuess;
  SunState state = SunState::RisesAndSets;
  for (int round = 0; round < 5; ++round) {
    const SolarPosition sun = SolarPositionAt(dayJulian + minutes / MinutesPerDay);
    const double noon = 720.0 - 4.0 * place.Longitude - sun.EquationOfTime;
    // The noon of this local day: the mean noon guessed is within half a day of it.
    const double dayNoon = noon + MinutesPerDay * std::round((noonGuess - noon) / MinutesPerDay);
    const double cosine = HourAngleCosine(place.Latitude, sun);
    if (cosine < -1 || cosine > 1) {
      state = cosine < -1 ? SunState::PolarDay : SunState::PolarNight;
      minutes = dayNoon;
      continue;
    }
    state = SunState::RisesAndSets;
    const double next = dayNoon + side * 4.0 * std::acos(cosine) / Radians;
    const bool settled = std::fabs(next - minutes) < 0.01;
    minutes = next;
    if (settled) break;
  }
  return {state, minutes};
}

double OffsetMinutes(const Clock& clock, DateTimeValue local) {
  return static_cast<double>(clock.UtcOffsetAt(local).count()) / 60.0;
}

}  // namespace

SunDay SunOn(DateTimeValue day, const Place& place, const Clock& clock) {
  const DateTimeValue date = DatePart(day);
  const double dayJulian = JulianDayOfDayZero + date;
  // The local noon in UTC, with the offset of the middle of the day: the offsets of the moments
  // found are taken again below, as a daylight-saving change may fall between.
  const double noonGuess = 720.0 - OffsetMinutes(clock, date + 0.5);
  SunDay result;
  std::optional<DateTimeValue>* const moments[2] = {&result.Sunrise, &result.Sunset};
  for (const int side : {-1, 1}) {
    const SunEvent event = EventNear(noonGuess, side, dayJulian, place);
    // A grazing sun may cross on one side of noon only: the day counts as polar all the same.
    if (event.State != SunState::RisesAndSets) {
      result.State = event.State;
      continue;
    }
    const double utc = date + event.UtcMinutes / MinutesPerDay;
    DateTimeValue local = utc + OffsetMinutes(clock, date + 0.5) / MinutesPerDay;
    local = utc + OffsetMinutes(clock, local) / MinutesPerDay;
    *moments[(side + 1) / 2] = local;
  }
  return result;
}

}  // namespace norvane
