/*
 * Shifts the schedule's time ranges by as much as sunrise or sunset has shifted since a reference
 * day. SunWindowsOn does the reckoning and returns moved settings beside the move of each range,
 * leaving the engine as it is. SunLines puts that result into words, and GenerateTimeOn lends the
 * moved settings to the draw. MoveRange instead shifts times that are already drawn.
 */
#include "SunRanges.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "CycleDays.h"
#include "Generator.h"
#include "Places.h"

namespace norvane {
namespace {

// Indexed by range, in step with Sun.Ranges, SunWindows::Moves and RangeNames; index 0 is the
// first range.
constexpr std::array<std::array<EventKind, 2>, 2> RangeKinds = {
    {{EventKind::FirstStart, EventKind::FirstFinish},
     {EventKind::SecondStart, EventKind::SecondFinish}}};
constexpr std::array<const char*, 2> RangeNames = {"First", "Second"};

// Any motion but Sunset gives the sunrise, so a Clock range must be skipped before the call.
std::optional<DateTimeValue> EventOf(const SunDay& sun, RangeMotion motion) {
  return motion == RangeMotion::Sunset ? sun.Sunset : sun.Sunrise;
}

// Minutes after the day's midnight, on the wall clock.
double WallMinutes(DateTimeValue moment, DateTimeValue day) {
  return (moment - DatePart(day)) * MinutesPerDay;
}

// The sign is written apart from the digits, since the hours of a move under one hour are zero and
// would lose it: -30 gives "-00:30", and 72 gives "+01:12".
std::string SignedClock(std::int64_t minutes) {
  char text[32];
  std::snprintf(text, sizeof text, "%c%02lld:%02lld", minutes < 0 ? '-' : '+',
                static_cast<long long>(std::llabs(minutes) / 60),
                static_cast<long long>(std::llabs(minutes) % 60));
  return text;
}

}  // namespace

std::optional<Place> SunPlace(const SunSettings& sun, const Clock& clock) {
  if (sun.Where) return sun.Where;
  if (const std::optional<ZoneCity> city = CityOfZone(clock.ZoneName())) return city->Where;
  return std::nullopt;
}

SunWindows SunWindowsOn(const Engine& engine, DateTimeValue day) {
  const Clock& clock = engine.Ports.clock;
  SunWindows windows{SunPlace(engine.Sun, clock), {}, {}, engine.Settings};
  if (windows.Where) windows.Sun = SunOn(day, *windows.Where, clock);
  for (size_t range = 0; range < windows.Moves.size(); ++range) {
    RangeMove& move = windows.Moves[range];
    move.Motion = engine.Sun.Ranges[range];
    if (move.Motion == RangeMotion::Clock || !windows.Where) continue;
    // Without a reference day the day is compared with itself, so a range whose event occurs moves
    // by 0 minutes.
    const DateTimeValue reference = engine.Sun.ReferenceDay.value_or(DatePart(day));
    const std::optional<DateTimeValue> now = EventOf(windows.Sun, move.Motion);
    const std::optional<DateTimeValue> then =
        EventOf(SunOn(reference, *windows.Where, clock), move.Motion);
    // Minutes stays empty here, which differs from a move of 0: SunLines then says that the range
    // keeps its times and why.
    if (!now || !then) continue;
    // Each event is measured from its own day's midnight, so the days between them drop out. A
    // sunset at 18:00 on the reference day (1080) and at 19:12 on this day (1152) gives 72.
    move.Minutes = Round(WallMinutes(*now, day) - WallMinutes(*then, reference));
    for (const EventKind kind : RangeKinds[range]) {
      const EventKindFacts& facts = FactsOf(kind);
      windows.Moved.*facts.Dwn = AddMinutes(windows.Moved.*facts.Dwn, *move.Minutes);
      windows.Moved.*facts.Up = AddMinutes(windows.Moved.*facts.Up, *move.Minutes);
    }
  }
  return windows;
}

std::vector<std::string> SunLines(const Engine& engine, const SunWindows& windows,
                                  DateTimeValue day) {
  std::vector<std::string> lines;
  const std::string on = " on " + DayInLog(day, engine.Formats);
  for (size_t range = 0; range < windows.Moves.size(); ++range) {
    const RangeMove& move = windows.Moves[range];
    if (move.Motion == RangeMotion::Clock) continue;
    const std::string_view event = MotionText(move.Motion);
    std::string line(RangeNames[range]);
    line += " time range";
    if (move.Minutes) {
      line += " moves with the ";
      line += event;
      line += ": ";
      line += SignedClock(*move.Minutes);
      line += on;
    } else {
      line += " keeps its times";
      line += on;
      line += windows.Where ? ": there is no " : ": no place is known for the ";
      line += event;
      line += windows.Where ? " there that day or on the reference day"
                            : " (Latitude and Longitude in [Sun])";
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// Works by swapping engine.Settings for the length of the draw. The destructor puts the kept copy
// back even when GenerateTime throws, so the moved times never become the user's settings, and
// neither does any change the draw makes to them.
void GenerateTimeOn(Engine& engine, DateTimeValue day) {
  // The draw itself reads the settings: it is handed the moved ones for the while it draws.
  struct Restore {
    Engine& engine;
    ScheduleSettings kept;
    ~Restore() { engine.Settings = std::move(kept); }
  } restore{engine, engine.Settings};
  // The windows are reckoned in full from the unmoved settings before the assignment replaces
  // them.
  engine.Settings = SunWindowsOn(engine, day).Moved;
  GenerateTime(engine);
}

void MoveRange(EventTimes& times, size_t range, std::int64_t minutes) {
  if (minutes == 0) return;
  for (const EventKind kind : RangeKinds[range]) {
    DateTimeValue& moment = times.*FactsOf(kind).Moment;
    moment = AddMinutes(moment, minutes);
  }
  // DrawnFStart belongs to the first range alone and must keep its distance from that range's
  // moments.
  if (range == 0) times.DrawnFStart = AddMinutes(times.DrawnFStart, minutes);
}

}  // namespace norvane
