/*
 * Drives the event cycle through its days on a fake clock, with scripted draws in place of chance,
 * and checks which files open, when, and what the log and the view say. Run draws the moments,
 * they are dated and the next one is named, and the event timer is armed for it; each event opens
 * its file and moves on, and the last of a schedule draws the following one. The countdown tick
 * also compares the clock with the awaited moment. Draws have to be queued before the Run or the
 * event that uses them, because they are taken in order.
 */
#include "EventCycle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "EventKinds.h"
#include "FakeEngine.h"
#include "PlatformFacts.h"
#include "TemporaryFolder.h"
#include "TimeText.h"
#include "ZonedClock.h"

namespace norvane {
namespace {

using testing::At;
using ::testing::ElementsAre;
using enum EventKind;

// Days of March 2026.
DateTimeValue Day(int day, int hour, int minute, int second = 0, int millisecond = 0) {
  return At(2026, 3, day, hour, minute, second, millisecond);
}
using testing::T;
using namespace std::chrono_literals;

EventTimes Drawn(DateTimeValue firstStart, DateTimeValue firstFinish, DateTimeValue secondStart,
                 DateTimeValue secondFinish, bool secondTime) {
  EventTimes times;
  times.RndGenTimeFStart = firstStart;
  times.RndGenTimeFFinish = firstFinish;
  times.RndGenTimeSStart = secondStart;
  times.RndGenTimeSFinish = secondFinish;
  times.SecondTime = secondTime;
  return times;
}

// Draws of the default windows giving 01:00, 06:30, 15:30 and 20:45: 645 minutes, in the band.
const std::deque<std::int64_t> DefaultDraws{30, 0, 30, 0, 30, 0, 15, 0};

// The clock starts at 10:00 on 10 March, between the two runs of the default draws. A Run from
// there waits for the second start at 15:30, five and a half hours ahead, the figure behind many
// waits below.
class EventCycleTest : public ::testing::Test, protected testing::FakeEngine {
 protected:
  EventCycleTest() : FakeEngine(Day(10, 10, 0)) {
    engine.Settings.PathStartFile = "start.sh";
    engine.Settings.PathFinishFile = "finish.sh";
  }

