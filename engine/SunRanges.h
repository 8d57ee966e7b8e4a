#pragma once
// The ranges that move with the sun: how far each one moves on a day, the windows the draw gets
// for that day, and the log's words for them.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "Engine.h"
#include "SunTimes.h"

namespace norvane {

// Where the sun is reckoned: the place of the settings, or the main city of the clock's zone;
// none when neither is known.
std::optional<Place> SunPlace(const SunSettings& sun, const Clock& clock);

struct RangeMove {
  RangeMotion Motion = RangeMotion::Clock;
  // Whole minutes of the wall clock the range's four times move by; none where they keep their
  // reference times: a clock range, a polar day or night, no place.
  std::optional<std::int64_t> Minutes;
};

// A day as the Days window and the draw see it: the sun there, how far each range moves and the
// windows moved so.
struct SunWindows {
  std::optional<Place> Where;
  SunDay Sun;
  std::array<RangeMove, 2> Moves;
  ScheduleSettings Moved;
};

SunWindows SunWindowsOn(const Engine& engine, DateTimeValue day);

// The moved windows' words for the log, one line per moving range: "First time range moves with
// the sunset: +01:12 on 3 04 2027", or why it keeps its times that day.
std::vector<std::string> SunLines(const Engine& engine, const SunWindows& windows,
                                  DateTimeValue day);

// Draws the day's schedule as GenerateTime does, in the windows moved for `day`.
void GenerateTimeOn(Engine& engine, DateTimeValue day);

// Moves the range's drawn moments, dated or not, by `minutes`: the first range takes the first
// start as Run drew it along.
void MoveRange(EventTimes& times, size_t range, std::int64_t minutes);

}  // namespace norvane
