// Eight weeks of a Monday-to-Friday schedule with an away period and two dates to skip, the
// program killed and started again at random moments: every file opens on a day the schedule runs
// on, at its drawn second unless it passed while no program ran, each start with its finish and
// nothing twice; after the last day the schedule ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "EventKinds.h"
#include "FakeProgram.h"
#include "ScheduledDays.h"
#include "TemporaryFolder.h"
#include "TimeText.h"
#include "ZonedClock.h"

namespace norvane {
namespace {

using namespace std::chrono_literals;
using testing::At;
using testing::MomentOf;
using Ms = std::chrono::milliseconds;

DateTimeValue WholeMs(DateTimeValue value) { return ToDateTimeValue(ToMilliseconds(value)); }

// A Wednesday, five days before the away period begins.
const DateTimeValue RunAt = At(2027, 1, 6, 10, 0, 0, 250);

DaysSettings WeekdaysAway() {
  DaysSettings days;
  days.Weekdays = {true, true, true, true, true, false, false};
  days.FirstDay = At(2027, 1, 11);
  days.LastDay = At(2027, 2, 26);
  days.SkipDates = {At(2027, 1, 20), At(2027, 2, 10)};
  return days;
}

struct Opened {
  EventKind Kind;
  Ms Moment;
  Ms At;
};

class DaysSimulation : public ::testing::TestWithParam<bool> {
 protected:
  std::unique_ptr<testing::FakeProgram> Start(DateTimeValue now) {
    const Edition edition = GetParam() ? PilotEdition() : FullEdition("/usr/bin");
    auto program =
        std::make_unique<testing::FakeProgram>(now, edition, folder.File("norvane.plan"));
    program->engine.Days = days;
    program->random.generator.seed(seed());
    return program;
  }

  // Events come while the event timer runs out at or before `moment`.
  void WalkUntil(testing::FakeProgram& program, DateTimeValue moment) {
    while (program.eventTimer.Enabled() &&
           ToMilliseconds(program.eventTimer.Deadline()) <= ToMilliseconds(moment)) {
      const EventTimes before = program.engine.Times;
      const EventKind kind = before.NextAction.value();
      const size_t count = program.opener.opened.size();
      ASSERT_EQ(program.events.Step(), &program.eventTimer);
      if (program.opener.opened.size() == count + 1) {
        opened.push_back(
            {kind, ToMilliseconds(MomentOf(before, kind)), ToMilliseconds(program.clock.Now())});
      }
    }
    program.RunUntil(moment);
  }

