// The real engine on fake ports, killed and started again on its plan file along the way: between
// events a restart changes nothing that opens, and over two weeks of a restart a day every event
// comes once, at its moment or, when it passed while no program ran, at the next start by the
// rule for a machine that slept.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <iostream>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "EventKinds.h"
#include "FakeProgram.h"
#include "TemporaryFolder.h"
#include "TimeText.h"

namespace norvane {
namespace {

using namespace std::chrono_literals;
using testing::At;
using testing::MomentOf;
using enum EventKind;

using Ms = std::chrono::milliseconds;

// Whole milliseconds, as the system's clock gives them.
DateTimeValue WholeMs(DateTimeValue value) { return ToDateTimeValue(ToMilliseconds(value)); }

Edition EditionOf(bool pilot) { return pilot ? PilotEdition() : FullEdition("/usr/bin"); }

// Run at a quarter past a whole second, as a hand would press it.
const DateTimeValue RunAt = At(2026, 3, 10, 10, 0, 0, 250);

struct Opening {
  std::string File;
  std::int64_t At;
  bool operator==(const Opening&) const = default;
};

void PrintTo(const Opening& o, std::ostream* out) {
  *out << o.File << " at " << LogDateTimeText(ToDateTimeValue(Ms(o.At)), FormatSettings{}) << "."
       << o.At % 1000;
}

// What opens in `days` from Run when the program is killed after each event counted in
// `restartAfter` (0 before the first), at a third of the way to the next event, and started again
// at two thirds of it: the draws the next start makes go on where the killed program's left off.
std::vector<Opening> OpeningsWithRestarts(bool pilot, std::set<int> restartAfter, int days) {
  testing::TemporaryFolder folder;
  const std::string planPath = folder.File("norvane.plan");
  auto program = std::make_unique<testing::FakeProgram>(RunAt, EditionOf(pilot), planPath);
  program->cycle.Run();
  std::vector<Opening> openings;
  while (program->clock.Now() < RunAt + days) {
    if (restartAfter.erase(static_cast<int>(openings.size())) > 0) {
      const DateTimeValue now = program->clock.Now();
      const DateTimeValue next = MomentOf(program->engine.Times, program->engine.Times.NextAction);
      const DateTimeValue killAt = WholeMs(now + (next - now) / 3);
      program->RunUntil(killAt);
      const auto draws = program->random.generator;
      program = std::make_unique<testing::FakeProgram>(WholeMs(now + 2 * (next - now) / 3),
                                                       EditionOf(pilot), planPath);
      program->random.generator = draws;
      EXPECT_TRUE(program->cycle.Resume());
    }
    const size_t opened = program->opener.opened.size();
    if (program->events.Step() != &program->eventTimer) {
      ADD_FAILURE() << "the cycle halted";
      break;
    }
    EXPECT_EQ(program->opener.opened.size(), opened + 1) << "a tick that opened nothing";
    if (program->opener.opened.size() > opened) {
      openings.push_back(
          {program->opener.opened.back(), ToMilliseconds(program->clock.Now()).count()});
    }
  }
  EXPECT_TRUE(restartAfter.empty()) << "a restart left out";
  return openings;
}

TEST(RestartBetweenEvents, TheSameFilesOpenAtTheSameMomentsAsWithoutIt) {
  constexpr int days = 3;
  const struct {
    const char* name;
    std::set<int> restartAfter;
  } cases[] = {
      {"before the first event", {0}},
      {"inside the first run", {1}},
      {"between the two runs", {2}},
      {"after the day's last event, the next day's schedule drawn", {4}},
      {"after every event of two days", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const bool pilot : {false, true}) {
    const std::vector<Opening> without = OpeningsWithRestarts(pilot, {}, days);
    ASSERT_GE(without.size(), 4U * (days - 1));
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(pilot ? "pilot, " : "full, ") + c.name);
      EXPECT_EQ(OpeningsWithRestarts(pilot, c.restartAfter, days), without);
    }
  }
}

struct RestartCase {
  const char* Name;
  bool Pilot;
  bool SecondTime;
};

void PrintTo(const RestartCase& c, std::ostream* out) { *out << c.Name; }

const RestartCase Cases[] = {
    {"Full", false, true},
    {"FullSecondRangeOff", false, false},
    {"Pilot", true, true},
    {"PilotSecondRangeOff", true, false},
};

// The span no program ran: events whose moments fall in it come at `back`, by the rule.
struct TimeOff {
  Ms Kill{Ms::min()};
  Ms Back{Ms::min()};
};

class RestartSimulation : public ::testing::TestWithParam<RestartCase> {
 protected:
  std::unique_ptr<testing::FakeProgram> Start(DateTimeValue now) {
    auto program = std::make_unique<testing::FakeProgram>(now, EditionOf(GetParam().Pilot),
                                                          folder.File("norvane.plan"));
    program->engine.Settings.SecondTime = GetParam().SecondTime;
    program->random.generator.seed(restarts());
    return program;
  }

