// The real engine on a fake clock and fake timers, left to run for weeks after one Run: every
// event must come in cycle order, within the second of its moment, open the file of its kind, and
// each calendar day from the first event on must have each of its events once.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "EventKinds.h"
#include "FakeEngine.h"
#include "TimeText.h"

namespace norvane {
namespace {

using testing::At;

using testing::T;
using namespace std::chrono_literals;
using enum EventKind;

struct SimulationCase {
  const char* Name;
  void (*Adjust)(ScheduleSettings&);
  // Whether every moment stays on the calendar day of its schedule, so that each day has each
  // event once; a correction that pushes a moment past midnight moves it to the next day.
  bool StaysOnItsDay;
};

void PrintTo(const SimulationCase& c, std::ostream* out) { *out << c.Name; }

const SimulationCase Cases[] = {
    {"Defaults", [](ScheduleSettings&) {}, true},
    {"SecondRangeOff", [](ScheduleSettings& s) { s.SecondTime = false; }, true},
    {"EqualEndsWindows",
     [](ScheduleSettings& s) {
       // Eight hours against a band of ten to twelve, and no room in any window.
       s.StartFromDwn = s.StartFromUp = T(6, 0);
       s.FinishFromDwn = s.FinishFromUp = T(9, 0);
       s.SecondStartFromDwn = s.SecondStartFromUp = T(13, 0);
       s.SecondFinishFromDwn = s.SecondFinishFromUp = T(18, 0);
     },
     true},
    {"BandAboveReach",
     [](ScheduleSettings& s) {
       s.NotLess = T(14, 0);
       s.NotMore = T(15, 0);
     },
     false},
    {"BandBelowReach",
     [](ScheduleSettings& s) {
       s.NotLess = T(5, 0);
       s.NotMore = T(6, 0);
     },
     true},
    // Each day has the finish of the run that began the evening before, and its own start.
    {"FirstRunAcrossMidnight",
     [](ScheduleSettings& s) {
       s.SecondTime = false;
       s.StartFromDwn = T(22, 0);
       s.StartFromUp = T(23, 30);
       s.FinishFromDwn = T(0, 30);
       s.FinishFromUp = T(2, 0);
     },
     true},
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
     },
     false},
};

// The events that came, by calendar day and kind.
class Calendar {
 public:
  void Note(DateTimeValue when, EventKind kind) {
    days_[static_cast<int>(DatePart(when))][KindIndex(kind)].push_back(when);
  }

  // Each day from the first event's day to the day before `end` has each kind of the cycle, the
  // first `kinds` of the four, once; the first day, which began before Run, has none twice.
  void ExpectEachDayHasItsEvents(size_t kinds, DateTimeValue end) const {
    ASSERT_FALSE(days_.empty()) << "no event came";
    const int first = days_.begin()->first;
    const int last = static_cast<int>(DatePart(end)) - 1;
    ASSERT_LT(first, last);
    for (int day = first; day <= last; ++day) {
      const auto found = days_.find(day);
      for (const EventKind kind : AllKinds) {
        const size_t count = found == days_.end() ? 0 : found->second[KindIndex(kind)].size();
        const size_t expected = KindIndex(kind) >= kinds ? 0 : day > first ? 1 : count;
        EXPECT_EQ(count, expected) << ::testing::PrintToString(kind) << " on day " << day - first
                                   << " after the first event's";
        EXPECT_LE(count, 1U) << ::testing::PrintToString(kind) << " on day " << day - first;
      }
    }
  }

  // The times of day each kind came at.
  std::vector<int> TimesOfDay(EventKind kind) const {
    std::vector<int> times;
    for (const auto& [day, kinds] : days_) {
      for (const DateTimeValue when : kinds[KindIndex(kind)]) times.push_back(ClockNumber(when));
    }
    return times;
  }

 private:
  std::map<int, std::array<std::vector<DateTimeValue>, 4>> days_;
};

// The engine of one executable on fake ports; Run is pressed at a quarter past a whole second,
// as a hand would.
struct Simulation : testing::FakeEngine {
  explicit Simulation(const Edition& edition = FullEdition("/usr/bin"),
                      DateTimeValue runAt = At(2026, 3, 10, 10, 0, 0, 250))
      : FakeEngine(runAt) {
    engine.Edition = edition;
    engine.Settings.PathStartFile = "start";
    engine.Settings.PathFinishFile = "finish";
  }

