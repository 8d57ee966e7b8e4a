// The real engine on a fake clock and fake timers, left to run for sixty days after one Run:
// every event must come once a day, in cycle order, within the second of its moment, and open
// the file of its kind.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "FakeEngine.h"
#include "TimeText.h"

namespace norvane {
namespace {

using testing::At;

using testing::T;

std::int64_t Milliseconds(DateTimeValue span) {
  return std::llround(span * static_cast<double>(MillisecondsPerDay));
}

struct SimulationCase {
  const char* Name;
  void (*Adjust)(ScheduleSettings&);
};

void PrintTo(const SimulationCase& c, std::ostream* out) { *out << c.Name; }

const SimulationCase Cases[] = {
    {"Defaults", [](ScheduleSettings&) {}},
    {"SecondRangeOff", [](ScheduleSettings& s) { s.SecondTime = false; }},
    {"EqualEndsWindows",
     [](ScheduleSettings& s) {
       // Eight hours against a band of ten to twelve, and no room in any window.
       s.StartFromDwn = s.StartFromUp = T(6, 0);
       s.FinishFromDwn = s.FinishFromUp = T(9, 0);
       s.SecondStartFromDwn = s.SecondStartFromUp = T(13, 0);
       s.SecondFinishFromDwn = s.SecondFinishFromUp = T(18, 0);
     }},
    {"BandAboveReach",
     [](ScheduleSettings& s) {
       s.NotLess = T(14, 0);
       s.NotMore = T(15, 0);
     }},
    {"BandBelowReach",
     [](ScheduleSettings& s) {
       s.NotLess = T(5, 0);
       s.NotMore = T(6, 0);
     }},
    {"FirstRunAcrossMidnight",
     [](ScheduleSettings& s) {
       s.SecondTime = false;
       s.StartFromDwn = T(22, 0);
       s.StartFromUp = T(23, 30);
       s.FinishFromDwn = T(0, 30);
       s.FinishFromUp = T(2, 0);
     }},
    {"SecondFinishPushedPastMidnight",
     [](ScheduleSettings& s) {
       s.StartFromDwn = T(3, 0);
       s.StartFromUp = T(4, 0);
       s.FinishFromDwn = T(7, 0);
       s.FinishFromUp = T(8, 0);
       s.SecondFinishFromDwn = T(23, 0);
       s.SecondFinishFromUp = T(23, 59);
       s.NotLess = T(15, 30);
       s.NotMore = T(16, 0);
     }},
};

// The engine of one executable on fake ports; Run is pressed at a quarter past a whole second,
// as a hand would.
struct Simulation : testing::FakeEngine {
  explicit Simulation(const Edition& edition = FullEdition("/usr/bin"))
      : FakeEngine(At(2026, 3, 10, 10, 0, 0, 250)) {
    engine.Edition = edition;
    engine.Settings.PathStartFile = "start";
    engine.Settings.PathFinishFile = "finish";
  }