  // Lets one event come and checks it against the rule.
  void Step(testing::FakeProgram& program) {
    const EventTimes before = program.engine.Times;
    const EventKind kind = before.NextAction.value();
    const auto after = [&](EventKind k) { return testing::ExpectedAfter(k, before.SecondTime); };
    const DateTimeValue moment = MomentOf(before, kind);
    SCOPED_TRACE(::testing::PrintToString(kind) + " due " +
                 LogDateTimeText(moment, program.engine.Formats));
    const size_t opened = program.opener.opened.size();
    const size_t lines = program.engine.Log.Lines().size();
    ASSERT_EQ(program.events.Step(), &program.eventTimer) << "the cycle halted";

    const Ms now = ToMilliseconds(program.clock.Now());
    const Ms late = now - ToMilliseconds(moment);
    std::string said;
    for (size_t i = lines; i < program.engine.Log.Lines().size(); ++i) {
      said += program.engine.Log.Lines()[i] + "\n";
    }
    EXPECT_GE(late, 0ms) << "came early";
    const bool atResume = now == off_.Back && ToMilliseconds(moment) > off_.Kill;
    if (late >= 1s) {
      EXPECT_TRUE(atResume) << "late by " << late.count() << " ms with no time off";
    }
    if (GetParam().Pilot) ExpectRunsTimeOfDay(kind, moment);

    if (program.opener.opened.size() == opened + 1) {
      const bool start = kind == FirstStart || kind == SecondStart;
      EXPECT_EQ(program.opener.opened.back(), start ? "start" : "finish");
      EXPECT_TRUE(walked_.insert({kind, ToMilliseconds(moment).count()}).second) << "came twice";
      EXPECT_EQ(said.find(" came late by ") != std::string::npos, late > 5s) << said;
      EXPECT_EQ(program.engine.Times.NextAction, after(kind));
      ++(late > 5s ? lateEvents_ : onTime_);
      return;
    }
    // Nothing opened: only a start whose finish passed too, both while no program ran.
    EXPECT_EQ(program.opener.opened.size(), opened) << "opened more than one file";
    ASSERT_TRUE(kind == FirstStart || kind == SecondStart) << "a finish left out";
    const EventKind finishKind = after(kind);
    const DateTimeValue finish = MomentOf(before, finishKind);
    EXPECT_TRUE(atResume) << "skipped with no time off";
    EXPECT_LE(ToMilliseconds(finish), off_.Back) << "skipped with its finish ahead";
    EXPECT_NE(said.find("Skipped "), std::string::npos) << said;
    EXPECT_TRUE(walked_.insert({kind, ToMilliseconds(moment).count()}).second) << "came twice";
    EXPECT_TRUE(walked_.insert({finishKind, ToMilliseconds(finish).count()}).second);
    if (GetParam().Pilot) ExpectRunsTimeOfDay(finishKind, finish);
    EXPECT_EQ(program.engine.Times.NextAction, after(finishKind));
    ++skippedPairs_;
  }

