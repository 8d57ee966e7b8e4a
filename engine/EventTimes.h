#pragma once
// EventTimes, the schedule being walked: the four drawn moments and the kind of the next event.

#include <array>
#include <cstdint>
#include <optional>

#include "DateTime.h"
#include "EventKind.h"

namespace norvane {

// What a draw decided, as it decided it, for whoever shows the schedule. Minutes are whole minutes
// as the balancing counts them.
struct DrawRecord {
  // Each run's length once drawn and corrected, and the two together; with the second range off,
  // the first run alone.
  std::array<std::int64_t, 2> RunMinutes{};
  std::int64_t TotalMinutes = 0;
  // With the second range on, the total was compared with the band NotLess to NotMore.
  bool Balanced = false;
  // The four moments as drawn, before the correction moved them, how many minutes it moved each
  // (later is positive), and their total.
  std::array<DateTimeValue, 4> Uncorrected{};
  std::array<std::int64_t, 4> MovedMinutes{};
  std::int64_t DrawnTotalMinutes = 0;
  std::int64_t NotLessMinutes = 0;
  std::int64_t NotMoreMinutes = 0;
  // +1 when the runs were lengthened toward the band, -1 when shortened, 0 when left alone.
  int Correction = 0;
};

// What became of each event of the schedule being walked, in kind order.
enum class EventOutcome { Pending, Done, Late, Skipped };

// Freshly drawn moments are times of day (a correction may carry one below 0 or past 1); dating
// gives them their day. All zero until the first draw.
struct EventTimes {
  DateTimeValue RndGenTimeFStart = 0;
  DateTimeValue RndGenTimeFFinish = 0;
  DateTimeValue RndGenTimeSStart = 0;
  DateTimeValue RndGenTimeSFinish = 0;
  // None until the first Run.
  std::optional<EventKind> NextAction;
  // Fixed when a schedule is drawn, so a Save in between takes effect from the next draw: whether
  // the second run is in the cycle, and the day the schedule was drawn for.
  bool SecondTime = false;
  DateTimeValue ScheduleDay = 0;
  // When the schedule being walked was drawn: at Run, or at the last event of the day before.
  DateTimeValue DrawnAt = 0;
  // The first start as Run drew it, before it was dated: an edition that keeps the moments of Run
  // dates this again for each day.
  DateTimeValue DrawnFStart = 0;
  DrawRecord Drawn;
  // Reset whenever a schedule is drawn or walked again.
  std::array<EventOutcome, 4> Outcomes{};
  // From just before the next event's file is opened, with the outcome it gets, until the cycle
  // has moved on past it: a plan kept with it tells the next start that the file may have been
  // opened, so that it is not opened a second time.
  std::optional<DateTimeValue> OpeningSince{};
  // Set by hand, not drawn: the next start and its finish are not opened. It can be taken back
  // until that start's moment, which uses it up.
  bool SkipNextRun = false;
  // Set by hand: no event whose moment lies before this is opened but the finish of a run already
  // started. It stays until the cycle has passed it, or the user goes on.
  std::optional<DateTimeValue> PausedUntil{};
};

// The pause as the user sees it: on until its moment, whatever the cycle has passed.
inline bool PausedAt(const EventTimes& times, DateTimeValue now) {
  return times.PausedUntil && ToMilliseconds(*times.PausedUntil) > ToMilliseconds(now);
}

}  // namespace norvane