  DaysSettings days = WeekdaysAway();
  testing::TemporaryFolder folder;
  std::mt19937 seed{20270104};
  std::vector<Opened> opened;
  // The spans no program ran, from the kill to the start after it.
  std::vector<std::pair<Ms, Ms>> offs;
};

TEST_P(DaysSimulation, EveryFileOpensOnAScheduledDayOnceWithItsFinish) {
  auto program = Start(RunAt);
  program->cycle.Run();
  std::uniform_int_distribution<std::int64_t> gap(std::int64_t{6} * 3600'000,
                                                  std::int64_t{60} * 3600'000);
  std::uniform_int_distribution<std::int64_t> timeOff(60'000, std::int64_t{10} * 3600'000);
  const DateTimeValue end = RunAt + 8 * 7;
  for (DateTimeValue killAt = RunAt + ToDateTimeValue(Ms(gap(seed))); killAt < end;
       killAt += ToDateTimeValue(Ms(gap(seed)))) {
    WalkUntil(*program, WholeMs(killAt));
    if (HasFatalFailure() || !program->engine.Times.NextAction) break;
    const DateTimeValue backAt = WholeMs(killAt + ToDateTimeValue(Ms(timeOff(seed))));
    offs.emplace_back(ToMilliseconds(WholeMs(killAt)), ToMilliseconds(backAt));
    program = Start(backAt);
    ASSERT_TRUE(program->cycle.Resume());
    killAt = backAt;
  }
  WalkUntil(*program, end);

  std::set<std::pair<EventKind, std::int64_t>> seen;
  std::set<DateTimeValue> runDays;
  std::optional<Opened> start;
  for (const Opened& o : opened) {
    const DateTimeValue moment = ToDateTimeValue(o.Moment);
    SCOPED_TRACE(::testing::PrintToString(o.Kind) + " due " +
                 LogDateTimeText(moment, program->engine.Formats));
    EXPECT_TRUE(seen.insert({o.Kind, o.Moment.count()}).second) << "came twice";
    const bool afterTimeOff = std::ranges::any_of(
        offs, [&](const auto& off) { return o.Moment > off.first && o.At == off.second; });
    EXPECT_TRUE(o.At == o.Moment || afterTimeOff) << "not at its drawn second";
    if (IsStart(o.Kind)) {
      EXPECT_FALSE(start) << "a start before the last one's finish";
      EXPECT_EQ(WhyLeftOut(days, moment), std::nullopt) << "opened on a day left out";
      runDays.insert(DatePart(moment));
      start = o;
    } else {
      ASSERT_TRUE(start) << "a finish without its start";
      EXPECT_EQ(start->Kind, AllKinds[KindIndex(o.Kind) - 1]);
      start.reset();
    }
  }
  EXPECT_FALSE(start) << "the last start without its finish";

  int scheduled = 0;
  for (DateTimeValue day = DatePart(RunAt); day < end; day += 1) {
    if (!WhyLeftOut(days, day)) ++scheduled;
  }
  EXPECT_EQ(scheduled, 5 * 7 - 2);
  // A time off may take a day's every event with it; most days ran.
  EXPECT_GE(static_cast<int>(runDays.size()), scheduled - static_cast<int>(offs.size()));
  EXPECT_FALSE(program->engine.Times.NextAction) << "the schedule goes on past its last day";
  EXPECT_EQ(program->view.nextAction, "Nothing");
  const auto& lines = program->engine.Log.Lines();
  EXPECT_TRUE(std::ranges::any_of(lines, [](const std::string& line) {
    return line.find("Nothing is left to run: the last day, ") != std::string::npos;
  }));
}

// A weekend left out over a daylight-saving change: Monday's moments are Monday's wall-clock
// times, each opened when the wall clock first shows it, and nothing opens on the weekend.
TEST(DaysAcrossDaylightSaving, AWeekendLeftOutKeepsMondaysWallClockMoments) {
  for (const CivilDate friday : {CivilDate{2027, 3, 26}, CivilDate{2027, 10, 29}}) {
    SCOPED_TRACE(DayText(EncodeDate(friday)));
    testing::ZonedClock clock{testing::ZoneRule("CET-1CEST,M3.5.0,M10.5.0/3"),
                              EncodeDate(friday) + EncodeTime({10, 0, 0, 0})};
    testing::FakeRandom random;
    Engine engine{{clock, random}};
    engine.Settings = DefaultSettings("LogFile.log", "unused");
    engine.Days.Weekdays = {true, true, true, true, true, false, false};
    testing::FakeTimer eventTimer{clock};
    testing::FakeTimer countdownTimer{clock};
    testing::FakeEventLoop events{clock, {&eventTimer}};
    testing::FakeFileOpener opener;
    testing::FakeScheduleView view;
    EventCycle cycle{engine, eventTimer, countdownTimer, opener, view};
    eventTimer.SetTickHandler([&] { cycle.EventTimerTick(); });
    cycle.Run();
    const DateTimeValue monday = EncodeDate(friday) + 3;
    std::vector<DateTimeValue> days;
    while (opener.opened.size() < 2 + 4) {
      const DateTimeValue moment = MomentOf(engine.Times, engine.Times.NextAction);
      const size_t count = opener.opened.size();
      ASSERT_EQ(events.Step(), &eventTimer);
      if (opener.opened.size() == count) continue;
      EXPECT_EQ(clock.Instant(), clock.FirstInstantShowing(moment));
      days.push_back(DatePart(moment));
    }
    EXPECT_EQ(days,
              (std::vector<DateTimeValue>{monday - 3, monday - 3, monday, monday, monday, monday}));
  }
}

INSTANTIATE_TEST_SUITE_P(Editions, DaysSimulation, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "Pilot" : "Full"; });

}  // namespace
}  // namespace norvane