  // Events come while the event timer runs out at or before `moment`; then time passes up to it.
  void WalkUntil(testing::FakeProgram& program, DateTimeValue moment) {
    while (!::testing::Test::HasFatalFailure() && program.eventTimer.Enabled() &&
           ToMilliseconds(program.eventTimer.Deadline()) <= ToMilliseconds(moment)) {
      Step(program);
    }
    program.RunUntil(moment);
  }

  // The pilot walks the times of day of its Run every day, across restarts too.
  void ExpectRunsTimeOfDay(EventKind kind, DateTimeValue moment) {
    EXPECT_EQ(ToMilliseconds(TimeOfDay(moment)), runTimes_.at(KindIndex(kind)))
        << ::testing::PrintToString(kind) << " not at the time of day Run drew";
  }

  testing::TemporaryFolder folder;
  // Fixed, so that a failure comes again.
  std::mt19937 restarts{20261226};
  std::array<Ms, 4> runTimes_{};
  TimeOff off_;
  std::set<std::pair<EventKind, std::int64_t>> walked_;
  int onTime_ = 0;
  int lateEvents_ = 0;
  int skippedPairs_ = 0;
};

TEST_P(RestartSimulation, TwoWeeksWithARestartEachDayBringEveryEventOnce) {
  constexpr int days = 14;
  auto program = Start(RunAt);
  program->cycle.Run();
  for (const EventKind kind : AllKinds) {
    runTimes_.at(KindIndex(kind)) =
        ToMilliseconds(TimeOfDay(MomentOf(program->engine.Times, kind)));
  }
  std::uniform_int_distribution<std::int64_t> momentOfDay(0, std::int64_t{24} * 3600 * 1000 - 1);
  std::uniform_int_distribution<std::int64_t> timeOff(std::int64_t{60} * 1000,
                                                      std::int64_t{14} * 3600 * 1000);
  for (int day = 0; day < days && !HasFatalFailure(); ++day) {
    const DateTimeValue killAt = std::max(
        program->clock.Now(), DatePart(RunAt) + day + ToDateTimeValue(Ms(momentOfDay(restarts))));
    WalkUntil(*program, killAt);
    const EventTimes left = program->engine.Times;
    const DateTimeValue backAt = killAt + ToDateTimeValue(Ms(timeOff(restarts)));
    program = Start(backAt);
    ASSERT_TRUE(program->cycle.Resume()) << "day " << day;
    const std::optional<EventKind> next = program->engine.Times.NextAction;
    EXPECT_EQ(next, left.NextAction) << "day " << day;
    EXPECT_EQ(ToMilliseconds(MomentOf(program->engine.Times, next)),
              ToMilliseconds(MomentOf(left, next)))
        << "day " << day << ": taken up as it was left";
    off_ = {ToMilliseconds(killAt), ToMilliseconds(backAt)};
    WalkUntil(*program, backAt);
  }
  WalkUntil(*program, RunAt + days);

  const int kinds = GetParam().SecondTime ? 4 : 2;
  std::cout << GetParam().Name << ": " << onTime_ << " events on time, " << lateEvents_
            << " late at a start, " << skippedPairs_ << " pairs skipped\n";
  EXPECT_GE(onTime_ + lateEvents_ + 2 * skippedPairs_, kinds * (days - 3))
      << "the days' events came";
  // With this seed the restarts cross events: the rule is seen at work, not only the quiet case.
  EXPECT_GT(lateEvents_, 0);
  EXPECT_GT(skippedPairs_, 0);
}

INSTANTIATE_TEST_SUITE_P(Editions, RestartSimulation, ::testing::ValuesIn(Cases),
                         [](const auto& param) { return std::string(param.param.Name); });

}  // namespace
}  // namespace norvane
