// A year of a range that moves with the sunset: every moment opened lies inside the window moved
// for its day, also after days left out, the reference day draws as a clock range does, and a
// daylight-saving change moves nothing by itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CycleDays.h"
#include "EventKinds.h"
#include "FakeProgram.h"
#include "FakeRandom.h"
#include "SunRanges.h"
#include "ZonedClock.h"

namespace norvane {
namespace {

using testing::At;
using testing::T;

const DateTimeValue RunAt = At(2027, 1, 3, 5, 0);
// Its sunset moves by about three hours over the year, and the wall clock is UTC.
constexpr Place Madrid{40.4, 0.0};

void UseWindows(Engine& engine) {
  ScheduleSettings& s = engine.Settings;
  s.StartFromDwn = T(6, 0);
  s.StartFromUp = T(7, 0);
  s.FinishFromDwn = T(8, 0);
  s.FinishFromUp = T(9, 0);
  s.SecondTime = true;
  s.SecondStartFromDwn = T(16, 0);
  s.SecondStartFromUp = T(16, 30);
  s.SecondFinishFromDwn = T(19, 0);
  s.SecondFinishFromUp = T(19, 30);
  // A band that never corrects, so that every moment stays in its window.
  s.NotLess = 0;
  s.NotMore = T(23, 59);
  engine.Sun.Where = Madrid;
  engine.Sun.Ranges = {RangeMotion::Clock, RangeMotion::Sunset};
  engine.Sun.ReferenceDay = DatePart(RunAt);
}

struct Opened {
  EventKind Kind;
  DateTimeValue Moment;
};

std::vector<Opened> WalkAYear(testing::FakeEngine& program) {
  std::vector<Opened> opened;
  program.cycle.Run();
  while (program.clock.Now() < RunAt + 365 && program.eventTimer.Enabled()) {
    const EventTimes before = program.engine.Times;
    const size_t count = program.opener.opened.size();
    program.events.Step();
    if (program.opener.opened.size() == count + 1) {
      opened.push_back({*before.NextAction, testing::MomentOf(before, *before.NextAction)});
    }
  }
  return opened;
}

// Each moment inside its window as moved for the day of its run's start, to the second.
void ExpectInMovedWindows(const Engine& engine, const std::vector<Opened>& opened,
                          const DaysSettings& days) {
  DateTimeValue runDay = 0;
  for (const Opened& o : opened) {
    SCOPED_TRACE(::testing::PrintToString(o.Kind) + " at " + DayText(o.Moment) + " " +
                 std::to_string(TimeOfDay(o.Moment) * 24));
    if (IsStart(o.Kind)) runDay = DatePart(o.Moment);
    EXPECT_EQ(days.Weekdays[static_cast<size_t>(WeekdayIndex(runDay))], true);
    const SunWindows windows = SunWindowsOn(engine, runDay);
    const EventKindFacts& facts = FactsOf(o.Kind);
    const double minute = (o.Moment - runDay) * MinutesPerDay;
    EXPECT_GE(minute, windows.Moved.*facts.Dwn * MinutesPerDay - 1e-6);
    EXPECT_LT(minute, windows.Moved.*facts.Up * MinutesPerDay + 1);
  }
}

TEST(SunSimulation, EveryMomentOfAYearLiesInItsDaysMovedWindow) {
  const struct {
    const char* Name;
    std::array<bool, 7> Weekdays;
    bool Pilot;
  } cases[] = {
      {"every day", {true, true, true, true, true, true, true}, false},
      {"weekdays only: a weekend carries the draw on by days",
       {true, true, true, true, true},
       false},
      {"the pilot, every day", {true, true, true, true, true, true, true}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    testing::FakeEngine program(RunAt);
    if (c.Pilot) program.engine.Edition = PilotEdition();
    UseWindows(program.engine);
    program.engine.Days.Weekdays = c.Weekdays;
    const std::vector<Opened> opened = WalkAYear(program);
    const auto runs = static_cast<double>(std::ranges::count(c.Weekdays, true)) / 7 * 365;
    EXPECT_GE(static_cast<double>(opened.size()), 4 * runs - 8);
    ExpectInMovedWindows(program.engine, opened, program.engine.Days);
    // The second range did move: its summer starts are hours after its winter ones.
    const auto latest = std::ranges::max(opened, {}, [](const Opened& o) {
      return o.Kind == EventKind::SecondStart ? TimeOfDay(o.Moment) : 0.0;
    });
    EXPECT_GT(TimeOfDay(latest.Moment), T(18, 30));
    const auto& lines = program.engine.Log.Lines();
    EXPECT_TRUE(std::ranges::any_of(lines, [](const std::string& line) {
      return line.find("Second time range moves with the sunset: +02:") != std::string::npos;
    }));
    if (!c.Pilot) continue;
    // The pilot keeps its moments where they stand in their windows, which move under them.
    std::array<std::optional<std::int64_t>, 4> into{};
    DateTimeValue runDay = 0;
    for (const Opened& o : opened) {
      if (IsStart(o.Kind)) runDay = DatePart(o.Moment);
      const DateTimeValue dwn = SunWindowsOn(program.engine, runDay).Moved.*FactsOf(o.Kind).Dwn;
      const std::int64_t ms = ToMilliseconds(o.Moment - runDay - dwn).count();
      std::optional<std::int64_t>& first = into[KindIndex(o.Kind)];
      if (!first) first = ms;
      EXPECT_EQ(ms, *first) << ::testing::PrintToString(o.Kind) << " on " << DayText(runDay);
    }
  }
}

TEST(SunSimulation, TheReferenceDayDrawsAsTheClockDoes) {
  testing::FakeEngine moving(RunAt);
  testing::FakeEngine clock(RunAt);
  UseWindows(moving.engine);
  UseWindows(clock.engine);
  clock.engine.Sun = {};
  moving.cycle.Run();
  clock.cycle.Run();
  EXPECT_EQ(moving.engine.Times.RndGenTimeFStart, clock.engine.Times.RndGenTimeFStart);
  EXPECT_EQ(moving.engine.Times.RndGenTimeFFinish, clock.engine.Times.RndGenTimeFFinish);
  EXPECT_EQ(moving.engine.Times.RndGenTimeSStart, clock.engine.Times.RndGenTimeSStart);
  EXPECT_EQ(moving.engine.Times.RndGenTimeSFinish, clock.engine.Times.RndGenTimeSFinish);
  const auto& lines = moving.engine.Log.Lines();
  EXPECT_TRUE(std::ranges::any_of(lines, [](const std::string& line) {
    return line.find("Second time range moves with the sunset: +00:00 on ") != std::string::npos;
  }));
}

TEST(SunSimulation, PolarDaysKeepTheReferenceTimesAndSaySo) {
  testing::FakeEngine program(At(2027, 6, 20, 5, 0));
  UseWindows(program.engine);
  program.engine.Sun.Where = Place{69.65, 18.96};
  program.engine.Sun.ReferenceDay = At(2027, 3, 20);
  const SunWindows windows = SunWindowsOn(program.engine, At(2027, 6, 21));
  EXPECT_EQ(windows.Sun.State, SunState::PolarDay);
  EXPECT_FALSE(windows.Moves[1].Minutes.has_value());
  EXPECT_EQ(windows.Moved, program.engine.Settings);
  program.cycle.Run();
  EXPECT_GE(TimeOfDay(program.engine.Times.RndGenTimeSStart), T(16, 0));
  EXPECT_LT(TimeOfDay(program.engine.Times.RndGenTimeSStart), T(16, 31));
  const auto& lines = program.engine.Log.Lines();
  const std::string said = "Second time range keeps its times on " +
                           DayInLog(At(2027, 6, 20), program.engine.Formats) +
                           ": there is no sunset";
  EXPECT_TRUE(std::ranges::any_of(
      lines, [&](const std::string& line) { return line.find(said) != std::string::npos; }));
}

TEST(SunSimulation, ADaylightSavingChangeMovesNothingByItself) {
  // Berlin's clocks go forward on 28 March 2027: the sunset jumps an hour on the wall clock, the
  // move must not.
  testing::ZonedClock clock(testing::ZoneRule("CET-1CEST,M3.5.0,M10.5.0/3"), At(2027, 3, 20));
  testing::FakeRandom random;
  Engine engine(EnginePorts{clock, random});
  engine.Sun.Where = Place{52.5167, 13.3833};
  engine.Sun.Ranges = {RangeMotion::Sunset, RangeMotion::Sunrise};
  engine.Sun.ReferenceDay = At(2027, 3, 27);
  for (const size_t range : {0U, 1U}) {
    SCOPED_TRACE(range);
    const auto before = SunWindowsOn(engine, At(2027, 3, 27)).Moves[range].Minutes;
    const auto after = SunWindowsOn(engine, At(2027, 3, 28)).Moves[range].Minutes;
    ASSERT_TRUE(before && after);
    EXPECT_EQ(*before, 0);
    EXPECT_LE(std::abs(*after - 60), 3) << "the wall clock's hour plus the day's own minutes";
  }
}

}  // namespace
}  // namespace norvane