  DateTimeValue MomentOf(int kind) const {
    const EventTimes& t = engine.Times;
    const std::array<DateTimeValue, 4> moments{t.RndGenTimeFStart, t.RndGenTimeFFinish,
                                               t.RndGenTimeSStart, t.RndGenTimeSFinish};
    return moments[static_cast<size_t>(kind - 1)];
  }
};

class ScheduleSimulation : public ::testing::TestWithParam<SimulationCase>, public Simulation {
 protected:
  ScheduleSimulation() { GetParam().Adjust(engine.Settings); }
};

TEST_P(ScheduleSimulation, SixtyDaysOfEventsEachOnceADayInOrderAtTheirMoments) {
  constexpr int days = 60;
  const DateTimeValue end = clock.Now() + days;
  cycle.Run();

  std::array<std::vector<DateTimeValue>, 4> firedAt;
  DateTimeValue previous = 0;
  while (clock.Now() < end) {
    const int kind = engine.Times.NextAction;
    const int last = engine.Times.SecondTime ? SecondFinish : FirstFinish;
    const DateTimeValue moment = MomentOf(kind);
    const std::string when = LogDateTimeText(moment, engine.Formats);
    SCOPED_TRACE("kind " + std::to_string(kind) + " due " + when);

    ASSERT_GE(Milliseconds(moment - previous), 0) << "a moment before the one before it";
    ASSERT_EQ(events.Step(), &eventTimer) << "the cycle halted";
    const std::int64_t late = Milliseconds(clock.Now() - moment);
    ASSERT_GE(late, 0) << "fired early";
    ASSERT_LT(late, 1000) << "fired outside its second";
    ASSERT_EQ(opener.opened.back(), kind % 2 == 1 ? "start" : "finish");
    ASSERT_EQ(engine.Times.NextAction, kind == last ? FirstStart : kind + 1);

    firedAt[static_cast<size_t>(kind - 1)].push_back(clock.Now());
    previous = moment;
  }

  const auto& starts = firedAt[0];
  EXPECT_GE(starts.size(), days - 1u);
  EXPECT_LE(starts.size(), days + 1u);
  for (size_t k = 0; k < firedAt.size(); ++k) {
    const bool inCycle = k < 2 || engine.Settings.SecondTime;
    EXPECT_EQ(firedAt[k].empty(), !inCycle) << "kind " << k + 1;
    for (size_t i = 1; i < firedAt[k].size(); ++i) {
      const DateTimeValue gap = firedAt[k][i] - firedAt[k][i - 1];
      EXPECT_GT(gap, 0.0) << "kind " << k + 1 << " event " << i;
      EXPECT_LT(gap, 2.0) << "kind " << k + 1 << " skipped a day after event " << i;
    }
  }
  EXPECT_EQ(opener.opened.size(),
            firedAt[0].size() + firedAt[1].size() + firedAt[2].size() + firedAt[3].size());
}

INSTANTIATE_TEST_SUITE_P(Settings, ScheduleSimulation, ::testing::ValuesIn(Cases),
                         [](const auto& param) { return std::string(param.param.Name); });

// The pilot walks the moments of its Run again every day and logs in its own forms.
TEST(PilotSimulation, KeepsTheMomentsOfRunAndLogsOnlyTheExecutionLines) {
  for (const bool secondTime : {true, false}) {
    SCOPED_TRACE(secondTime ? "second range on" : "second range off");
    Simulation sim(PilotEdition());
    sim.engine.Settings.SecondTime = secondTime;
    const std::vector<std::string>& log = sim.engine.Log.Lines();

    sim.cycle.Run();
    const size_t drawsAtRun = sim.random.requests.size();
    const std::string now =
        "Date Time is now " + DateTimeToText(sim.clock.Now(), sim.engine.Formats);
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[log.size() - 3], now);
    EXPECT_EQ(log[log.size() - 2].rfind(secondTime ? "Second Start at " : "First Start at ", 0),
              0u);
    EXPECT_EQ(log.back().rfind("Waiting ", 0), 0u);
    EXPECT_EQ(std::count(log.begin(), log.end(), now), 1) << "written once only";
    const auto dated = std::find_if(log.begin(), log.end(), [](const std::string& line) {
      return line.rfind("RndGenTimeFStart= ", 0) == 0;
    });
    ASSERT_NE(dated, log.end());
    EXPECT_EQ(*dated, "RndGenTimeFStart= " + FormatDateTime("yyyy/mm/dd hh:nn:ss",
                                                            sim.engine.Times.RndGenTimeFStart,
                                                            sim.engine.Formats));

    const size_t kinds = secondTime ? 4 : 2;
    std::vector<int> firstDay(kinds, -1);
    for (int tick = 0; tick < 10 * static_cast<int>(kinds); ++tick) {
      const int kind = sim.engine.Times.NextAction;
      const DateTimeValue moment = std::array{
          sim.engine.Times.RndGenTimeFStart, sim.engine.Times.RndGenTimeFFinish,
          sim.engine.Times.RndGenTimeSStart, sim.engine.Times.RndGenTimeSFinish}[kind - 1];
      const size_t lines = log.size();
      ASSERT_EQ(sim.events.Step(), &sim.eventTimer) << "the cycle halted";
      const std::int64_t late = Milliseconds(sim.clock.Now() - moment);
      ASSERT_GE(late, 0);
      ASSERT_LT(late, 1000);
      ASSERT_EQ(log.size(), lines + 1) << "one line a tick";
      EXPECT_EQ(log.back(), kind % 2 == 1 ? "Executing Start File" : "Executing Finish File");
      int& timeOfDay = firstDay[static_cast<size_t>(kind - 1)];
      if (timeOfDay < 0) timeOfDay = ClockNumber(sim.clock.Now());
      EXPECT_EQ(ClockNumber(sim.clock.Now()), timeOfDay) << "the same time every day";
    }
    EXPECT_EQ(sim.random.requests.size(), drawsAtRun) << "nothing drawn after Run";
  }
}

}  // namespace
}  // namespace norvane
