// The event cycle on the days it runs on: days left out, a schedule with no day left, the skip and
// the pause set by hand, and a plan that reaches past the days left out.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "EventKinds.h"
#include "FakeEngine.h"
#include "FakeProgram.h"
#include "HistoryFile.h"
#include "TemporaryFolder.h"
#include "TimeText.h"
#include "UserError.h"

namespace norvane {
namespace {

using testing::At;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using enum EventKind;

// January 2027: the 4th is a Monday, the 9th a Saturday.
DateTimeValue Jan(int day, int hour = 0, int minute = 0) { return At(2027, 1, day, hour, minute); }

// Draws of the default windows giving 01:00, 06:30, 15:30 and 20:45.
const std::deque<std::int64_t> DefaultDraws{30, 0, 30, 0, 30, 0, 15, 0};

// Index 0 is Monday, so the two false entries at the end leave out Saturday and Sunday.
DaysSettings MondayToFriday() {
  DaysSettings days;
  days.Weekdays = {true, true, true, true, true, false, false};
  return days;
}

// The log's date as the tests' locale writes it: "9 01 2027".
FormatSettings SpacedDates() {
  // The slashes in the format mark where the separator goes, so a blank separator gives "9 01
  // 2027": the day without a leading zero, the month with one.
  FormatSettings formats;
  formats.DateSeparator = " ";
  formats.ShortDateFormat = "d/mm/yyyy";
  return formats;
}

class DaysCycleTest : public ::testing::Test, protected testing::FakeEngine {
 protected:
  DaysCycleTest() : FakeEngine(Jan(9, 10, 0)) {
    engine.Settings.PathStartFile = "start";
    engine.Settings.PathFinishFile = "finish";
    engine.Formats = SpacedDates();
    engine.Days = MondayToFriday();
  }