  DateTimeValue MomentOf(EventKind kind) const {
    const EventTimes& t = engine.Times;
    const std::array<DateTimeValue, 4> moments{t.RndGenTimeFStart, t.RndGenTimeFFinish,
                                               t.RndGenTimeSStart, t.RndGenTimeSFinish};
    return moments[KindIndex(kind)];
  }

  // Runs, then lets the events come for `days`, checking each as it comes; `eachEvent` is called
  // after each with the kind and the log lines it wrote.
  template <class EachEvent>
  Calendar RunFor(int days, EachEvent&& eachEvent) {
    const DateTimeValue end = clock.Now() + days;
    cycle.Run();
    Calendar calendar;
    DateTimeValue previous = 0;
    const std::vector<std::string>& log = engine.Log.Lines();
    while (clock.Now() < end) {
      const EventKind kind = engine.Times.NextAction.value();
      const DateTimeValue moment = MomentOf(kind);
      SCOPED_TRACE(::testing::PrintToString(kind) + " due " +
                   LogDateTimeText(moment, engine.Formats));

      EXPECT_GE(ToMilliseconds(moment - previous), 0ms) << "a moment before the one before it";
      const size_t lines = log.size();
      if (events.Step() != &eventTimer) {
        ADD_FAILURE() << "the cycle halted";
        return calendar;
      }
      const std::chrono::milliseconds late = ToMilliseconds(clock.Now() - moment);
      EXPECT_GE(late, 0ms) << "fired early";
      EXPECT_LT(late, 1s) << "fired outside its second";
      const bool start = kind == FirstStart || kind == SecondStart;
      EXPECT_EQ(opener.opened.back(), start ? "start" : "finish");
      EXPECT_EQ(engine.Times.NextAction, testing::ExpectedAfter(kind, engine.Times.SecondTime));
      eachEvent(kind, std::vector<std::string>(log.begin() + static_cast<std::ptrdiff_t>(lines),
                                               log.end()));
      calendar.Note(clock.Now(), kind);
      previous = moment;
      if (::testing::Test::HasFailure()) return calendar;
    }
    return calendar;
  }
};

class ScheduleSimulation : public ::testing::TestWithParam<SimulationCase>, public Simulation {
 protected:
  ScheduleSimulation() { GetParam().Adjust(engine.Settings); }
};

