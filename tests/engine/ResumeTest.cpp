// A program killed while it walks a schedule, and started again later on the same plan file: what
// its next start opens at once, what it says, and that the cycle then goes on as before.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "EventKinds.h"
#include "FakeProgram.h"
#include "TemporaryFolder.h"
#include "TimeText.h"

namespace norvane {
namespace {

using namespace std::chrono_literals;
using testing::MomentOf;
using testing::T;
using Lines = std::vector<std::string>;
using enum EventKind;

// Days of March 2026.
DateTimeValue Day(int day, int hour, int minute) { return testing::At(2026, 3, day, hour, minute); }

// Draws of the default windows giving 01:00, 06:30, 15:30 and 20:45.
const std::deque<std::int64_t> DefaultDraws{30, 0, 30, 0, 30, 0, 15, 0};
const std::array<DateTimeValue, 4> DrawnTimes{T(1, 0), T(6, 30), T(15, 30), T(20, 45)};

// What GenerateTime says at level 1 when it draws them.
const Lines DrawnLines{"Result Time 01:00:00", "Result Time 06:30:00", "Result Time 15:30:00",
                       "Result Time 20:45:00", ""};

Lines Joined(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// To the millisecond, as the cycle aims.
std::string Stamp(DateTimeValue value) {
  const auto ms = ToMilliseconds(value).count();
  return LogDateTimeText(value, FormatSettings{}) + "." + std::to_string(ms % 1000);
}

class ResumeTest : public ::testing::Test {
 protected:
  // A start of the program at `now`, saying what it says at level 1.
  std::unique_ptr<testing::FakeProgram> Start(DateTimeValue now, bool pilot) {
    auto program = std::make_unique<testing::FakeProgram>(
        now, pilot ? PilotEdition() : FullEdition("/usr/bin"), folder.File("norvane.plan"));
    program->engine.Settings.DebugLevel = 1;
    // The full program draws the same day again for each schedule after the one of Run.
    for (int day = 0; day < 3; ++day) {
      program->random.script.insert(program->random.script.end(), DefaultDraws.begin(),
                                    DefaultDraws.end());
    }
    return program;
  }

  testing::TemporaryFolder folder;
};

TEST_F(ResumeTest, WhatPassedWhileNoProgramRanComesOnceByTheRuleForASleep) {
  // Run at 10:00 on the 10th: the second start at 15:30, the second finish at 20:45, then each day
  // the same moments drawn again.
  const std::string resuming = "Resuming the schedule drawn at 10/03/2026 10:00:00";
  const std::string skippedSecondRun =
      "Skipped Second Start at 10/03/2026 15:30:00 and Second Finish at 10/03/2026 20:45:00: both "
      "had passed";
  const struct {
    const char* name;
    bool pilot;
    DateTimeValue killAt, backAt;
    Lines openedBefore;  // by the program that was killed
    Lines openedAtOnce;  // by the next start, at the moment it starts
    Lines log;           // the next start's, at level 1, up to there
    EventKind nextKind;
    DateTimeValue next;
  } cases[] = {
      {"inside the start's window, before the start",
       false,
       Day(10, 15, 10),
       Day(10, 15, 20),
       {},
       {},
       {resuming, "Second Start at 10/03/2026 15:30:00"},
       SecondStart,
       Day(10, 15, 30)},
      {"across the start, its finish ahead",
       false,
       Day(10, 15, 0),
       Day(10, 16, 0),
       {},
       {"start"},
       {resuming, "Second Start at 10/03/2026 15:30:00", "16:00:00 Executing Start File",
        "Second Start at 10/03/2026 15:30:00 came late by 0:30:0", "Second Finish at 20:45:00"},
       SecondFinish,
       Day(10, 20, 45)},
      {"inside a run",
       false,
       Day(10, 16, 0),
       Day(10, 20, 0),
       {"start"},
       {},
       {resuming, "Second Finish at 10/03/2026 20:45:00"},
       SecondFinish,
       Day(10, 20, 45)},
      {"across a whole run",
       false,
       Day(10, 15, 0),
       Day(10, 21, 0),
       {},
       {},
       Joined({{resuming, "Second Start at 10/03/2026 15:30:00"},
               DrawnLines,
               {skippedSecondRun, "First Start at 01:00:00"}}),
       FirstStart,
       Day(11, 1, 0)},
      {"across the end of the day's schedule",
       false,
       Day(10, 20, 0),
       Day(10, 22, 0),
       {"start"},
       {"finish"},
       Joined({{resuming, "Second Finish at 10/03/2026 20:45:00"},
               DrawnLines,
               {"22:00:00 Executing Finish File",
                "Second Finish at 10/03/2026 20:45:00 came late by 1:15:0",
                "First Start at 01:00:00"}}),
       FirstStart,
       Day(11, 1, 0)},
      {"across the end and the next day's first start: the next schedule is dated ahead",
       false,
       Day(10, 20, 0),
       Day(11, 3, 0),
       {"start"},
       {"finish"},
       Joined({{resuming, "Second Finish at 10/03/2026 20:45:00"},
               DrawnLines,
               {"03:00:00 Executing Finish File",
                "Second Finish at 10/03/2026 20:45:00 came late by 6:15:0",
                "First Start at 01:00:00"}}),
       FirstStart,
       Day(12, 1, 0)},
      {"several days, from inside a run",
       false,
       Day(10, 16, 0),
       Day(13, 12, 0),
       {"start"},
       {"finish"},
       Joined({{resuming, "Second Finish at 10/03/2026 20:45:00"},
               DrawnLines,
               {"12:00:00 Executing Finish File",
                "Second Finish at 10/03/2026 20:45:00 came late by 63:15:0",
                "First Start at 01:00:00"}}),
       FirstStart,
       Day(14, 1, 0)},
      {"several days, from before a start",
       false,
       Day(10, 15, 0),
       Day(13, 12, 0),
       {},
       {},
       Joined({{resuming, "Second Start at 10/03/2026 15:30:00"},
               DrawnLines,
               {skippedSecondRun, "First Start at 01:00:00"}}),
       FirstStart,
       Day(14, 1, 0)},
      {"several days, from inside the next day's first run: its finish, then a run skipped",
       false,
       Day(11, 3, 0),
       Day(13, 12, 0),
       {"start", "finish", "start"},
       {"finish"},
       Joined({{"Resuming the schedule drawn at 10/03/2026 20:45:00",
                "First Finish at 11/03/2026 06:30:00", "12:00:00 Executing Finish File",
                "First Finish at 11/03/2026 06:30:00 came late by 53:30:0",
                "Second Start at 15:30:00"},
               DrawnLines,
               {"Skipped Second Start at 11/03/2026 15:30:00 and Second Finish at 11/03/2026 "
                "20:45:00: both had passed",
                "First Start at 01:00:00"}}),
       FirstStart,
       Day(14, 1, 0)},
      {"the pilot, across the start",
       true,
       Day(10, 15, 0),
       Day(10, 16, 0),
       {},
       {"start"},
       {resuming, "Second Start at 10/03/2026 15:30:00", "Executing Start File",
        "Second Start at 10/03/2026 15:30:00 came late by 0:30:0"},
       SecondFinish,
       Day(10, 20, 45)},
      {"the pilot, across a whole run",
       true,
       Day(10, 15, 0),
       Day(10, 21, 0),
       {},
       {},
       {resuming, "Second Start at 10/03/2026 15:30:00", skippedSecondRun},
       FirstStart,
       Day(11, 1, 0)},
      {"the pilot, several days from inside a run",
       true,
       Day(10, 16, 0),
       Day(13, 12, 0),
       {"start"},
       {"finish"},
       {resuming, "Second Finish at 10/03/2026 20:45:00", "Executing Finish File",
        "Second Finish at 10/03/2026 20:45:00 came late by 63:15:0"},
       FirstStart,
       Day(14, 1, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto killed = Start(Day(10, 10, 0), c.pilot);
    killed->cycle.Run();
    killed->RunUntil(c.killAt);
    EXPECT_EQ(killed->opener.opened, c.openedBefore);
    killed.reset();

    auto resumed = Start(c.backAt, c.pilot);
    ASSERT_TRUE(resumed->cycle.Resume());
    resumed->RunUntil(c.backAt);
    EXPECT_EQ(resumed->opener.opened, c.openedAtOnce);
    EXPECT_EQ(resumed->engine.Log.Lines(), c.log);
    EXPECT_EQ(resumed->engine.Times.NextAction, c.nextKind);
    EXPECT_EQ(Stamp(resumed->eventTimer.Deadline()), Stamp(c.next)) << "armed at its moment";
    EXPECT_GT(ToMilliseconds(resumed->eventTimer.Deadline()), ToMilliseconds(c.backAt))
        << "and ahead of the clock";
    EXPECT_TRUE(resumed->countdownTimer.Enabled());

    // Killed again at once: the start after that opens nothing a second time.
    auto again = Start(c.backAt, c.pilot);
    ASSERT_TRUE(again->cycle.Resume());
    again->RunUntil(c.backAt);
    EXPECT_TRUE(again->opener.opened.empty());
    EXPECT_EQ(Stamp(again->eventTimer.Deadline()), Stamp(c.next));

    // The cycle goes on: each event at its moment, with the times of day drawn at Run, each once.
    for (int event = 0; event < 5; ++event) {
      const EventKind kind = again->engine.Times.NextAction.value();
      const DateTimeValue moment = MomentOf(again->engine.Times, kind);
      SCOPED_TRACE(std::string(FactsOf(kind).PlanKey) + " at " + Stamp(moment));
      ASSERT_EQ(again->events.Step(), &again->eventTimer);
      EXPECT_EQ(Stamp(again->clock.Now()), Stamp(moment));
      EXPECT_EQ(Stamp(TimeOfDay(moment)), Stamp(DrawnTimes.at(KindIndex(kind))));
      EXPECT_EQ(again->opener.opened.size(), static_cast<size_t>(event + 1));
      const bool start = kind == FirstStart || kind == SecondStart;
      EXPECT_EQ(again->opener.opened.back(), start ? "start" : "finish");
    }
    if (c.pilot) {
      EXPECT_TRUE(resumed->random.requests.empty()) << "the pilot keeps the moments of Run";
      EXPECT_TRUE(again->random.requests.empty());
    }
  }
}

// A kill between the start of an event's opening and the plan that follows it: the next start
// does not know whether the file opened, and rather than open it a second time it says so and
// goes on with the event after it.
TEST_F(ResumeTest, AProgramKilledWhileOpeningAFileDoesNotOpenItAgain) {
  const std::string resuming = "Resuming the schedule drawn at 10/03/2026 10:00:00";
  const std::string endedInSecondStart =
      "The program ended while opening the file of Second Start at 10/03/2026 15:30:00: it is not "
      "opened again";
  const struct {
    const char* name;
    bool pilot;
    size_t killedInEvent;  // counted from 1: the second start, its finish, the next first start
    DateTimeValue backAt;
    Lines log;  // the next start's, at level 1, up to there
    EventKind nextKind;
    DateTimeValue next;
  } cases[] = {
      {"the second start, back at once",
       false,
       1,
       Day(10, 15, 30),
       {resuming, "Second Start at 10/03/2026 15:30:00", endedInSecondStart,
        "Second Finish at 20:45:00"},
       SecondFinish,
       Day(10, 20, 45)},
      {"the second start, back after its finish's moment", false, 1, Day(10, 21, 0),
       Joined({{resuming, "Second Start at 10/03/2026 15:30:00", endedInSecondStart,
                "Second Finish at 20:45:00"},
               DrawnLines,
               {"21:00:00 Executing Finish File",
                "Second Finish at 10/03/2026 20:45:00 came late by 0:15:0",
                "First Start at 01:00:00"}}),
       FirstStart, Day(11, 1, 0)},
      {"the day's last event, back on the next day after its first start", false, 2, Day(11, 3, 0),
       Joined({{resuming, "Second Finish at 10/03/2026 20:45:00"},
               DrawnLines,
               {"The program ended while opening the file of Second Finish at 10/03/2026 20:45:00: "
                "it is not opened again",
                "First Start at 01:00:00"}}),
       FirstStart, Day(12, 1, 0)},
      {"the next day's first start",
       false,
       3,
       Day(11, 1, 0),
       {"Resuming the schedule drawn at 10/03/2026 20:45:00", "First Start at 11/03/2026 01:00:00",
        "The program ended while opening the file of First Start at 11/03/2026 01:00:00: it is not "
        "opened again",
        "First Finish at 06:30:00"},
       FirstFinish,
       Day(11, 6, 30)},
      {"the pilot's second start",
       true,
       1,
       Day(10, 16, 0),
       {resuming, "Second Start at 10/03/2026 15:30:00", endedInSecondStart},
       SecondFinish,
       Day(10, 20, 45)},
  };
  const std::string plan = folder.File("norvane.plan");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string left;
    auto killed = Start(Day(10, 10, 0), c.pilot);
    killed->opener.whileOpening = [&] {
      if (killed->opener.opened.size() == c.killedInEvent) left = testing::ReadFile(plan);
    };
    killed->cycle.Run();
    while (killed->opener.opened.size() < c.killedInEvent) killed->events.Step();
    killed.reset();
    ASSERT_NE(left.find("\nOpening="), std::string::npos) << "on the disk before the opening\n"
                                                          << left;
    testing::WriteFile(plan, left);

    // Ended by a signal before it came to the event: the plan it keeps still says so.
    auto ended = Start(c.backAt, c.pilot);
    ASSERT_TRUE(ended->cycle.Resume());
    ended->cycle.KeepPlan();
    ended.reset();

    auto resumed = Start(c.backAt, c.pilot);
    ASSERT_TRUE(resumed->cycle.Resume());
    resumed->RunUntil(c.backAt);
    EXPECT_EQ(resumed->engine.Log.Lines(), c.log);
    EXPECT_EQ(resumed->engine.Times.NextAction, c.nextKind);
    EXPECT_EQ(Stamp(resumed->eventTimer.Deadline()), Stamp(c.next));
    EXPECT_EQ(testing::ReadFile(plan).find("\nOpening="), std::string::npos)
        << "and once it has gone on, a plan of the events after it";

    // The cycle goes on from there: each event at its moment, once.
    const size_t before = resumed->opener.opened.size();
    for (int event = 0; event < 3; ++event) {
      const EventKind kind = resumed->engine.Times.NextAction.value();
      const DateTimeValue moment = MomentOf(resumed->engine.Times, kind);
      SCOPED_TRACE(std::string(FactsOf(kind).PlanKey) + " at " + Stamp(moment));
      ASSERT_EQ(resumed->events.Step(), &resumed->eventTimer);
      EXPECT_EQ(Stamp(resumed->clock.Now()), Stamp(moment));
      EXPECT_EQ(resumed->opener.opened.size(), before + static_cast<size_t>(event) + 1);
      EXPECT_EQ(resumed->opener.opened.back(), IsStart(kind) ? "start" : "finish");
    }
  }
}

// Started again with no one to see the countdown, as a start with the session that goes straight
// to the notification area: the event timer looks at the clock every minute on its own.
TEST_F(ResumeTest, UnseenTheResumedCycleLooksAtTheClockOnItsOwn) {
  Start(Day(10, 10, 0), false)->cycle.Run();
  auto resumed = Start(Day(10, 12, 0), false);
  resumed->cycle.SetCountdownSeen(false);
  ASSERT_TRUE(resumed->cycle.Resume());
  EXPECT_FALSE(resumed->countdownTimer.Enabled());
  EXPECT_EQ(resumed->eventTimer.Interval(), 60s);

  resumed->cycle.SetCountdownSeen(true);
  EXPECT_TRUE(resumed->countdownTimer.Enabled());
  EXPECT_EQ(resumed->view.countdown, "3:30:0");
  EXPECT_EQ(resumed->eventTimer.Interval(), 3h + 30min);
}

TEST_F(ResumeTest, WithNoPlanToTakeUpTheCycleStaysIdle) {
  for (const bool planLeft : {false, true}) {
    SCOPED_TRACE(planLeft ? "a plan that cannot be taken up" : "no plan");
    if (planLeft) testing::WriteFile(folder.File("norvane.plan"), "Norvane plan 0\n");
    auto program = Start(Day(10, 10, 0), false);
    EXPECT_FALSE(program->cycle.Resume());
    EXPECT_EQ(program->engine.Times.NextAction, std::nullopt);
    EXPECT_FALSE(program->eventTimer.Enabled());
    EXPECT_FALSE(program->countdownTimer.Enabled());
    EXPECT_EQ(program->view.nextAction, "Nothing");
    EXPECT_EQ(program->engine.Log.Lines().size(), planLeft ? 1U : 0U) << "only the set-aside line";
  }
}

}  // namespace
}  // namespace norvane