  // Sets the clock first, because Run dates the schedule from it, and queues the draws of one
  // schedule. A walk past that schedule's last event makes the cycle draw again; tests that queue
  // no further draws check days and counts there, not drawn times.
  void RunAt(DateTimeValue now) {
    clock.Set(now);
    random.script.insert(random.script.end(), DefaultDraws.begin(), DefaultDraws.end());
    cycle.Run();
  }
  // Walks the events up to `moment`; gives the files opened, with when.
  std::vector<std::string> WalkUntil(DateTimeValue moment) {
    std::vector<std::string> walked;
    // Deadlines are compared in whole milliseconds, so that a rounding error in the fraction of a
    // day cannot drop an event that falls exactly on `moment`. A cycle that has ended disables the
    // timer, which ends the loop too.
    while (eventTimer.Enabled() &&
           ToMilliseconds(eventTimer.Deadline()) <= ToMilliseconds(moment)) {
      const size_t count = opener.opened.size();
      events.Step();
      if (opener.opened.size() > count) {
        walked.push_back(opener.opened.back() + " " + LogDateTimeText(clock.Now(), engine.Formats));
      }
    }
    // Leaves the clock at `moment`, where the next walk or a pause set by hand starts from. It is
    // not moved back.
    if (moment > clock.Now()) clock.Advance(ToMilliseconds(moment) - ToMilliseconds(clock.Now()));
    return walked;
  }
  bool Said(const std::string& part) const {
    return std::ranges::any_of(engine.Log.Lines(), [&](const std::string& line) {
      return line.find(part) != std::string::npos;
    });
  }
};

// On Saturday the 9th the search passes over the 9th and the 10th, with a log line for each, and
// lands on Monday the 11th, where the scripted draws give all four events.
TEST_F(DaysCycleTest, RunOnADayLeftOutDrawsForTheNextScheduledDayAndSaysWhy) {
  // Saturday 07:00, inside the first run's finish window: that run is not finished either.
  RunAt(Jan(9, 7, 0));
  EXPECT_EQ(engine.Times.NextAction, FirstStart);
  EXPECT_EQ(view.nextAction, "First Start at 11 01 2027 01:00:00");
  EXPECT_TRUE(Said("Skipping 9 01 2027: not a scheduled weekday"));
  EXPECT_TRUE(Said("Skipping 10 01 2027: not a scheduled weekday"));
  EXPECT_THAT(WalkUntil(Jan(12, 0, 0)),
              ElementsAre("start 11 01 2027 01:00:00", "finish 11 01 2027 06:30:00",
                          "start 11 01 2027 15:30:00", "finish 11 01 2027 20:45:00"));
}

TEST_F(DaysCycleTest, FridaysLastEventDrawsForMondayWithTheDateShown) {
  RunAt(Jan(8, 10, 0));
  WalkUntil(Jan(8, 23, 0));
  // Integer division by the milliseconds of a day drops the time of day and leaves the date. The
  // time cannot be named here: Monday is drawn at Friday's second finish, without scripted draws.
  EXPECT_EQ(ToMilliseconds(engine.Times.RndGenTimeFStart).count() / 86'400'000,
            ToMilliseconds(Jan(11)).count() / 86'400'000);
  EXPECT_THAT(view.nextAction, HasSubstr("11 01 2027"));
  EXPECT_TRUE(Said("Skipping 9 01 2027: not a scheduled weekday"));
  EXPECT_THAT(WalkUntil(Jan(11, 12, 0)), ::testing::SizeIs(2));
}

TEST_F(DaysCycleTest, RunWithNoDayLeftSaysWhyAndDrawsNothing) {
  const struct {
    const char* name;
    // Empty braces leave all seven weekdays false, which differs from a default DaysSettings,
    // where every day is scheduled.
    DaysSettings days;
    const char* why;
  } cases[] = {
      {"no weekday", DaysSettings{.Weekdays = {}}, "no day of the week is ticked"},
      {"the last day passed", DaysSettings{.LastDay = Jan(8)},
       "the last day, 8 01 2027, has passed"},
      {"every day left skipped",
       DaysSettings{.FirstDay = Jan(9), .LastDay = Jan(10), .SkipDates = {Jan(9), Jan(10)}},
       "every day from 9 01 2027 on is left out"},
      {"today the last day with its runs passed", DaysSettings{.LastDay = Jan(9)},
       "the last day, 9 01 2027, has passed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine.Days = c.days;
    // At 22:00 the day's runs are over, which the row with today as its last day relies on: today
    // is still allowed, yet nothing of it is left.
    clock.Set(Jan(9, 22, 0));
    try {
      cycle.Run();
      ADD_FAILURE() << "Run drew a schedule";
    } catch (const UserError& error) {
      EXPECT_EQ(error.what(), "Nothing is left to run: " + std::string(c.why));
    }
    EXPECT_FALSE(engine.Times.NextAction);
    EXPECT_FALSE(eventTimer.Enabled());
    EXPECT_FALSE(countdownTimer.Enabled());
  }
}

TEST_F(DaysCycleTest, ARunningScheduleThatReachesItsLastDayEnds) {
  testing::TemporaryFolder folder;
  engine.PlanPath = folder.File("norvane.plan");
  engine.Days.LastDay = Jan(11);
  RunAt(Jan(8, 10, 0));
  // From Friday 10:00 the second start and finish are left, then come four events on Monday the
  // 11th, since the last day itself still runs. Walking on to the 13th would show an event opened
  // too many.
  EXPECT_THAT(WalkUntil(Jan(13)), ::testing::SizeIs(2 + 4));
  EXPECT_FALSE(engine.Times.NextAction);
  EXPECT_EQ(view.nextAction, "Nothing");
  EXPECT_EQ(view.countdown, "0");
  EXPECT_FALSE(eventTimer.Enabled());
  EXPECT_FALSE(countdownTimer.Enabled());
  EXPECT_FALSE(std::filesystem::exists(engine.PlanPath)) << "a plan left for a restart";
  EXPECT_THAT(engine.Log.Lines().back(),
              "Nothing is left to run: the last day, 11 01 2027, has passed");
  EXPECT_TRUE(Said("Skipping 12 01 2027: after the last day"));
}

// A run is treated as a pair, and what counts is whether its start falls in the pause. The 11th's
// first run had started at 01:00, so its 06:30 finish still opens, while the 12th's first run
// loses both events although its finish comes after 03:00.
TEST_F(DaysCycleTest, APauseHoldsBackStartsButNotTheFinishOfARunStarted) {
  engine.Days = {};
  RunAt(Jan(11, 0, 0));
  EXPECT_THAT(WalkUntil(Jan(11, 2, 0)), ElementsAre("start 11 01 2027 01:00:00"));
  cycle.PauseUntil(Jan(12, 3, 0));
  EXPECT_TRUE(Said("Paused until 12 01 2027 03:00:00"));
  // Queued before the walk, because the 12th is drawn when the 11th's last event passes, even
  // though that run is skipped.
  random.script.insert(random.script.end(), DefaultDraws.begin(), DefaultDraws.end());
  // The next day's first start falls in the pause, its finish after it: neither opens.
  EXPECT_THAT(WalkUntil(Jan(12, 23, 0)),
              ElementsAre("finish 11 01 2027 06:30:00", "start 12 01 2027 15:30:00",
                          "finish 12 01 2027 20:45:00"));
  EXPECT_TRUE(
      Said("Skipped Second Start at 11 01 2027 15:30:00 and Second Finish at 11 01 2027 "
           "20:45:00: paused until 12 01 2027 03:00:00"));
  EXPECT_TRUE(
      Said("Skipped First Start at 12 01 2027 01:00:00 and First Finish at 12 01 2027 "
           "06:30:00: paused until 12 01 2027 03:00:00"));
  EXPECT_TRUE(Said("The pause until 12 01 2027 03:00:00 is over"));
  EXPECT_FALSE(engine.Times.PausedUntil);
  EXPECT_THROW(cycle.PauseUntil(Jan(12, 22, 0)), UserError) << "a pause that has passed";
}

TEST_F(DaysCycleTest, GoingOnEndsThePauseAndTheNextStartOpens) {
  engine.Days = {};
  RunAt(Jan(11, 10, 0));
  cycle.PauseUntil(Jan(20, 0, 0));
  cycle.GoOnNow();
  EXPECT_TRUE(Said("The pause is ended by hand"));
  EXPECT_THAT(WalkUntil(Jan(11, 16, 0)), ElementsAre("start 11 01 2027 15:30:00"));
}

TEST_F(DaysCycleTest, TheSkipLeavesOutOneRunAndCanBeTakenBack) {
  engine.Days = {};
  RunAt(Jan(11, 0, 0));
  cycle.SetSkipNextRun(true);
  cycle.SetSkipNextRun(false);
  EXPECT_TRUE(Said("The skip of the next run is taken back"));
  EXPECT_THAT(WalkUntil(Jan(11, 7, 0)),
              ElementsAre("start 11 01 2027 01:00:00", "finish 11 01 2027 06:30:00"));
  cycle.SetSkipNextRun(true);
  EXPECT_TRUE(Said("The next run is to be skipped"));
  EXPECT_THAT(WalkUntil(Jan(11, 23, 0)), ::testing::IsEmpty());
  EXPECT_TRUE(
      Said("Skipped Second Start at 11 01 2027 15:30:00 and Second Finish at 11 01 2027 "
           "20:45:00: skipped by hand"));
  EXPECT_FALSE(engine.Times.SkipNextRun) << "one run only";
  EXPECT_THAT(WalkUntil(Jan(12, 12, 0)), ::testing::SizeIs(2));
}

TEST_F(DaysCycleTest, ASaveThatLeavesOutTheNextRunsDayMovesItOn) {
  RunAt(Jan(11, 10, 0));
  engine.Days.SkipDates = {Jan(11)};
  // Makes the cycle weigh the schedule it already holds against the new days: the second run
  // waiting for 15:30 on the 11th is dropped, and a schedule for the 12th takes its place.
  cycle.DaysChanged();
  EXPECT_TRUE(Said("Skipping 11 01 2027: a date to skip"));
  EXPECT_EQ(engine.Times.NextAction, FirstStart);
  EXPECT_THAT(view.nextAction, HasSubstr("12 01 2027"));
  EXPECT_THAT(WalkUntil(Jan(11, 23, 59)), ::testing::IsEmpty());
  EXPECT_THAT(WalkUntil(Jan(12, 23, 59)), ::testing::SizeIs(4));
}

TEST_F(DaysCycleTest, ThePilotKeepsItsStartMomentOnTheNextScheduledDay) {
  engine.Edition = PilotEdition();
  RunAt(Jan(8, 0, 0));
  // Without its date the moment can be set on Monday the 11th and compared: Friday's four events
  // pass, and the first start returns three days later at the same time instead of a newly drawn
  // one.
  const DateTimeValue drawn = TimeOfDay(engine.Times.RndGenTimeFStart);
  EXPECT_THAT(WalkUntil(Jan(8, 23, 0)), ::testing::SizeIs(4));
  EXPECT_EQ(ToMilliseconds(engine.Times.RndGenTimeFStart), ToMilliseconds(Jan(11) + drawn));
}

// Over a weekend left out with no countdown looking, the event timer looks at the clock once a
// minute, as between any two events, and brings Monday's first start at its second.
TEST_F(DaysCycleTest, AWeekendLeftOutWakesOnceAMinuteUnseen) {
  // At 22:00 Friday's events are over, so the draw is for Monday. For a first start at 01:00 the
  // wait is 51 hours, or 3060 looks, well under the limit of 10,000 that ends the loop if nothing
  // opens.
  RunAt(Jan(8, 22, 0));
  cycle.SetCountdownSeen(false);
  const DateTimeValue monday = engine.Times.RndGenTimeFStart;
  ASSERT_EQ(DatePart(monday), Jan(11));
  int looks = 0;
  while (opener.opened.empty() && looks < 10'000) {
    ASSERT_EQ(events.Step(), &eventTimer);
    ++looks;
  }
  EXPECT_EQ(ToMilliseconds(clock.Now()), ToMilliseconds(monday));
  // Rounded up, because a last wait shorter than a minute takes a look too.
  const auto minutes = std::chrono::ceil<std::chrono::minutes>(ToMilliseconds(monday - Jan(8, 22)));
  EXPECT_EQ(looks, minutes.count());
}

// A kept plan on fake ports: the program killed and started again on it.
class DaysRestartTest : public ::testing::Test {
 protected:
  // Each call builds a separate program on the same plan file, which carries the schedule, the
  // pause and the skip from one to the next. The days are handed in at each start, so a test can
  // change them in between.
  std::unique_ptr<testing::FakeProgram> Start(DateTimeValue now, const DaysSettings& days) {
    auto program =
        std::make_unique<testing::FakeProgram>(now, FullEdition("/usr/bin"), folder.File("plan"));
    program->engine.Days = days;
    program->engine.Formats = SpacedDates();
    program->random.script = DefaultDraws;
    return program;
  }
  static bool Said(const testing::FakeProgram& program, const std::string& part) {
    return std::ranges::any_of(program.engine.Log.Lines(), [&](const std::string& line) {
      return line.find(part) != std::string::npos;
    });
  }

  testing::TemporaryFolder folder;
};

TEST_F(DaysRestartTest, ThePauseAndTheSkipOutliveARestartAndNothingOpensLate) {
  auto program = Start(Jan(11, 0, 0), {});
  program->cycle.Run();
  program->cycle.PauseUntil(Jan(11, 16, 0));
  program->cycle.SetSkipNextRun(true);
  program->RunUntil(Jan(11, 0, 30));
  // Back after the pause: the second start passed in it while no program ran, its finish ahead.
  program = Start(Jan(11, 17, 0), {});
  ASSERT_TRUE(program->cycle.Resume());
  EXPECT_EQ(program->engine.Times.PausedUntil, Jan(11, 16, 0));
  EXPECT_TRUE(program->engine.Times.SkipNextRun);
  program->RunUntil(Jan(11, 23, 0));
  // A missed start whose finish is still ahead normally opens late. Here the 15:30 start lay
  // inside the pause that ended at 16:00, so at 17:00 it must stay closed, and its 20:45 finish
  // with it.
  EXPECT_THAT(program->opener.opened, ::testing::IsEmpty());
  EXPECT_TRUE(Said(*program, "and Second Finish at 11 01 2027 20:45:00: paused until"));
  EXPECT_TRUE(program->engine.Times.SkipNextRun) << "no run came to use the skip up";
}

// What the days, the skip and the pause left out is in the history beside the plan, once each.
TEST_F(DaysRestartTest, TheHistorySaysWhatTheDaysAndTheHandLeftOut) {
  auto program = Start(Jan(8, 10, 0), MondayToFriday());
  program->cycle.Run();
  program->random.script = DefaultDraws;
  program->cycle.SetSkipNextRun(true);
  program->RunUntil(Jan(11, 0, 0));
  program->cycle.PauseUntil(Jan(11, 12, 0));
  program->RunUntil(Jan(11, 23, 0));
  const std::string history = testing::ReadFile(HistoryPathBeside(folder.File("plan")));
  const auto count = [&](const std::string& part) {
    size_t found = 0;
    for (size_t at = history.find(part); at != std::string::npos; at = history.find(part, at + 1)) {
      ++found;
    }
    return found;
  };
  // The commas make the search match a whole field. Friday's second run gives two skipped events,
  // the weekend one entry for its two days, Monday's first run two paused events and its second
  // run two opened ones.
  EXPECT_EQ(count(",skipped by hand,"), 2U) << history;
  EXPECT_EQ(count("left out: not a scheduled weekday"), 1U) << history;
  EXPECT_EQ(count(",paused,"), 2U) << history;
  EXPECT_EQ(count(",opened,"), 2U) << "Monday's second run" << history;
}

TEST_F(DaysRestartTest, APlanReachesAsFarAsTheNextScheduledDay) {
  // Drawn on a Friday evening for Monday, more than two days ahead.
  auto program = Start(Jan(8, 22, 0), MondayToFriday());
  program->cycle.Run();
  program.reset();
  program = Start(Jan(9, 12, 0), MondayToFriday());
  EXPECT_TRUE(program->cycle.Resume());
  EXPECT_EQ(DatePart(program->engine.Times.RndGenTimeSFinish), Jan(11));
  program.reset();
  // The plan file is the same and the days differ. Its events on Monday the 11th lie more than two
  // days after Friday 22:00, a reach that a Monday to Friday week explains and a schedule for
  // every day does not.
  program = Start(Jan(9, 12, 0), {});
  EXPECT_FALSE(program->cycle.Resume()) << "a plan every day could not have left";
  EXPECT_TRUE(Said(*program, "is more than two days after the schedule was drawn"));
}

}  // namespace
}  // namespace norvane
