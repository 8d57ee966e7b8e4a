#pragma once
// What the Plan window shows of the schedule, taken from the engine's own records: the windows of
// the clock, the drawn moments with what became of them, the runs and the draw's decisions. The
// window only lays these out; it computes no figure of its own.

#include <array>
#include <vector>

#include "Engine.h"
#include "ScheduledDays.h"

namespace norvane {

// A window of the clock as the draws use it: from its lower end over |Up - Dwn| whole minutes.
struct ClockWindow {
  EventKind Kind = EventKind::FirstStart;
  DateTimeValue From = 0;
  DateTimeValue To = 0;
  // Its range is off: no moment is drawn in it.
  bool Off = false;
  // Its upper end as the settings give it, beside From as the lower.
  DateTimeValue TypedTo = 0;
};

struct PlannedEvent {
  EventKind Kind = EventKind::FirstStart;
  // Dated, as the cycle walks it.
  DateTimeValue Moment = 0;
  // Before the correction moved it; the same as Moment when nothing did.
  DateTimeValue Drawn = 0;
  EventOutcome Outcome = EventOutcome::Pending;
  bool Next = false;
  // A past event whose file the system could not open: not opened, but not skipped either.
  bool Failed = false;
};

struct PlannedRun {
  DateTimeValue Start = 0;
  DateTimeValue Finish = 0;
  std::int64_t Minutes = 0;
  // The first range's run is 0, the second's 1.
  size_t Range = 0;
};

// A row's day while a range moves with the sun: its sunrise and sunset, where it has them, and the
// windows moved for it.
struct DaySun {
  std::optional<DateTimeValue> Sunrise;
  std::optional<DateTimeValue> Sunset;
  std::array<ClockWindow, 4> Windows{};
};

// A day ahead as the days settings and the pause leave it.
struct ComingDay {
  DateTimeValue Day = 0;
  std::optional<LeftOut> Why;
  // Set where the pause reaches into the day: to its end, or past the day.
  std::optional<DateTimeValue> PausedUntil;
};

// How many days ahead the window shows, and how many it counts the scheduled ones of.
inline constexpr int ComingDaysShown = 14;
inline constexpr int ComingDaysCounted = 28;

struct PlanContent {
  std::array<ClockWindow, 4> Windows{};
  // Empty before the first Run.
  std::vector<PlannedEvent> Events;
  std::vector<PlannedRun> Runs;
  // The days that hold a drawn event, in order.
  std::vector<DateTimeValue> Days;
  // One for each of Days while a range moves with the sun; none otherwise.
  std::vector<DaySun> Sun;
  DrawRecord Drawn;
  // From today on.
  std::vector<ComingDay> Coming;
  // Of the days counted from today, the ones the schedule runs on.
  int ScheduledOfCounted = 0;
};

// Taken from the engine as it stands; `today` is the day shown before any Run.
PlanContent PlanOf(const Engine& engine, DateTimeValue today);

}  // namespace norvane