TEST_P(ScheduleSimulation, SixtyDaysOfEventsEachOnceADayInOrderAtTheirMoments) {
  constexpr int days = 60;
  const DateTimeValue end = clock.Now() + days;
  const Calendar calendar = RunFor(days, [](EventKind, const std::vector<std::string>&) {});
  const size_t kinds = engine.Settings.SecondTime ? 4 : 2;
  if (GetParam().StaysOnItsDay) calendar.ExpectEachDayHasItsEvents(kinds, end);
  for (const EventKind kind : AllKinds) {
    const bool inCycle = KindIndex(kind) < kinds;
    const size_t count = calendar.TimesOfDay(kind).size();
    EXPECT_GE(count, inCycle ? days - 1U : 0U) << ::testing::PrintToString(kind);
    EXPECT_LE(count, inCycle ? days + 1U : 0U) << ::testing::PrintToString(kind);
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, ScheduleSimulation, ::testing::ValuesIn(Cases),
                         [](const auto& param) { return std::string(param.param.Name); });

// Run before the first window, inside the first run, between the two runs and after the last.
struct RunTime {
  const char* Name;
  int Hour;
  int Minute;
};

const RunTime RunTimes[] = {
    {"BeforeTheFirstWindow", 0, 10},
    {"BetweenFirstStartAndFinish", 4, 0},
    {"BetweenTheRanges", 10, 0},
    {"AfterTheLastWindow", 22, 0},
};

DateTimeValue RunOn10March(const RunTime& at) {
  return At(2026, 3, 10, at.Hour, at.Minute, 0, 250);
}

class FullRunTimeSimulation : public ::testing::TestWithParam<RunTime> {};

TEST_P(FullRunTimeSimulation, EachDayFromTheFirstEventHasItsEvents) {
  constexpr int days = 20;
  for (const bool secondTime : {true, false}) {
    SCOPED_TRACE(secondTime ? "second range on" : "second range off");
    Simulation sim(FullEdition("/usr/bin"), RunOn10March(GetParam()));
    sim.engine.Settings.SecondTime = secondTime;
    const DateTimeValue end = sim.clock.Now() + days;
    sim.RunFor(days, [](EventKind, const std::vector<std::string>&) {})
        .ExpectEachDayHasItsEvents(secondTime ? 4 : 2, end);
  }
}

INSTANTIATE_TEST_SUITE_P(RunTimes, FullRunTimeSimulation, ::testing::ValuesIn(RunTimes),
                         [](const auto& param) { return std::string(param.param.Name); });

// The pilot walks the moments of its Run again every day and logs in its own forms.
class PilotSimulation : public ::testing::TestWithParam<RunTime> {};

TEST_P(PilotSimulation, EachDayFromTheFirstEventHasTheMomentsOfRun) {
  constexpr int days = 20;
  for (const bool secondTime : {true, false}) {
    SCOPED_TRACE(secondTime ? "second range on" : "second range off");
    Simulation sim(PilotEdition(), RunOn10March(GetParam()));
    sim.engine.Settings.SecondTime = secondTime;
    const DateTimeValue end = sim.clock.Now() + days;
    const auto eachEvent = [](EventKind kind, const std::vector<std::string>& tick) {
      const bool start = kind == FirstStart || kind == SecondStart;
      EXPECT_EQ(tick,
                std::vector<std::string>{start ? "Executing Start File" : "Executing Finish File"})
          << "one bare line a tick";
    };
    const Calendar calendar = sim.RunFor(days, eachEvent);
    const size_t kinds = secondTime ? 4 : 2;
    calendar.ExpectEachDayHasItsEvents(kinds, end);
    for (const EventKind kind : std::span(AllKinds).first(kinds)) {
      const std::vector<int> times = calendar.TimesOfDay(kind);
      ASSERT_FALSE(times.empty()) << ::testing::PrintToString(kind);
      EXPECT_EQ(std::count(times.begin(), times.end(), times.front()),
                static_cast<std::ptrdiff_t>(times.size()))
          << ::testing::PrintToString(kind) << " at the same time every day";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(RunTimes, PilotSimulation, ::testing::ValuesIn(RunTimes),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST(PilotRun, LogsTheNowLineOnceAndDrawsNothingAfterRun) {
  for (const bool secondTime : {true, false}) {
    SCOPED_TRACE(secondTime ? "second range on" : "second range off");
    Simulation sim(PilotEdition());
    sim.engine.Settings.SecondTime = secondTime;
    const std::vector<std::string>& log = sim.engine.Log.Lines();

    sim.cycle.Run();
    const size_t drawsAtRun = sim.random.requests.size();
    const std::string now =
        "Date Time is now " + DateTimeToText(sim.clock.Now(), sim.engine.Formats);
    ASSERT_GE(log.size(), 3U);
    EXPECT_EQ(log[log.size() - 3], now);
    EXPECT_EQ(log[log.size() - 2].rfind(secondTime ? "Second Start at " : "First Start at ", 0),
              0U);
    EXPECT_EQ(log.back().rfind("Waiting ", 0), 0U);
    EXPECT_EQ(std::count(log.begin(), log.end(), now), 1) << "written once only";
    const auto dated = std::find_if(log.begin(), log.end(), [](const std::string& line) {
      return line.rfind("RndGenTimeFStart= ", 0) == 0;
    });
    ASSERT_NE(dated, log.end());
    EXPECT_EQ(*dated, "RndGenTimeFStart= " + FormatDateTime("yyyy/mm/dd hh:nn:ss",
                                                            sim.engine.Times.RndGenTimeFStart,
                                                            sim.engine.Formats));

    for (int tick = 0; tick < 12; ++tick) {
      ASSERT_EQ(sim.events.Step(), &sim.eventTimer) << "the cycle halted";
    }
    EXPECT_EQ(sim.random.requests.size(), drawsAtRun) << "nothing drawn after Run";
  }
}

}  // namespace
}  // namespace norvane
