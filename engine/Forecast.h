#pragma once
// What a schedule's settings give over many days: the engine's own draws, made on a random source
// of the forecast's own, so that the program's draws and its log stay as they were.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Settings.h"

namespace norvane {

struct MomentSpread {
  DateTimeValue Earliest = 0;
  DateTimeValue Latest = 0;
};

struct Forecast {
  int Draws = 0;
  bool SecondTime = false;
  std::int64_t NotLessMinutes = 0;
  std::int64_t NotMoreMinutes = 0;
  // Days by their total running time: TotalCounts[i] days of LeastTotal + i whole minutes.
  std::int64_t LeastTotal = 0;
  std::vector<int> TotalCounts;
  // Days whose total ended below, inside and above the band NotLess to NotMore.
  int Below = 0;
  int Inside = 0;
  int Above = 0;
  // No day can meet the band: the second range is off and the first run is always shorter or
  // always longer than it allows. The draws alone cannot tell that from a band rarely met.
  bool BandOutOfReach = false;
  // Days the balancing corrected, and those whose correction moved a moment out of its window or
  // past midnight.
  int Corrected = 0;
  int MovedOutside = 0;
  // Each kind's earliest and latest moment as a time of day, in kind order; a correction may
  // carry one below 0 or past 1. The second range's only when it is on.
  std::array<MomentSpread, 4> Moments{};
};

constexpr int ForecastDraws = 10000;

// Draws the schedule `draws` times with GenerateTime.
Forecast MakeForecast(const ScheduleSettings& settings, std::uint64_t seed,
                      int draws = ForecastDraws);

// In plain words, what the settings cannot do that they may seem to ask: a band no day can meet
// or none of the draws met, no correction with the second range off.
std::vector<std::string> ForecastNotes(const Forecast& forecast);

}  // namespace norvane
