#pragma once
// Drawing a day's schedule: a random moment inside each window in use, then one correction that
// moves the total running time of both runs toward the band NotLess to NotMore.

#include <cstdint>

#include "Engine.h"

namespace norvane {

// Minutes for the first side and for the second side of a correction.
struct Split {
  std::int64_t ToFirst = 0;
  std::int64_t ToSecond = 0;

  bool operator==(const Split&) const = default;
};

// A moment at or after `dwn`, spread over |up - dwn| whole minutes plus 0 to 59 seconds.
DateTimeValue RandomTimeFromRange(Engine& engine, DateTimeValue dwn, DateTimeValue up);

// Draws the first run, and the second when SecondTime is on, balancing the total once. Leaves
// the moments as times of day; the caller dates them. The second run's moments keep their old
// values while SecondTime is off.
void GenerateTime(Engine& engine);

// Lengthen (shorten) the two runs by about `need` (`excess`) whole minutes, toward the outer
// (inner) ends of the windows; nothing keeps a moment inside its window.
void IncreaseTime(Engine& engine, std::int64_t need);
void DecreaseTime(Engine& engine, std::int64_t excess);

// Splits `minutes` plus at least one extra minute (up to ten with `addRandom`) between two sides
// in proportion to the room each has between its value and its bound; evenly when neither has
// any. SmartIncrase rounds halves to even, SmartDecrase truncates. (The names lack an "e" on
// purpose: they are the program's own.)
Split SmartIncrase(Engine& engine, std::int64_t firstValue, std::int64_t firstBound,
                   std::int64_t secondValue, std::int64_t secondBound, std::int64_t minutes,
                   bool addRandom);
Split SmartDecrase(Engine& engine, std::int64_t firstValue, std::int64_t firstBound,
                   std::int64_t secondValue, std::int64_t secondBound, std::int64_t minutes,
                   bool addRandom);

}  // namespace norvane
