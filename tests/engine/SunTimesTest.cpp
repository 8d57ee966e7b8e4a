// Sunrise and sunset against an almanac's reference, computed at test time by python3-ephem for
// every day of a year at places from 66 S to 66 N in their own zones, and the days the sun does
// not cross the horizon.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "FakeClock.h"
#include "SunTimes.h"
#include "ZonedClock.h"

namespace norvane {
namespace {

using testing::At;

// Checks SunOn against a year of almanac times and against a few dates where the sun stays up,
// stays down or crosses the horizon. ReadReference runs a script and sorts its lines into places
// with their days; the first test walks these and compares minutes after local midnight, using a
// clock set to each place's zone rule. The script and that clock get the same year, so both sides
// speak of the same days. Without the script's output the first test is skipped, while the second
// needs none.
constexpr int ReferenceYear = 2027;

// The times stay text because "-" is no number; the test turns one into minutes only after ruling
// that out.
struct ReferenceDay {
  std::string Date;
  std::string Sunrise;  // local minutes after midnight, or "-"
  std::string Sunset;
};

// Name and Rule are each read as one word, so neither may hold a blank in the script's output.
struct ReferencePlace {
  std::string Name;
  Place Where;
  std::string Rule;
  std::vector<ReferenceDay> Days;
};

// The reference script's output; empty, with the reason, where it cannot run here.
std::vector<ReferencePlace> ReadReference(std::string& whyNone) {
  const std::string command = std::string(SUN_REFERENCE_PYTHON) + " " + SUN_REFERENCE_SCRIPT + " " +
                              std::to_string(ReferenceYear);
  std::FILE* output = popen(command.c_str(), "r");
  if (output == nullptr) {
    whyNone = "python3 cannot be started";
    return {};
  }
  std::string text;
  char buffer[4096];
  // A read may return less than a full buffer, so only zero ends the loop. The output is drained
  // before pclose, which waits for the script to finish.
  for (size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, output)) > 0;) {
    text.append(buffer, got);
  }
  // The status is known only now, after the text was read; on failure that text is dropped, so
  // half a reference is never compared.
  const int status = pclose(output);
  if (status != 0) {
    whyNone = "python3-ephem is missing here (apt-get install python3-ephem)";
    return {};
  }
  std::vector<ReferencePlace> places;
  std::istringstream lines(text);
  // A line starting with "place" opens a new place, and the lines after it are days of that place:
  // date, sunrise, sunset. Lines ahead of the first place are ignored.
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string first;
    words >> first;
    if (first == "place") {
      ReferencePlace place;
      words >> place.Name >> place.Where.Latitude >> place.Where.Longitude >> place.Rule;
      places.push_back(place);
    } else if (!places.empty()) {
      ReferenceDay day{first, {}, {}};
      words >> day.Sunrise >> day.Sunset;
      places.back().Days.push_back(day);
    }
  }
  return places;
}

// Cuts by position, so the date must be written as yyyy-mm-dd: "2027-01-03" gives 2027, 1 and 3.
DateTimeValue DateOf(const std::string& text) {
  return At(std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)),
            std::stoi(text.substr(8, 2)));
}

TEST(SunTimes, AgreesWithTheAlmanacAtFortyPlacesEveryDayOfAYear) {
  std::string whyNone;
  const std::vector<ReferencePlace> places = ReadReference(whyNone);
  if (places.empty()) GTEST_SKIP() << whyNone;
  ASSERT_EQ(places.size(), 40U);
  double worst = 0;
  // Counts over all places and days together, so the limit of four below is for the whole run, not
  // for each place.
  int grazing = 0;
  for (const ReferencePlace& place : places) {
    SCOPED_TRACE(place.Name + " " + place.Rule);
    const testing::ZonedClock clock(testing::ZoneRule(place.Rule), At(ReferenceYear, 1, 1));
    // 2027 is no leap year. A reference cut short fails here instead of passing with fewer days
    // compared.
    ASSERT_EQ(place.Days.size(), 365U);
    for (const ReferenceDay& day : place.Days) {
      SCOPED_TRACE(day.Date);
      const DateTimeValue date = DateOf(day.Date);
      // Date values count in days, so adding 0.5 asks at noon of the local day.
      const SunDay sun = SunOn(date + 0.5, place.Where, clock);
      const struct {
        const char* Name;
        const std::optional<DateTimeValue>& Computed;
        const std::string& Reference;
      } events[] = {{"sunrise", sun.Sunrise, day.Sunrise}, {"sunset", sun.Sunset, day.Sunset}};
      for (const auto& event : events) {
        SCOPED_TRACE(event.Name);
        const bool referenceHasIt = event.Reference != "-";
        if (event.Computed.has_value() != referenceHasIt) {
          // Only a sun that grazes the horizon, on the edge of a polar day or night, may be
          // taken either way, and on a few days of the year at most.
          ++grazing;
          EXPECT_LE(grazing, 4) << "crossing on one side only, once too often";
          EXPECT_GE(std::fabs(place.Where.Latitude), 65.0);
          continue;
        }
        if (!referenceHasIt) {
          EXPECT_NE(sun.State, SunState::RisesAndSets);
          continue;
        }
        // The difference is in days: a sunrise at 06:00 is 0.25 of a day, or 360 minutes. Nothing
        // is wrapped at midnight, so an event put on the neighbouring day would be 1440 minutes
        // off.
        const double minutes = (*event.Computed - date) * MinutesPerDay;
        const double apart = std::fabs(minutes - std::stod(event.Reference));
        worst = std::max(worst, apart);
        EXPECT_LT(apart, 1.0) << "computed " << minutes << ", almanac " << event.Reference;
      }
    }
  }
  std::printf("Worst difference from the almanac: %.2f minutes; %d grazing events\n", worst,
              grazing);
}

TEST(SunTimes, SaysWhenTheSunDoesNotCrossTheHorizon) {
  const testing::FakeClock clock;
  const struct {
    const char* Name;
    Place Where;
    DateTimeValue Day;
    SunState State;
  } cases[] = {
      {"Tromso at midsummer", {69.65, 18.96}, At(2027, 6, 21), SunState::PolarDay},
      {"Tromso at midwinter", {69.65, 18.96}, At(2027, 12, 21), SunState::PolarNight},
      {"the South Pole in January", {-89.9, 0}, At(2027, 1, 10), SunState::PolarDay},
      {"McMurdo in June", {-77.85, 166.67}, At(2027, 6, 21), SunState::PolarNight},
      {"Tromso at the equinox", {69.65, 18.96}, At(2027, 3, 20), SunState::RisesAndSets},
      {"the equator at midsummer", {0, 0}, At(2027, 6, 21), SunState::RisesAndSets},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const SunDay sun = SunOn(c.Day, c.Where, clock);
    EXPECT_EQ(sun.State, c.State);
    const bool crosses = c.State == SunState::RisesAndSets;
    EXPECT_EQ(sun.Sunrise.has_value(), crosses);
    EXPECT_EQ(sun.Sunset.has_value(), crosses);
    if (crosses) {
      EXPECT_LT(*sun.Sunrise, *sun.Sunset);
      // The sunrise must carry the date that was asked for, not just a time of day.
      EXPECT_EQ(DatePart(*sun.Sunrise), c.Day);
    }
  }
}

}  // namespace
}  // namespace norvane
