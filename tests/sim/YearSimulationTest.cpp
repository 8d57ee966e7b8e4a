// A year of the real engine on a wall clock in a real time zone with daylight saving, with sleeps
// and clock changes along the way: every event comes once, in cycle order, when the wall clock
// reaches its moment, or within a second of waking when it was missed.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <iostream>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "EventCycle.h"
#include "EventKinds.h"
#include "FakeRandom.h"
#include "FakeScheduleView.h"
#include "FakeTimer.h"
#include "ZonedClock.h"

namespace norvane {
namespace {

using namespace std::chrono_literals;

// In milliseconds, so that half an hour is not cut to none.
constexpr std::chrono::milliseconds Hour = 1h;
constexpr std::chrono::milliseconds Day = 24 * Hour;

// Europe/Berlin and America/New_York as they have been since 2007.
constexpr const char* Berlin = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr const char* NewYork = "EST5EDT,M3.2.0,M11.1.0";

struct YearCase {
  const char* Name;
  const char* Zone;
  bool SecondTime;
};

void PrintTo(const YearCase& c, std::ostream* out) { *out << c.Name; }

const YearCase Cases[] = {
    {"BerlinDefaults", Berlin, true},
    {"BerlinSecondRangeOff", Berlin, false},
    {"NewYorkDefaults", NewYork, true},
    {"NewYorkSecondRangeOff", NewYork, false},
};

// After `at` of monotonic time from Run, the wall clock moves by `shift`: the machine sleeps
// (monotonic time stands still while the wall clock goes on) or the clock is set.
struct Disturbance {
  std::chrono::milliseconds at;
  std::chrono::milliseconds shift;
};

const Disturbance Disturbances[] = {
    {40 * Day + 5 * Hour, 9 * Hour},      // sleeps through an afternoon
    {100 * Day + 17 * Hour, 4 * Hour},    // clock set forward four hours
    {150 * Day + 3 * Hour, -3 * Hour},    // clock set back three hours
    {200 * Day + 13 * Hour, Hour / 2},    // a short sleep
    {250 * Day + 2 * Hour, 30 * Hour},    // sleeps more than a day
    {300 * Day + 11 * Hour + 1s, -Hour},  // set back an hour
};

// An opener that notes when each file was opened and for which event.
struct Opening {
  EventKind kind;
  DateTimeValue moment;
  std::int64_t instant;
};

class NotingOpener final : public FileOpener {
 public:
  NotingOpener(const Engine& engine, const testing::ZonedClock& clock)
      : engine_(engine), clock_(clock) {}
  std::optional<std::string> Open(const std::string& /*path*/) override {
    const EventTimes& t = engine_.Times;
    const std::array moments{t.RndGenTimeFStart, t.RndGenTimeFFinish, t.RndGenTimeSStart,
                             t.RndGenTimeSFinish};
    const EventKind kind = t.NextAction.value();
    openings.push_back({kind, moments.at(KindIndex(kind)), clock_.Instant()});
    return std::nullopt;
  }
  // The simulation's files are all there.
  bool Exists(const std::string& /*path*/) const override { return true; }
  std::vector<Opening> openings;

 private:
  const Engine& engine_;
  const testing::ZonedClock& clock_;
};

class YearSimulation : public ::testing::TestWithParam<YearCase> {
 protected:
  DateTimeValue MomentOf(std::optional<EventKind> kind) const {
    const EventTimes& t = engine.Times;
    return std::array{t.RndGenTimeFStart, t.RndGenTimeFFinish, t.RndGenTimeSStart,
                      t.RndGenTimeSFinish}
        .at(KindIndex(kind.value()));
  }

