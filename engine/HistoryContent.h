#pragma once
// What the Plan window shows of the history: the last 14 days' events and runs as they ran, in
// the form the drawn schedule's timeline takes, and how often the days' totals met the band.

#include <array>
#include <vector>

#include "History.h"
#include "PlanContent.h"

namespace norvane {

inline constexpr int HistoryShownDays = 14;

// Days whose total ran below, inside and above the band.
struct BandShares {
  int Days = 0;
  int Below = 0;
  int Inside = 0;
  int Above = 0;
};

struct HistoryContent {
  // Each of the last 14 days a row, each event at the moment it opened (where it did not, at its
  // drawn moment), each run from its start's opening to its finish's.
  PlanContent Timeline;
  // Those days' events that did not open at their drawn moment, in file order.
  std::vector<HistoryRecord> NotAsDrawn;
  BandShares Last30;
  BandShares Last90;
  // The history holds no record at all.
  bool Empty = true;
};

// From the history's records, up to `today`, on the windows of the clock the schedule shows.
HistoryContent HistoryOf(const std::vector<HistoryRecord>& records,
                         const std::array<ClockWindow, 4>& windows, DateTimeValue today);

}  // namespace norvane