  // Adds to the end of the script. A moment takes a draw of minutes into its window and one of
  // seconds; the default windows open at 00:30, 06:00, 15:00 and 20:30, so 90 and 0 put the first
  // start at 02:00.
  void Draws(const std::deque<std::int64_t>& draws) {
    random.script.insert(random.script.end(), draws.begin(), draws.end());
  }
  // Gives the moment to the second, so comparing stamps leaves out the small errors of a date kept
  // as a fraction of days.
  std::string Stamp(DateTimeValue value) const { return LogDateTimeText(value, engine.Formats); }
  std::vector<std::string> LastLines(size_t count) const {
    const auto& lines = engine.Log.Lines();
    return {lines.end() - static_cast<std::ptrdiff_t>(count), lines.end()};
  }
  // A Run on the default draws at 10:00 of the 10th, nothing opened yet, as each case of a table
  // starts.
  void RunAfresh() {
    clock.Set(Day(10, 10, 0));
    // The log is kept, unlike the opened files, so callers note its length before the step they
    // look at.
    opener.opened.clear();
    Draws(DefaultDraws);
    cycle.Run();
  }
  // Lets the event loop run until the event timer fires.
  void NextEvent() { ASSERT_EQ(events.Step(), &eventTimer) << "the cycle has halted"; }
  // An empty `kind` throws, which fails a test that expected a next event. The array has to stay
  // in the order of KindIndex, from 0 for the first start to 3 for the second finish.
  DateTimeValue Moment(std::optional<EventKind> kind) const {
    const EventTimes& t = engine.Times;
    const DateTimeValue moments[] = {t.RndGenTimeFStart, t.RndGenTimeFFinish, t.RndGenTimeSStart,
                                     t.RndGenTimeSFinish};
    return moments[KindIndex(kind.value())];
  }
};

// The kind picked is the first in order whose time of day is not before the current second, or the
// first start if there is none. From it on, each moment goes on the first date that puts it after
// the one before, and the kinds ahead of it follow last. At 10:00 the second start stays on the
// 10th and the first start moves to the 11th; a first start at 23:30 pushes 15:30 to the 11th and
// 00:10 to the 12th.
TEST_F(EventCycleTest, GetNextActionDatesTheMomentsAndPicksTheFirstStillToCome) {
  // Stands for the second run's moments while that range is off: they have to come out as they
  // went in, without a date.
  const DateTimeValue stale = 0;
  const struct {
    const char* name;
    DateTimeValue now;
    bool secondTime;
    DateTimeValue moments[4];
    EventKind expected;
    DateTimeValue dated[4];
  } cases[] = {
      {"10:00 with a default day",
       Day(10, 10, 0),
       true,
       {T(1, 0), T(6, 30), T(15, 30), T(20, 45)},
       SecondStart,
       {Day(11, 1, 0), Day(11, 6, 30), Day(10, 15, 30), Day(10, 20, 45)}},
      {"after the last moment",
       Day(10, 22, 0),
       true,
       {T(1, 0), T(6, 30), T(15, 30), T(20, 45)},
       FirstStart,
       {Day(11, 1, 0), Day(11, 6, 30), Day(11, 15, 30), Day(11, 20, 45)}},
      {"before every moment",
       Day(10, 0, 10),
       true,
       {T(1, 0), T(6, 30), T(15, 30), T(20, 45)},
       FirstStart,
       {Day(10, 1, 0), Day(10, 6, 30), Day(10, 15, 30), Day(10, 20, 45)}},
      {"a moment in the current second is today",
       Day(10, 15, 30, 0, 400),
       true,
       {T(1, 0), T(6, 30), T(15, 30), T(20, 45)},
       SecondStart,
       {Day(11, 1, 0), Day(11, 6, 30), Day(10, 15, 30), Day(10, 20, 45)}},
      {"second range off: kinds 3 and 4 are neither picked nor dated",
       Day(10, 10, 0),
       false,
       {T(1, 0), T(6, 30), stale, stale},
       FirstStart,
       {Day(11, 1, 0), Day(11, 6, 30), stale, stale}},
      {"second range off, between the first start and finish",
       Day(10, 3, 0),
       false,
       {T(1, 0), T(6, 30), stale, stale},
       FirstFinish,
       {Day(11, 1, 0), Day(10, 6, 30), stale, stale}},
      {"values below 0 and past 1 keep their time of day",
       Day(10, 10, 0),
       true,
       {T(0, 30) - T(1, 0), T(6, 30), T(15, 30), 1 + T(0, 10)},
       FirstStart,
       {Day(10, 23, 30), Day(11, 6, 30), Day(11, 15, 30), Day(12, 0, 10)}},
      {"a first run across midnight",
       Day(10, 10, 0),
       false,
       {T(23, 0), T(1, 0), stale, stale},
       FirstStart,
       {Day(10, 23, 0), Day(11, 1, 0), stale, stale}},
      {"moments that already carry a date are dated afresh",
       Day(10, 10, 0),
       true,
       {Day(1, 1, 0), Day(1, 6, 30), Day(1, 15, 30), Day(1, 20, 45)},
       SecondStart,
       {Day(11, 1, 0), Day(11, 6, 30), Day(10, 15, 30), Day(10, 20, 45)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clock.Set(c.now);
    engine.Times = Drawn(c.moments[0], c.moments[1], c.moments[2], c.moments[3], c.secondTime);
    EXPECT_EQ(GetNextAction(engine), c.expected);
    for (const EventKind kind : AllKinds) {
      EXPECT_EQ(Stamp(Moment(kind)), Stamp(c.dated[KindIndex(kind)])) << FactsOf(kind).PlanKey;
    }
  }
}

// Each comparison line sets the time now beside a moment's time, both as hours, minutes and
// seconds. All four are logged though the third already settles the choice. The number logged
// counts kinds from 1, so 3 is the second start.
TEST_F(EventCycleTest, GetNextActionLogsTheComparisonThenTheDatedMoments) {
  engine.Times = Drawn(T(1, 0), T(6, 30), T(15, 30), T(20, 45), true);
  GetNextAction(engine);
  EXPECT_THAT(
      engine.Log.Lines(),
      ElementsAre("Compare:", "100000  010000", "100000  063000", "100000  153000",
                  "100000  204500", "NextAction =3", "RndGenTimeFStart= 11/03/2026 01:00:00",
                  "RndGenTimeFFinish= 11/03/2026 06:30:00", "RndGenTimeSStart= 10/03/2026 15:30:00",
                  "RndGenTimeSFinish= 10/03/2026 20:45:00"));
}

TEST_F(EventCycleTest, RunShowsArmsAndLogsTheNextEventThenStartsBothTimers) {
  EXPECT_FALSE(eventTimer.Enabled());
  EXPECT_FALSE(countdownTimer.Enabled());
  EXPECT_EQ(engine.Times.NextAction, std::nullopt);

  Draws(DefaultDraws);
  cycle.Run();
  EXPECT_EQ(engine.Times.NextAction, SecondStart);
  EXPECT_EQ(view.nextAction, "Second Start at 10/03/2026 15:30:00");
  EXPECT_TRUE(eventTimer.Enabled());
  // From 10:00 to 15:30 is 5.5 hours, or 19,800 seconds.
  EXPECT_EQ(eventTimer.Interval(), 19'800'000ms);
  EXPECT_EQ(Stamp(eventTimer.Deadline()), "10/03/2026 15:30:00");
  EXPECT_TRUE(countdownTimer.Enabled());
  EXPECT_EQ(countdownTimer.Interval(), 1000ms);
  EXPECT_THAT(
      LastLines(4),
      ElementsAre("Date Time is now 10/03/2026 10:00:00", "Second Start at 10/03/2026 15:30:00",
                  "Waiting 19800000 miliseconds", "Date Time is now 10/03/2026 10:00:00"));
}

TEST_F(EventCycleTest, EachTickOpensItsFileAndTheLastDrawsTheNextDayWhole) {
  Draws(DefaultDraws);
  cycle.Run();

  NextEvent();
  EXPECT_EQ(ToMilliseconds(clock.Now()), ToMilliseconds(Day(10, 15, 30)));
  EXPECT_THAT(opener.opened, ElementsAre("start.sh"));
  EXPECT_EQ(engine.Times.NextAction, SecondFinish);
  EXPECT_EQ(view.nextAction, "Second Finish at 20:45:00");
  EXPECT_THAT(LastLines(3),
              ElementsAre("15:30:00 Executing Start File", "Second Finish at 20:45:00",
                          "Waiting 18900000 miliseconds"));

  // The next day: 02:00, 07:00, 15:00 and 20:50, 650 minutes.
  Draws({90, 0, 60, 0, 0, 0, 20, 0});
  const size_t before = engine.Log.Lines().size();
  NextEvent();
  EXPECT_THAT(opener.opened, ElementsAre("start.sh", "finish.sh"));
  EXPECT_EQ(engine.Times.NextAction, FirstStart);
  EXPECT_EQ(view.nextAction, "First Start at 02:00:00");
  EXPECT_EQ(Stamp(eventTimer.Deadline()), "11/03/2026 02:00:00");
  const std::vector<std::string> tick(engine.Log.Lines().begin() + static_cast<long>(before),
                                      engine.Log.Lines().end());
  ASSERT_EQ(tick.size(), 28U + 4 + 5 + 5 + 3);
  EXPECT_EQ(tick.front(), "TotalMin=150") << "drawn as Run draws";
  // The last 14 lines are six that close the draw, five that name and date the next event and
  // three of the tick itself. The draw is logged before the line on the finish file, and no
  // comparison stands before NextAction here, since a new schedule begins with its first start.
  EXPECT_THAT(
      std::vector<std::string>(tick.end() - 14, tick.end()),
      ElementsAre("------------------------", "Result Time 02:00:00", "Result Time 07:00:00",
                  "Result Time 15:00:00", "Result Time 20:50:00", "", "NextAction =1",
                  "RndGenTimeFStart= 11/03/2026 02:00:00", "RndGenTimeFFinish= 11/03/2026 07:00:00",
                  "RndGenTimeSStart= 11/03/2026 15:00:00", "RndGenTimeSFinish= 11/03/2026 20:50:00",
                  "20:45:00 Executing Finish File", "First Start at 02:00:00",
                  "Waiting 18900000 miliseconds"));

  for (const auto& [at, file] : {std::pair{Day(11, 2, 0), "start.sh"},
                                 {Day(11, 7, 0), "finish.sh"},
                                 {Day(11, 15, 0), "start.sh"}}) {
    NextEvent();
    EXPECT_EQ(Stamp(clock.Now()), Stamp(at));
    EXPECT_EQ(opener.opened.back(), file);
  }
}

// The new first start belongs to the day after the finished schedule's day, not to its next time
// on the clock. In the first row 10:00 is still ahead at 01:30 on the 10th, yet goes on the 11th.
// In the last row the schedule of the 10th ends at 00:45 on the 11th; 00:35 has passed by then, so
// the 12th takes it.
TEST_F(EventCycleTest, TheNextFirstStartGoesOnTheDayAfterTheFinishedSchedulesDay) {
  const struct {
    const char* name;
    DateTimeValue startDwn, startUp, finishDwn, finishUp;
    DateTimeValue runAt;
    std::deque<std::int64_t> draws;
    DateTimeValue lastEvent;
    DateTimeValue nextStart;
  } cases[] = {
      {"its time of day still to come today",
       T(0, 0),
       T(23, 0),
       T(1, 0),
       T(2, 0),
       Day(10, 0, 10),
       {40, 0, 30, 0, 600, 0, 30, 0},
       Day(10, 1, 30),
       Day(11, 10, 0)},
      {"a first run across midnight",
       T(22, 0),
       T(23, 30),
       T(0, 30),
       T(2, 0),
       Day(10, 10, 0),
       {60, 0, 30, 0, 60, 0, 30, 0},
       Day(11, 1, 0),
       Day(11, 23, 0)},
      {"a moment already past goes on its next occurrence",
       T(0, 30),
       T(1, 0),
       T(0, 40),
       T(0, 50),
       Day(10, 0, 0),
       {25, 0, 5, 0, 5, 0, 5, 0},
       Day(11, 0, 45),
       Day(12, 0, 35)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine.Settings.SecondTime = false;
    engine.Settings.StartFromDwn = c.startDwn;
    engine.Settings.StartFromUp = c.startUp;
    engine.Settings.FinishFromDwn = c.finishDwn;
    engine.Settings.FinishFromUp = c.finishUp;
    clock.Set(c.runAt);
    // Replaces the script instead of adding to it. The first four draws are for Run and the last
    // four for the schedule drawn at the finish, two moments each because the second range is off.
    random.script = c.draws;
    cycle.Run();
    NextEvent();
    NextEvent();
    EXPECT_EQ(Stamp(clock.Now()), Stamp(c.lastEvent));
    EXPECT_EQ(engine.Times.NextAction, FirstStart);
    EXPECT_EQ(Stamp(engine.Times.RndGenTimeFStart), Stamp(c.nextStart));
    EXPECT_EQ(Stamp(eventTimer.Deadline()), Stamp(c.nextStart));
  }
}

TEST_F(EventCycleTest, WithoutTheSecondRangeTheScheduleEndsAtTheFirstFinish) {
  engine.Settings.SecondTime = false;
  Draws({30, 0, 30, 0});
  cycle.Run();
  EXPECT_EQ(engine.Times.NextAction, FirstStart);
  EXPECT_EQ(view.nextAction, "First Start at 11/03/2026 01:00:00");

  NextEvent();
  EXPECT_EQ(engine.Times.NextAction, FirstFinish);
  // A Save now turns the second range on; it counts from the next draw.
  engine.Settings.SecondTime = true;
  Draws(DefaultDraws);
  NextEvent();
  EXPECT_EQ(ToMilliseconds(clock.Now()), ToMilliseconds(Day(11, 6, 30)));
  EXPECT_EQ(engine.Times.NextAction, FirstStart);
  EXPECT_EQ(Stamp(engine.Times.RndGenTimeFStart), "12/03/2026 01:00:00");

  for (const auto& [at, file] : {std::pair{Day(12, 1, 0), "start.sh"},
                                 {Day(12, 6, 30), "finish.sh"},
                                 {Day(12, 15, 30), "start.sh"},
                                 {Day(12, 20, 45), "finish.sh"}}) {
    NextEvent();
    EXPECT_EQ(Stamp(clock.Now()), Stamp(at));
    EXPECT_EQ(opener.opened.back(), file);
  }
  EXPECT_EQ(opener.opened.size(), 6U);
}

TEST_F(EventCycleTest, DueMomentsFireOnTheNextTurnInsteadOfHalting) {
  // The first finish and the second start both at 12:00:05.
  ScheduleSettings& s = engine.Settings;
  s.FinishFromDwn = s.FinishFromUp = s.SecondStartFromDwn = s.SecondStartFromUp = T(12, 0);
  // This day runs for about 11 hours and then for 8 hours 45 minutes, far over the 645 minutes of
  // the default draws, so the limits are opened wide.
  s.NotLess = T(0, 0);
  s.NotMore = T(23, 59);
  // A window of no width takes no draw of minutes. The list reads 30 and 0 for 01:00, 5 seconds
  // for each of the two windows at 12:00, then 15 and 0 for 20:45.
  Draws({30, 0, 5, 5, 15, 0});
  clock.Set(Day(10, 12, 0, 5, 400));
  cycle.Run();
  EXPECT_EQ(engine.Times.NextAction, FirstFinish);
  // Both moments lie 400 milliseconds back but in the current second, so they count as due, and
  // the wait is 0 instead of a negative time.
  EXPECT_EQ(eventTimer.Interval(), 0ms);

  NextEvent();
  NextEvent();
  EXPECT_EQ(ToMilliseconds(clock.Now()), ToMilliseconds(Day(10, 12, 0, 5, 400)))
      << "both fired without the clock moving";
  EXPECT_THAT(opener.opened, ElementsAre("finish.sh", "start.sh"));
  // From 12:00:05.4 to 20:45:00 is 31,494.6 seconds: the timer takes it exactly, and the log
  // rounds it up to a full second.
  EXPECT_EQ(eventTimer.Interval(), 31'494'600ms) << "the exact wait to 20:45:00";
  EXPECT_EQ(LastLines(1).front(), "Waiting 31495000 miliseconds") << "whole seconds reaching it";
  NextEvent();
  EXPECT_EQ(ToMilliseconds(clock.Now()), ToMilliseconds(Day(10, 20, 45)));
}

TEST_F(EventCycleTest, MissedEventsComeOnceByOneRule) {
  // Run at 10:00 gives the second start at 15:30 and the second finish at 20:45. Each case wakes
  // the machine at `wake` (the wall clock went on, the event timer did not) and lets the
  // once-a-second countdown tick look at the clock.
  const struct {
    const char* name;
    bool startOnTime;  // the second start fired at 15:30 before the sleep
    // A finish at the very moment of waking counts as passed: waking at 20:45:00 skips the pair,
    // while waking at 16:00 opens the start 30 minutes late, since its finish is ahead.
    DateTimeValue wake;
    std::vector<std::string> opened;
    EventKind nextAction;
    std::string line;  // the line at level 1 that tells what happened; empty for none
  } cases[] = {
      {"a start whose finish is ahead comes at once",
       false,
       Day(10, 16, 0),
       {"start.sh"},
       SecondFinish,
       "Second Start at 10/03/2026 15:30:00 came late by 0:30:0"},
      {"a missed finish comes at once",
       true,
       Day(10, 21, 0),
       {"start.sh", "finish.sh"},
       FirstStart,
       "Second Finish at 10/03/2026 20:45:00 came late by 0:15:0"},
      {"a start whose finish has passed is skipped with it",
       false,
       Day(10, 21, 30),
       {},
       FirstStart,
       "Skipped Second Start at 10/03/2026 15:30:00 and Second Finish at 10/03/2026 20:45:00: "
       "both had passed"},
      {"a start whose finish is due this very moment is skipped with it",
       false,
       Day(10, 20, 45),
       {},
       FirstStart,
       "Skipped Second Start at 10/03/2026 15:30:00 and Second Finish at 10/03/2026 20:45:00: "
       "both had passed"},
      {"a few seconds late is no news", false, Day(10, 15, 30, 3), {"start.sh"}, SecondFinish, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunAfresh();
    if (c.startOnTime) NextEvent();
    // Needed by the rows in which the last event passes, as the cycle then draws a new day. Rows
    // that do not draw leave these in the script; the next row queues the same eight values, so
    // its times come out alike.
    Draws(DefaultDraws);
    clock.Set(c.wake);
    const size_t before = engine.Log.Lines().size();
    // Fired twice to show that a missed event is dealt with once: the second tick finds the next
    // moment ahead of the clock.
    countdownTimer.Fire();
    countdownTimer.Fire();
    EXPECT_EQ(opener.opened, c.opened);
    EXPECT_EQ(engine.Times.NextAction, c.nextAction);
    const std::vector<std::string> tick(engine.Log.Lines().begin() + static_cast<long>(before),
                                        engine.Log.Lines().end());
    const bool told = std::find(tick.begin(), tick.end(), c.line) != tick.end();
    EXPECT_TRUE(c.line.empty() || told) << ::testing::PrintToString(tick);
    EXPECT_GT(ToMilliseconds(Moment(engine.Times.NextAction)), ToMilliseconds(clock.Now()))
        << "armed ahead, never back";
  }
}

// The cycle keeps what became of each event of the schedule it walks, for the Plan window, and
// forgets it when it walks a new one.
TEST_F(EventCycleTest, EachEventsOutcomeIsKeptUntilTheNextSchedule) {
  using enum EventOutcome;
  using Outcomes = std::array<EventOutcome, 4>;
  clock.Set(Day(10, 0, 0));
  Draws(DefaultDraws);  // 01:00, 06:30, 15:30, 20:45
  cycle.Run();
  EXPECT_EQ(engine.Times.Outcomes, (Outcomes{Pending, Pending, Pending, Pending}));
  // At 07:00 both events of the first run have passed, so they are skipped as a pair and the
  // second run stays pending.
  clock.Set(Day(10, 7, 0));
  countdownTimer.Fire();
  EXPECT_EQ(engine.Times.Outcomes, (Outcomes{Skipped, Skipped, Pending, Pending}));
  NextEvent();
  EXPECT_EQ(engine.Times.Outcomes, (Outcomes{Skipped, Skipped, Done, Pending}));
  // The second finish, 15 minutes late, ends the schedule, and the new one is drawn within the
  // same tick, so the finish's own outcome is no longer there to read.
  clock.Set(Day(10, 21, 0));
  Draws(DefaultDraws);
  countdownTimer.Fire();
  EXPECT_EQ(engine.Times.NextAction, FirstStart);
  EXPECT_EQ(engine.Times.Outcomes, (Outcomes{Pending, Pending, Pending, Pending}))
      << "the next day's schedule";

  clock.Set(Day(11, 0, 0));
  Draws(DefaultDraws);
  cycle.Run();
  // Half an hour past the 01:00 start with its finish still ahead: the start opens and is marked
  // Late, not Done.
  clock.Set(Day(11, 1, 30));
  countdownTimer.Fire();
  EXPECT_EQ(engine.Times.Outcomes, (Outcomes{Late, Pending, Pending, Pending}));
}

TEST_F(EventCycleTest, AClockSetBackWaitsForTheMomentAgain) {
  Draws(DefaultDraws);
  cycle.Run();
  clock.Set(Day(10, 14, 0));
  eventTimer.Fire();  // the timer ran out at 15:30 by its own count, but the clock says 14:00
  EXPECT_TRUE(opener.opened.empty());
  // The tick asks the clock before it opens a file. From 14:00 to 15:30 is 90 minutes, the
  // 5,400,000 milliseconds expected here.
  EXPECT_EQ(eventTimer.Interval(), 5'400'000ms) << "aimed again at what is left";
  NextEvent();
  EXPECT_EQ(ToMilliseconds(clock.Now()), ToMilliseconds(Day(10, 15, 30)));
  EXPECT_THAT(opener.opened, ElementsAre("start.sh"));
}

TEST_F(EventCycleTest, RunAgainCountsFromTheNewRunEvenForTheSameInterval) {
  Draws(DefaultDraws);
  cycle.Run();
  clock.Set(Day(10, 10, 30));
  Draws({30, 0, 30, 0, 60, 0, 15, 0});  // the second start at 16:00, again 5.5 hours ahead
  cycle.Run();
  // Both waits are 19,800,000 milliseconds. A timer that took an equal interval as no change would
  // go on counting from 10:00 and fire at 15:30, so Run has to start the count again.
  EXPECT_EQ(eventTimer.Interval(), 19'800'000ms);
  NextEvent();
  EXPECT_EQ(ToMilliseconds(clock.Now()), ToMilliseconds(Day(10, 16, 0)));
}

// A start at sign-in runs in another folder than a start by double-click: a relative path is
// taken from the program's folder either way. What the shell expands goes to it as written.
TEST_F(EventCycleTest, ARelativePathIsTakenFromTheProgramsFolder) {
  const bool windows = testing::OnWindows;
  const std::string folder = windows ? "C:\\Programs\\Norvane" : "/opt/norvane";
  const std::string in = windows ? "C:\\Programs\\Norvane\\" : "/opt/norvane/";
  engine.ProgramFolder = folder;
  // On Windows a slash becomes a backslash when the folder is put in front. A path that begins
  // with a variable goes through unchanged, and an empty path stays empty instead of turning into
  // the folder.
  std::vector<std::pair<std::string, std::string>> cases = {
      {"start.sh", in + "start.sh"},
      {"tools/start.sh", in + (windows ? "tools\\start.sh" : "tools/start.sh")},
      {"%windir%\\system32\\calc.exe", "%windir%\\system32\\calc.exe"},
      {"", ""},
  };
  if (windows) {
    // Windows paths with a drive or a leading backslash are left alone, even "D:x.exe", which
    // Windows takes relative to the current folder of drive D.
    cases.insert(cases.end(),
                 {{"D:\\x.exe", "D:\\x.exe"}, {"\\x.exe", "\\x.exe"}, {"D:x.exe", "D:x.exe"}});
  } else {
    cases.insert(cases.end(), {{"/usr/bin/x", "/usr/bin/x"}});
  }
  for (const auto& [path, opened] : cases) {
    SCOPED_TRACE(path);
    engine.Settings.PathStartFile = path;
    Draws(DefaultDraws);
    cycle.Run();
    // The first row moves the clock to 15:30. In the rows after it Run starts at that very second,
    // so the second start is due at once and opens again.
    NextEvent();
    EXPECT_EQ(opener.opened.back(), opened);
    EXPECT_EQ(engine.Times.NextAction, SecondFinish);
  }
}

// A file that is not there is said at Run, after Run's own lines, not hours later at its event.
TEST_F(EventCycleTest, RunSaysWhichScheduledFileIsMissing) {
  const std::string startMissing = "The start file \"start.sh\" does not exist";
  const std::string finishMissing = "The finish file \"finish.sh\" does not exist";
  const struct {
    const char* name;
    int level;
    std::set<std::string> missing;
    std::optional<std::string> start, finish;
    // The log's last lines after Run.
    std::vector<std::string> said;
  } cases[] = {
      {"both there", 3, {}, std::nullopt, std::nullopt, {"Date Time is now 10/03/2026 10:00:00"}},
      {"the start file missing",
       3,
       {"start.sh"},
       startMissing,
       std::nullopt,
       {"Date Time is now 10/03/2026 10:00:00", startMissing}},
      {"both missing",
       3,
       {"start.sh", "finish.sh"},
       startMissing,
       finishMissing,
       {"Date Time is now 10/03/2026 10:00:00", startMissing, finishMissing}},
      // A warning: said from level 1 up, and the fields are marked at any level.
      {"both missing at level 1",
       1,
       {"start.sh", "finish.sh"},
       startMissing,
       finishMissing,
       {startMissing, finishMissing}},
      {"both missing with the log off",
       0,
       {"start.sh", "finish.sh"},
       startMissing,
       finishMissing,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine.Settings.DebugLevel = c.level;
    opener.missing = c.missing;
    Draws(DefaultDraws);
    const size_t before = engine.Log.Lines().size();
    cycle.Run();
    EXPECT_EQ(view.startMissing, c.start);
    EXPECT_EQ(view.finishMissing, c.finish);
    const std::vector<std::string> run(
        engine.Log.Lines().begin() + static_cast<std::ptrdiff_t>(before), engine.Log.Lines().end());
    ASSERT_GE(run.size(), c.said.size());
    EXPECT_EQ(
        std::vector<std::string>(run.end() - static_cast<std::ptrdiff_t>(c.said.size()), run.end()),
        c.said);
    // With the log off the expected tail is empty and would match whatever was written, so here
    // all the lines of the Run are checked.
    if (c.level == 0) {
      EXPECT_TRUE(run.empty());
    }
  }
}

TEST_F(EventCycleTest, AFileThatCannotBeOpenedIsLoggedEvenWithTheLogDisabled) {
  engine.Settings.DebugLevel = 0;
  opener.failure = "the file does not exist";
  Draws(DefaultDraws);
  cycle.Run();
  EXPECT_TRUE(engine.Log.Lines().empty());
  NextEvent();
  // At level 0 the failure brings out the lines around it as well: which event it was and what
  // comes next. The line on the wait, seen at the higher level, is not among them.
  EXPECT_THAT(engine.Log.Lines(),
              ElementsAre("15:30:00 Executing Start File",
                          "Cannot open file \"start.sh\": the file does not exist",
                          "Second Finish at 20:45:00"));
  EXPECT_EQ(engine.Times.NextAction, SecondFinish);
  NextEvent();
  // The fake opener notes a file even when it reports a failure, so the two attempts are counted.
  EXPECT_EQ(opener.opened.size(), 2U) << "the cycle goes on";
}

TEST_F(EventCycleTest, TheLogFileIsRewrittenAfterEveryEventOnceStartupHasFinished) {
  testing::TemporaryFolder folder;
  engine.Settings.PathLogFile = folder.File("LogFile.log");
  Draws(DefaultDraws);
  cycle.Run();
  NextEvent();
  EXPECT_FALSE(std::filesystem::exists(engine.Settings.PathLogFile)) << "not before start-up ends";

  // Until permission is given an event leaves no file; the next event is the first to save.
  engine.Log.SetSavePermitted(true);
  Draws(DefaultDraws);  // the next day, drawn after the second finish
  NextEvent();
  const auto saved = [&] { return testing::ReadFile(engine.Settings.PathLogFile); };
  // The save comes after the tick's last line, so the file includes the wait: from 20:45 to 01:00
  // is 4 hours 15 minutes.
  EXPECT_TRUE(
      saved().ends_with("20:45:00 Executing Finish File\r\nFirst Start at 01:00:00\r\n"
                        "Waiting 15300000 miliseconds\r\n"));

  // A failed save stops nothing and is said once, in the log and in the view, for as long as
  // the saves keep failing; the next event tries again.
  const std::string gone = folder.File("gone/LogFile.log");
  engine.Settings.PathLogFile = gone;
  const auto failures = [&] {
    return std::count_if(engine.Log.Lines().begin(), engine.Log.Lines().end(),
                         [](const std::string& line) {
                           return line.starts_with("The log could not be saved after the event: ");
                         });
  };
  NextEvent();
  EXPECT_EQ(opener.opened.size(), 3U);
  EXPECT_EQ(failures(), 1);
  EXPECT_NE(engine.Log.Lines().back().find(gone), std::string::npos) << "names the file";
  ASSERT_TRUE(view.logSaveFailure);
  EXPECT_EQ(*view.logSaveFailure, engine.Log.Lines().back());
  NextEvent();
  EXPECT_EQ(opener.opened.size(), 4U);
  EXPECT_EQ(failures(), 1) << "said once, not at every event";

  engine.Settings.PathLogFile = folder.File("LogFile.log");
  NextEvent();
  EXPECT_FALSE(view.logSaveFailure) << "the marker goes with the first save that works";
  EXPECT_TRUE(
      saved().ends_with("15:30:00 Executing Start File\r\nSecond Finish at 20:45:00\r\n"
                        "Waiting 18900000 miliseconds\r\n"));

  // A save that fails again after one that worked is said again.
  engine.Settings.PathLogFile = gone;
  NextEvent();
  EXPECT_EQ(failures(), 2);
  EXPECT_TRUE(view.logSaveFailure);
}

TEST_F(EventCycleTest, CountdownShowsHoursMinutesAndSecondsWithoutLeadingZeros) {
  Draws(DefaultDraws);
  cycle.Run();
  // This loop turns both timers, where the fixture's own brings the event timer alone. The nearer
  // deadline, that of the one-second countdown, comes first.
  testing::FakeEventLoop loop(clock, {&eventTimer, &countdownTimer});
  ASSERT_EQ(loop.Step(), &countdownTimer);
  EXPECT_EQ(view.countdown, "5:29:59");

  const struct {
    DateTimeValue now;
    const char* text;
  } cases[] = {
      {Day(10, 13, 24, 51), "2:5:9"},
      {Day(10, 15, 29, 59, 600), "0:0:0"},
      {Day(9, 15, 0, 0), "24:30:0"},
  };
  // The time left is cut to whole seconds, so 0.4 seconds show as "0:0:0", and hours run on past a
  // day: from 15:00 on the 9th to 15:30 on the 10th is "24:30:0".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    clock.Set(c.now);
    countdownTimer.Fire();
    EXPECT_EQ(view.countdown, c.text);
  }
}

// No one sees the countdown: it stops, and the event timer looks at the wall clock once a minute
// on its own, so that a sleep or a clock set forward still brings the event.
TEST_F(EventCycleTest, UnseenTheEventTimerLooksAtTheClockEveryMinute) {
  Draws(DefaultDraws);
  cycle.Run();
  cycle.SetCountdownSeen(false);
  EXPECT_FALSE(countdownTimer.Enabled());
  EXPECT_TRUE(eventTimer.Enabled());
  EXPECT_EQ(eventTimer.Interval(), 60s);

  int looks = 0;
  // The limit ends the loop if no file opens. Each look before 15:30 arms the timer again for at
  // most a minute, so the event is reached in steps without being overrun.
  while (opener.opened.empty() && looks < 1000) {
    NextEvent();
    ++looks;
    EXPECT_LE(eventTimer.Interval(), 60s);
  }
  EXPECT_EQ(looks, 330) << "once a minute for the five and a half hours";
  EXPECT_EQ(ToMilliseconds(clock.Now()), ToMilliseconds(Day(10, 15, 30))) << "at its second";
  EXPECT_THAT(opener.opened, ElementsAre("start.sh"));
  EXPECT_EQ(eventTimer.Interval(), 60s) << "and on toward the next event";
  EXPECT_FALSE(countdownTimer.Enabled()) << "an event does not start it";
}

TEST_F(EventCycleTest, UnseenASleepOrAClockSetForwardBringsTheEventWithinAMinute) {
  // Two looks into the wait the wall clock jumps on, as after a sleep or with the clock set
  // forward; the event timer's count does not.
  const struct {
    const char* name;
    DateTimeValue jumpTo;
    std::vector<std::string> opened;
    std::string line;
  } cases[] = {
      {"past the start, its finish ahead",
       Day(10, 16, 0),
       {"start.sh"},
       "Second Start at 10/03/2026 15:30:00 came late by 0:31:0"},
      {"past the start and its finish",
       Day(10, 21, 0),
       {},
       "Skipped Second Start at 10/03/2026 15:30:00 and Second Finish at 10/03/2026 20:45:00: "
       "both had passed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunAfresh();
    cycle.SetCountdownSeen(false);
    // Two looks bring the clock to 10:02. After the jump to 16:00 the timer still has its minute
    // to count, so the start is noticed at 16:01 and logged as 31 minutes late.
    NextEvent();
    NextEvent();
    clock.Set(c.jumpTo);
    Draws(DefaultDraws);
    const size_t before = engine.Log.Lines().size();
    NextEvent();
    EXPECT_LE(ToMilliseconds(clock.Now() - c.jumpTo), 60s);
    EXPECT_EQ(opener.opened, c.opened);
    const std::vector<std::string> tick(engine.Log.Lines().begin() + static_cast<long>(before),
                                        engine.Log.Lines().end());
    EXPECT_THAT(tick, ::testing::Contains(c.line));
    EXPECT_GT(ToMilliseconds(Moment(engine.Times.NextAction)), ToMilliseconds(clock.Now()));
    // The rows share one cycle, so the countdown is turned on again before the next Run.
    cycle.SetCountdownSeen(true);
  }
}

TEST_F(EventCycleTest, SeenAgainTheCountdownShowsTheTimeLeftAtOnceAndTicks) {
  Draws(DefaultDraws);
  cycle.Run();
  cycle.SetCountdownSeen(false);
  // 125 looks of a minute each lead from 10:00 to 12:05, which leaves 3 hours 25 minutes, or
  // 12,300 seconds, to the start at 15:30.
  for (int look = 0; look < 125; ++look) NextEvent();
  ASSERT_EQ(ToMilliseconds(clock.Now()), ToMilliseconds(Day(10, 12, 5)));
  const std::string unseen = view.countdown;

  cycle.SetCountdownSeen(true);
  EXPECT_NE(view.countdown, unseen);
  EXPECT_EQ(view.countdown, "3:25:0");
  EXPECT_TRUE(countdownTimer.Enabled());
  EXPECT_EQ(countdownTimer.Interval(), 1000ms);
  EXPECT_EQ(eventTimer.Interval(), 12'300'000ms) << "aimed at the moment, no longer every minute";
  testing::FakeEventLoop loop(clock, {&eventTimer, &countdownTimer});
  ASSERT_EQ(loop.Step(), &countdownTimer);
  EXPECT_EQ(view.countdown, "3:24:59");
  ASSERT_EQ(loop.Step(), &countdownTimer);
  EXPECT_EQ(view.countdown, "3:24:58");
}

TEST_F(EventCycleTest, BeforeAnyRunSeenAgainStartsNoCountdown) {
  cycle.SetCountdownSeen(false);
  // With no next event there is nothing to count toward, so being seen again must arm neither
  // timer.
  cycle.SetCountdownSeen(true);
  EXPECT_FALSE(countdownTimer.Enabled());
  EXPECT_FALSE(eventTimer.Enabled());
  EXPECT_EQ(view.countdown, "0");

  // Unseen when Run is pressed: the countdown stays off, and the event timer looks every minute.
  cycle.SetCountdownSeen(false);
  Draws(DefaultDraws);
  cycle.Run();
  EXPECT_FALSE(countdownTimer.Enabled());
  EXPECT_EQ(eventTimer.Interval(), 60s);
}

// The wait and the countdown give the real time left, which across the spring change is not the
// difference of the two local times: 29 March 2026 in Central Europe skips 02:00 to 03:00.
TEST(EventCycleAcrossAChange, WaitAndCountdownGiveTheRealTimeLeft) {
  // The rule is in the POSIX form: the clocks go forward on the last Sunday of March, at 02:00 by
  // default, and back on the last Sunday of October at 03:00.
  testing::ZonedClock clock(testing::ZoneRule("CET-1CEST,M3.5.0,M10.5.0/3"),
                            At(2026, 3, 29, 1, 58, 9));
  testing::FakeRandom random;
  Engine engine{{clock, random}};
  engine.Settings = DefaultSettings("LogFile.log", "start.sh");
  engine.Settings.SecondTime = false;
  engine.Settings.StartFromDwn = T(2, 10);
  engine.Settings.StartFromUp = T(2, 11);
  random.script = {0, 49, 0, 0};  // the first start at 02:10:49, in the skipped hour
  testing::FakeTimer eventTimer{clock};
  testing::FakeTimer countdownTimer{clock};
  testing::FakeFileOpener opener;
  testing::FakeScheduleView view;
  EventCycle cycle{engine, eventTimer, countdownTimer, opener, view};
  // The parts are put together by hand here, so the timers reach the cycle through these handlers.
  eventTimer.SetTickHandler([&] { cycle.EventTimerTick(); });
  countdownTimer.SetTickHandler([&] { cycle.CountdownTick(); });

  cycle.Run();
  const auto& lines = engine.Log.Lines();
  // At 01:58:09 the skipped hour is 1 minute 51 seconds away, and 02:10:49 does not exist that
  // day, so the start comes when the clocks jump: after 111 seconds. Subtracting the two local
  // times would give 760.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Waiting 111000 miliseconds"), lines.end());
  countdownTimer.Fire();
  EXPECT_EQ(view.countdown, "0:1:51");
  clock.Advance(1min);
  countdownTimer.Fire();
  EXPECT_EQ(view.countdown, "0:0:51");

  testing::FakeEventLoop events{clock, {&eventTimer}};
  ASSERT_EQ(events.Step(), &eventTimer);
  EXPECT_THAT(opener.opened, ElementsAre("start.sh"));
  // Local time goes from 01:59:59 straight to 03:00:00, so the start carries the time at which the
  // skipped hour ends.
  EXPECT_EQ(LogDateTimeText(clock.Now(), engine.Formats), "29/03/2026 03:00:00");
}

}  // namespace
}  // namespace norvane