  testing::ZonedClock clock{testing::ZoneRule(GetParam().Zone),
                            EncodeDate({2026, 1, 1}) + EncodeTime({10, 0, 0, 250})};
  testing::FakeRandom random;
  Engine engine{{clock, random}};
  testing::FakeTimer eventTimer{clock};
  testing::FakeTimer countdownTimer{clock};
  testing::FakeEventLoop events{clock, {&eventTimer}};
  NotingOpener opener{engine, clock};
  testing::FakeScheduleView view;
  EventCycle cycle{engine, eventTimer, countdownTimer, opener, view};
};

TEST_P(YearSimulation, EveryEventOnceInOrderAtItsLocalMoment) {
  engine.Settings = DefaultSettings("LogFile.log", "unused");
  engine.Settings.SecondTime = GetParam().SecondTime;
  eventTimer.SetTickHandler([this] { cycle.EventTimerTick(); });
  countdownTimer.SetTickHandler([this] { cycle.CountdownTick(); });
  cycle.Run();

  // The countdown ticks every second from Run and looks at the wall clock. Rather than playing
  // every tick, the loop plays the one that first sees the next moment reached, when that comes
  // before the event timer (as after a sleep or a clock set forward).
  const std::chrono::milliseconds start = clock.Counter();
  std::vector<std::int64_t> wakes;
  size_t disturbance = 0;
  std::chrono::milliseconds lastTick = start;
  while (clock.Counter() - start < 365 * Day) {
    const testing::FakeTimer* next = events.Next();
    ASSERT_NE(next, nullptr) << "the cycle halted";
    const std::chrono::milliseconds untilWall =
        clock.MillisecondsUntil(MomentOf(engine.Times.NextAction));
    const std::chrono::milliseconds wallDue = clock.Counter() + std::max(0ms, untilWall);
    const std::chrono::milliseconds tick =
        std::max(start + std::chrono::ceil<std::chrono::seconds>(wallDue - start), lastTick + 1s);
    const std::chrono::milliseconds upcoming = std::min(next->Due(), tick);
    if (disturbance < std::size(Disturbances) && start + Disturbances[disturbance].at <= upcoming) {
      const Disturbance& d = Disturbances[disturbance++];
      clock.Advance(start + d.at - clock.Counter());
      clock.MoveWallClock(d.shift);
      wakes.push_back(clock.Instant());
    } else if (tick < next->Due()) {
      clock.Advance(tick - clock.Counter());
      countdownTimer.Fire();
      lastTick = tick;
    } else {
      events.Step();
    }
  }

  const bool secondTime = GetParam().SecondTime;
  const auto after = [secondTime](EventKind kind) {
    return testing::ExpectedAfter(kind, secondTime);
  };
  EventKind expected = EventKind::FirstStart;
  bool firstOpening = true;
  std::set<std::pair<EventKind, std::int64_t>> seen;
  size_t late = 0;
  for (const Opening& o : opener.openings) {
    const std::int64_t due = clock.FirstInstantShowing(o.moment);
    SCOPED_TRACE(::testing::PrintToString(o.kind) + " due at " + std::to_string(due) +
                 " opened at " + std::to_string(o.instant));
    EXPECT_TRUE(seen.insert({o.kind, due}).second) << "fired twice";
    if (!firstOpening && o.kind != expected) {
      // Only a start and its finish together are ever left out.
      EXPECT_TRUE(expected == EventKind::FirstStart || expected == EventKind::SecondStart);
      EXPECT_EQ(o.kind, after(after(expected))) << "out of cycle order";
    }
    firstOpening = false;
    expected = after(o.kind);
    EXPECT_GE(o.instant, due) << "before the wall clock showed its moment";
    if (o.instant - due >= 1000) {
      // Late only when the machine was away: then within a second of coming back.
      const bool afterWake = std::any_of(wakes.begin(), wakes.end(), [&](std::int64_t wake) {
        return wake > due && o.instant >= wake && o.instant - wake <= 1000;
      });
      EXPECT_TRUE(afterWake) << "late by " << o.instant - due << " ms";
    }
    if (o.instant - due > 5000) ++late;
  }
  const auto& lines = engine.Log.Lines();
  const auto count = [&](const std::string& part) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(part) != std::string::npos;
    });
  };
  const auto skippedPairs = static_cast<size_t>(count(": both had passed"));
  const size_t kinds = GetParam().SecondTime ? 4 : 2;
  EXPECT_NEAR(static_cast<double>(opener.openings.size() + 2 * skippedPairs),
              365.0 * static_cast<double>(kinds), 2.0 * static_cast<double>(kinds));
  EXPECT_EQ(static_cast<size_t>(count(" came late by ")), late);
  EXPECT_EQ(static_cast<size_t>(count(" Executing ")), opener.openings.size());
  EXPECT_LE(skippedPairs, std::size(Disturbances));
  std::cout << GetParam().Name << ": " << opener.openings.size() << " events, " << late
            << " late after a wake, " << skippedPairs << " pairs skipped\n";
}

INSTANTIATE_TEST_SUITE_P(Zones, YearSimulation, ::testing::ValuesIn(Cases),
                         [](const auto& param) { return std::string(param.param.Name); });

}  // namespace
}  // namespace norvane
