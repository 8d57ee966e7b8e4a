// What the Plan window is given of the engine's state: the windows as the draws use them, and once
// a schedule is drawn its events in kind order with what became of them, its runs and its days.

#include "PlanContent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventKinds.h"
#include "FakeEngine.h"
#include "TimeText.h"

namespace norvane {
namespace {

using enum EventKind;
using enum EventOutcome;
using testing::At;
using testing::T;

// Days of March 2026.
DateTimeValue Day(int day, int hour = 0, int minute = 0) { return At(2026, 3, day, hour, minute); }

// The fake engine starts at 10:00 on the 10th, the same moment that the tests hand to PlanOf as
// now.
class PlanContentTest : public ::testing::Test, protected testing::FakeEngine {
 protected:
  PlanContentTest() : FakeEngine(Day(10, 10, 0)) {}
  // Moments are compared as log text in the engine's formats, so a failure shows readable dates
  // and times.
  std::string Stamp(DateTimeValue value) const { return LogDateTimeText(value, engine.Formats); }
};

// A window runs from its lower end over the whole minutes to its upper one, whichever of the two
// is the later time; with the second range off its windows are shown as off.
TEST_F(PlanContentTest, BeforeRunItHoldsTheWindowsAndToday) {
  // The two ends lie 150 minutes apart, and that span is laid from the lower end onwards: 3:00
  // plus 2:30 gives the 5:30 expected below, although the upper end is the earlier time. The other
  // three windows come from the settings' defaults.
  engine.Settings.StartFromDwn = T(3, 0);
  engine.Settings.StartFromUp = T(0, 30);
  // The second range's windows keep their times when it is off; only their Off flag changes.
  engine.Settings.SecondTime = false;
  const PlanContent plan = PlanOf(engine, Day(10, 10, 0));

  const struct {
    EventKind kind;
    DateTimeValue from, to;
    bool off;
  } windows[] = {
      {FirstStart, T(3, 0), T(5, 30), false},
      {FirstFinish, T(6, 0), T(7, 30), false},
      {SecondStart, T(15, 0), T(16, 30), true},
      {SecondFinish, T(20, 30), T(21, 0), true},
  };
  // Windows are held in kind order, so the index picks the kind; at() throws should one be absent.
  for (size_t i = 0; i < std::size(windows); ++i) {
    SCOPED_TRACE(::testing::PrintToString(windows[i].kind));
    const ClockWindow& window = plan.Windows.at(i);
    EXPECT_EQ(window.Kind, windows[i].kind);
    EXPECT_EQ(Stamp(window.From), Stamp(windows[i].from));
    EXPECT_EQ(Stamp(window.To), Stamp(windows[i].to));
    EXPECT_EQ(window.Off, windows[i].off);
  }
  EXPECT_TRUE(plan.Events.empty());
  EXPECT_TRUE(plan.Runs.empty());
  // Before a schedule is drawn the only day is today, as a bare date without the 10:00 of now.
  EXPECT_EQ(plan.Days, std::vector<DateTimeValue>{Day(10)});
}

TEST_F(PlanContentTest, ADrawnScheduleGivesItsEventsRunsAndDays) {
  struct Event {
    EventKind kind;
    DateTimeValue moment, drawn;
    EventOutcome outcome;
    bool next;
  };
  // An event's drawn time is its moment less its moved minutes: 1:00 moved by -30 was drawn as
  // 1:30, and 6:30 moved by 14 as 6:16. In the second case the second run still has times on the
  // 3rd, but with SecondTime false neither its events, its run nor that day may appear.
  const struct {
    const char* name;
    EventTimes times;
    std::vector<Event> events;
    std::vector<DateTimeValue> days;
  } cases[] = {
      {"the first run tomorrow, the second today: the days in order",
       {.RndGenTimeFStart = Day(11, 1, 0),
        .RndGenTimeFFinish = Day(11, 6, 30),
        .RndGenTimeSStart = Day(10, 15, 30),
        .RndGenTimeSFinish = Day(10, 20, 45),
        .NextAction = SecondFinish,
        .SecondTime = true,
        .Drawn = {.RunMinutes = {330, 315}, .MovedMinutes = {-30, 14, 0, 9}},
        .Outcomes = {Pending, Pending, Late, Pending}},
       {{FirstStart, Day(11, 1, 0), Day(11, 1, 30), Pending, false},
        {FirstFinish, Day(11, 6, 30), Day(11, 6, 16), Pending, false},
        {SecondStart, Day(10, 15, 30), Day(10, 15, 30), Late, false},
        {SecondFinish, Day(10, 20, 45), Day(10, 20, 36), Pending, true}},
       {Day(10), Day(11)}},
      {"the second range off, the first run across midnight",
       {.RndGenTimeFStart = Day(10, 23, 0),
        .RndGenTimeFFinish = Day(11, 1, 0),
        .RndGenTimeSStart = Day(3, 15, 0),
        .RndGenTimeSFinish = Day(3, 20, 0),
        .NextAction = FirstFinish,
        .SecondTime = false,
        .Drawn = {.RunMinutes = {120, 0}, .MovedMinutes = {5, 0, 0, 0}},
        .Outcomes = {Done, Pending, Pending, Pending}},
       {{FirstStart, Day(10, 23, 0), Day(10, 22, 55), Done, false},
        {FirstFinish, Day(11, 1, 0), Day(11, 1, 0), Pending, true}},
       {Day(10), Day(11)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces all the times at once, so nothing of the case before stays behind.
    engine.Times = c.times;
    const PlanContent plan = PlanOf(engine, Day(10, 10, 0));
    // Stops the test on a wrong count, since the loop below indexes plan.Events by the expected
    // ones.
    ASSERT_EQ(plan.Events.size(), c.events.size());
    for (size_t i = 0; i < c.events.size(); ++i) {
      const Event& expected = c.events[i];
      SCOPED_TRACE(::testing::PrintToString(expected.kind));
      const PlannedEvent& event = plan.Events[i];
      EXPECT_EQ(event.Kind, expected.kind);
      EXPECT_EQ(Stamp(event.Moment), Stamp(expected.moment));
      EXPECT_EQ(Stamp(event.Drawn), Stamp(expected.drawn)) << "before the correction moved it";
      EXPECT_EQ(event.Outcome, expected.outcome);
      EXPECT_EQ(event.Next, expected.next);
    }
    // Events come in pairs, so run r starts at event 2 * r and finishes at event 2 * r + 1: four
    // events make two runs, two make one.
    ASSERT_EQ(plan.Runs.size(), c.events.size() / 2);
    for (size_t r = 0; r < plan.Runs.size(); ++r) {
      EXPECT_EQ(Stamp(plan.Runs[r].Start), Stamp(c.events[2 * r].moment));
      EXPECT_EQ(Stamp(plan.Runs[r].Finish), Stamp(c.events[2 * r + 1].moment));
      // The length equals the time between the moments, across midnight too: 23:00 to 1:00 is 120
      // minutes.
      EXPECT_EQ(plan.Runs[r].Minutes, c.times.Drawn.RunMinutes.at(r));
    }
    // Each date stands once and in date order, even where the first run's date, the 11th, comes
    // after the second's.
    EXPECT_EQ(plan.Days, c.days);
  }
}

// The 10th of March 2026 is a Tuesday.
TEST_F(PlanContentTest, TheComingDaysAreMarkedAndTheScheduledOnesCounted) {
  // The week starts on Monday here: the last two entries leave out the 14th and 15th, a Saturday
  // and a Sunday.
  engine.Days.Weekdays = {true, true, true, true, true, false, false};
  engine.Days.SkipDates = {Day(12)};
  // The last day is itself still scheduled; the 21st is the first one after it.
  engine.Days.LastDay = Day(20);
  // The pause ends during the 11th, so that day is still marked as paused and the 12th is not.
  engine.Times.PausedUntil = Day(11, 18, 0);
  const PlanContent plan = PlanOf(engine, Day(10, 10, 0));
  ASSERT_EQ(plan.Coming.size(), static_cast<size_t>(ComingDaysShown));
  // A paused day has no reason for being left out; the two marks are separate. The 21st is a
  // Saturday as well as past the last day, and the last day is the reason given.
  const struct {
    int day;
    std::optional<LeftOut> why;
    bool paused;
  } expected[] = {
      {10, std::nullopt, true},           {11, std::nullopt, true},
      {12, LeftOut::DateToSkip, false},   {13, std::nullopt, false},
      {14, LeftOut::NotWeekday, false},   {15, LeftOut::NotWeekday, false},
      {16, std::nullopt, false},          {20, std::nullopt, false},
      {21, LeftOut::AfterLastDay, false}, {23, LeftOut::AfterLastDay, false},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.day);
    // Coming starts with today, the 10th, so the 23rd is at index 13 and at least 14 days have to
    // be shown.
    const ComingDay& coming = plan.Coming.at(static_cast<size_t>(e.day - 10));
    EXPECT_EQ(coming.Day, Day(e.day));
    EXPECT_EQ(coming.Why, e.why);
    EXPECT_EQ(coming.PausedUntil.has_value(), e.paused);
  }
  // The 10th, 11th, 13th, 16th to 20th.
  EXPECT_EQ(plan.ScheduledOfCounted, 8);
}

}  // namespace
}  // namespace norvane
