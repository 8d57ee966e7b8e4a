/*
 * Checks the text form of a plan in both directions without touching a disk. PlanText turns an
 * EventTimes into text, and ParsePlan turns text, an edition and the current moment into either
 * the EventTimes or a PlanRefusal with its reason. Hand-made schedules must survive the round
 * trip, and one of them is compared letter by letter with the form on the disk. The other tests
 * take a good plan, change one thing in its text or its dates, and expect a refusal with an exact
 * reason or, just inside the limits, acceptance.
 */
#include "PlanText.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "FakeClock.h"
#include "TimesFields.h"

namespace norvane {
namespace {

using enum EventOutcome;
using enum EventKind;
using testing::FieldsOf;
using testing::T;

// Days of March 2026.
DateTimeValue Day(int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0) {
  // A DateTimeValue counts in days, with the time of day as the fraction: one day more is plus 1,
  // and T gives a fraction alone. So 1 + T(0, 10) below is ten past midnight on the following day.
  return testing::At(2026, 3, day, hour, minute, second, millisecond);
}

// The entries are also used by their place in the array: the first is the base of Good and of the
// edited plans, the third is the one written out in full, and the fourth supplies a last line that
// can be cut. A new schedule therefore belongs at the end.
struct Schedule {
  const char* Name;
  const char* Edition;
  // The moments have to agree with NextAction and Outcomes, or ParsePlan refuses them. In the
  // first schedule SecondFinish comes next, the second start is Done, and the first range is
  // already dated for the 11th.
  EventTimes Times;
};

// Every field given a value of its own, so that two fields swapped or one left out shows.
const Schedule Schedules[] = {
    {"second range on, left alone",
     "norvane",
     {.RndGenTimeFStart = Day(11, 1, 0),
      .RndGenTimeFFinish = Day(11, 6, 30),
      .RndGenTimeSStart = Day(10, 15, 30),
      .RndGenTimeSFinish = Day(10, 20, 45),
      .NextAction = SecondFinish,
      .SecondTime = true,
      .ScheduleDay = Day(10),
      .DrawnAt = Day(10, 10, 0, 0, 250),
      .DrawnFStart = T(1, 0),
      .Drawn = {.RunMinutes = {330, 315},
                .TotalMinutes = 645,
                .Balanced = true,
                .Uncorrected = {T(1, 0), T(6, 30), T(15, 30), T(20, 45)},
                .MovedMinutes = {0, 0, 0, 0},
                .DrawnTotalMinutes = 645,
                .NotLessMinutes = 600,
                .NotMoreMinutes = 720,
                .Correction = 0},
      .Outcomes = {Pending, Pending, Done, Pending}}},
    {"second range off, its moments left from an earlier draw",
     "norvane-lite",
     {.RndGenTimeFStart = Day(11, 1, 12, 7),
      .RndGenTimeFFinish = Day(11, 7, 2, 59),
      .RndGenTimeSStart = Day(3, 15, 1, 1),
      .RndGenTimeSFinish = Day(3, 20, 59),
      .NextAction = FirstFinish,
      .SecondTime = false,
      .ScheduleDay = Day(11),
      .DrawnAt = Day(10, 22, 14, 3, 999),
      .DrawnFStart = T(1, 12, 7),
      .Drawn = {.RunMinutes = {350, 0}, .TotalMinutes = 350},
      .Outcomes = {Late, Pending, Pending, Pending}}},
    {"a lengthening carried the first start below midnight",
     "norvane",
     {.RndGenTimeFStart = Day(9, 23, 40),
      .RndGenTimeFFinish = Day(10, 6, 15),
      .RndGenTimeSStart = Day(10, 14, 57),
      .RndGenTimeSFinish = Day(10, 20, 40),
      .NextAction = SecondStart,
      .SecondTime = true,
      .ScheduleDay = Day(10),
      .DrawnAt = Day(9, 21, 0, 0, 1),
      .DrawnFStart = T(0, 10) - T(0, 30),
      .Drawn = {.RunMinutes = {395, 343},
                .TotalMinutes = 738,
                .Balanced = true,
                .Uncorrected = {T(0, 10), T(6, 1), T(15, 2), T(20, 31)},
                .MovedMinutes = {-30, 14, -5, 9},
                .DrawnTotalMinutes = 690,
                .NotLessMinutes = 720,
                .NotMoreMinutes = 780,
                .Correction = 1},
      .Outcomes = {Skipped, Skipped, Pending, Pending}}},
    {"a lengthening carried the second finish past midnight",
     "norvane",
     {.RndGenTimeFStart = Day(10, 3, 30),
      .RndGenTimeFFinish = Day(10, 8, 5),
      .RndGenTimeSStart = Day(10, 12, 57),
      .RndGenTimeSFinish = Day(11, 0, 12),
      .NextAction = SecondFinish,
      .SecondTime = true,
      .ScheduleDay = Day(10),
      .DrawnAt = Day(10, 3, 0),
      .DrawnFStart = T(3, 30),
      .Drawn = {.RunMinutes = {275, 675},
                .TotalMinutes = 950,
                .Balanced = true,
                .Uncorrected = {T(3, 40), T(8, 0), T(13, 0), T(23, 50)},
                .MovedMinutes = {-10, 5, -3, 22},
                .DrawnTotalMinutes = 910,
                .NotLessMinutes = 940,
                .NotMoreMinutes = 960,
                .Correction = 1},
      .Outcomes = {Done, Late, Done, Pending}}},
    {"a shortening carried the first start past midnight",
     "norvane",
     {.RndGenTimeFStart = Day(11, 0, 10),
      .RndGenTimeFFinish = Day(11, 5, 0),
      .RndGenTimeSStart = Day(11, 15, 0),
      .RndGenTimeSFinish = Day(11, 19, 0),
      .NextAction = FirstStart,
      .SecondTime = true,
      .ScheduleDay = Day(10),
      .DrawnAt = Day(10, 19, 0),
      .DrawnFStart = 1 + T(0, 10),
      .Drawn = {.RunMinutes = {290, 240},
                .TotalMinutes = 530,
                .Balanced = true,
                .Uncorrected = {T(23, 55), T(5, 10), T(14, 58), T(19, 5)},
                .MovedMinutes = {15, -10, 2, -5},
                .DrawnTotalMinutes = 560,
                .NotLessMinutes = 480,
                .NotMoreMinutes = 540,
                .Correction = -1},
      .Outcomes = {Pending, Pending, Pending, Pending}}},
    {"the pilot's kept first start, dated for the next day",
     "norvane-pilot",
     {.RndGenTimeFStart = Day(12, 2, 15, 30),
      .RndGenTimeFFinish = Day(12, 6, 40, 1),
      .RndGenTimeSStart = Day(12, 15, 10, 59),
      .RndGenTimeSFinish = Day(12, 20, 33, 17),
      .NextAction = FirstStart,
      .SecondTime = true,
      .ScheduleDay = Day(12),
      .DrawnAt = Day(11, 20, 33, 17, 400),
      .DrawnFStart = T(2, 15, 30),
      .Drawn = {.RunMinutes = {264, 322},
                .TotalMinutes = 586,
                .Balanced = true,
                .Uncorrected = {T(2, 3, 30), T(6, 43, 1), T(15, 3, 59), T(20, 42, 17)},
                .MovedMinutes = {12, -3, 7, -9},
                .DrawnTotalMinutes = 603,
                .NotLessMinutes = 540,
                .NotMoreMinutes = 600,
                .Correction = -1},
      .Outcomes = {Pending, Pending, Pending, Pending}}},
    {"the second start's file being opened, late",
     "norvane",
     {.RndGenTimeFStart = Day(10, 1, 0),
      .RndGenTimeFFinish = Day(10, 6, 30),
      .RndGenTimeSStart = Day(10, 15, 30),
      .RndGenTimeSFinish = Day(10, 20, 45),
      .NextAction = SecondStart,
      .SecondTime = true,
      .ScheduleDay = Day(10),
      .DrawnAt = Day(9, 20, 45, 0, 3),
      .DrawnFStart = T(1, 0),
      .Drawn = {.RunMinutes = {330, 315}, .TotalMinutes = 645, .Balanced = true},
      .Outcomes = {Done, Done, Late, Pending},
      .OpeningSince = Day(10, 15, 41, 2, 17)}},
};

TEST(PlanText, APlanReadsBackAsItWasWritten) {
  for (const Schedule& s : Schedules) {
    for (const char* lineEnd : {"\n", "\r\n"}) {
      SCOPED_TRACE(std::string(s.Name) + (lineEnd[0] == '\r' ? ", CR LF" : ", LF"));
      const std::string text = PlanText(s.Times, s.Edition, lineEnd);
      // An hour after the latest moment the plan records as past, so that neither the draw nor an
      // opening lies ahead of the clock. For the last schedule that is 15:41:02.017 plus an hour;
      // for the others it is counted from DrawnAt.
      const auto read =
          ParsePlan(text, s.Edition, s.Times.OpeningSince.value_or(s.Times.DrawnAt) + T(1, 0));
      ASSERT_TRUE(std::holds_alternative<EventTimes>(read))
          << std::get<PlanRefusal>(read).Reason << "\n"
          << text;
      // Compares every field FieldsOf gives, so a value that is written but not read back, or read
      // into its neighbour, shows here.
      EXPECT_EQ(FieldsOf(std::get<EventTimes>(read)), FieldsOf(s.Times));
    }
  }
}

// A plan left by one version is taken up by the next: the form on the disk stays as it is. While
// a file is being opened, one line more says since when.
TEST(PlanText, ThePlanIsTextAPersonCanRead) {
  // The third schedule, chosen because its kept first start is negative: drawn at 00:10 and moved
  // by -30 minutes, it is written as -00:20:00.000, while FirstStart carries the real date, 23:40
  // on the 9th. Events are numbered from 1 in the order of the day, so SecondStart is 3.
  const std::string written =
      "Norvane plan 1\n"
      "; The schedule Norvane takes up again when it starts after a restart, a sign-out or a\n"
      "; crash. Closing Norvane removes it. Times are this computer's local time.\n"
      "Edition=norvane\n"
      "Drawn=2026-03-09 21:00:00.001\n"
      "NextAction=3\n"
      "FirstStart=2026-03-09 23:40:00.000\n"
      "FirstFinish=2026-03-10 06:15:00.000\n"
      "SecondStart=2026-03-10 14:57:00.000\n"
      "SecondFinish=2026-03-10 20:40:00.000\n"
      "SecondTime=1\n"
      "ScheduleDay=2026-03-10\n"
      "Outcomes=Skipped Skipped Pending Pending\n"
      "KeptFirstStart=-00:20:00.000\n"
      "RunMinutes=395 343\n"
      "TotalMinutes=738\n"
      "Balanced=1\n"
      "Band=720 780\n"
      "Correction=1\n"
      "DrawnTotalMinutes=690\n"
      "Uncorrected=00:10:00.000 06:01:00.000 15:02:00.000 20:31:00.000\n"
      "MovedMinutes=-30 14 -5 9\n";
  EXPECT_EQ(PlanText(Schedules[2].Times, "norvane", "\n"), written);

  EventTimes opening = Schedules[2].Times;
  // An event being opened already carries the outcome it will get, though NextAction still names
  // it. Setting only OpeningSince would give a plan that ParsePlan refuses.
  opening.Outcomes[2] = Done;
  opening.OpeningSince = Day(10, 14, 57, 0, 4);
  std::string withOpening = written;
  // 23 is the length of the text replaced, three words of seven letters and two blanks.
  withOpening.replace(withOpening.find("Skipped Skipped Pending"), 23, "Skipped Skipped Done");
  // KeptFirstStart= holds the same letters, but it comes later in the text, so find stops at the
  // FirstStart line as wanted.
  withOpening.insert(withOpening.find("FirstStart="), "Opening=2026-03-10 14:57:00.004\n");
  EXPECT_EQ(PlanText(opening, "norvane", "\n"), withOpening);
}

// The plan of the first schedule as the full program writes it on Windows.
const std::string Good = PlanText(Schedules[0].Times, "norvane", "\r\n");

// That plan with `from` put as `to`.
std::string Edited(std::string_view from, std::string_view to) {
  std::string text = Good;
  const size_t at = text.find(from);
  // A change in the plan's form would otherwise leave an edit without effect, and the case would
  // test the good plan unnoticed. Only the first match is replaced, so from must be long enough to
  // name the right line.
  if (at == std::string::npos) throw std::logic_error("no " + std::string(from) + " in the plan");
  return text.replace(at, from.size(), to);
}

// The first schedule was drawn at 10:00:00.250; it is 11:00 now.
const DateTimeValue Now = Day(10, 11, 0);

// The first schedule's plan with every date moved by `days`.
std::string MovedBy(int days) {
  EventTimes times = Schedules[0].Times;
  // The six fields that hold a date. DrawnFStart and Uncorrected are times within a day and stay
  // as they are, and so do the run lengths; the distances between the moments do not change
  // either.
  for (DateTimeValue* dated :
       {&times.RndGenTimeFStart, &times.RndGenTimeFFinish, &times.RndGenTimeSStart,
        &times.RndGenTimeSFinish, &times.ScheduleDay, &times.DrawnAt}) {
    *dated += days;
  }
  return PlanText(times, "norvane", "\r\n");
}

// The first schedule's plan while its next event's file is being opened since `since`, the event
// given `outcome`.
std::string OpeningAt(std::string_view since, EventOutcome outcome = Done) {
  EventTimes times = Schedules[0].Times;
  // Index 3 is SecondFinish, the event that NextAction names in this schedule.
  times.Outcomes[3] = outcome;
  // Only makes PlanText write the Opening line. Its value is replaced in the text below, so that
  // since can also be something no DateTimeValue could hold, such as a moment without seconds.
  times.OpeningSince = Day(10, 20, 45);
  std::string text = PlanText(times, "norvane", "\r\n");
  // 8 is the length of "Opening=", so at is where the value begins. The value ends at the CR,
  // which stays, so the line end is kept whole; with bare LF line ends this search would find
  // nothing.
  const size_t at = text.find("Opening=") + 8;
  return text.replace(at, text.find('\r', at) - at, since);
}

// Moves every date back by 20522 days, so the first start falls on 2 January 1970. The distances
// stay right and only the age of the draw is left to refuse. It must stand after Schedules, since
// variables in one source file are initialised in the order they are defined.
const std::string InTheYear1970 =
    MovedBy(static_cast<int>(EncodeDate({1970, 1, 1}) - EncodeDate({2026, 3, 10})));

TEST(PlanText, APlanNoRunCouldHaveLeftIsRefusedSayingWhy) {
  // Its last line is "MovedMinutes=-10 5 -3 22": cut by a character, it still reads.
  const std::string fourth = PlanText(Schedules[3].Times, "norvane", "\r\n");
  // Several cases lie one step past a limit. The draw is at 10:00:00.250, so 10:00:00.251 two days
  // later is too late and 09:59:59.249 on the same day is too early. 4294967297 is 2 to the 32nd
  // plus 1 and would become event 1 if cut to 32 bits; 4294967296 would become the valid
  // correction 0.
  const struct {
    const char* name;
    // The fourth plan loses its CR LF and one digit, so its last line ends in 2 instead of 22: a
    // number still, and only the lack of a line end tells that it was cut. The bytes of garbage
    // are given with their length, 18, because a string made from the pointer alone would stop at
    // the first zero byte.
    std::string text;
    // Also fixes which check speaks first when several would fail. A draw in 2031 puts every
    // moment before the draw, yet the draw itself is named. An opening at 20:44:59.999 is later
    // than now as well, yet it is refused for coming before its event's moment.
    std::string reason;
  } cases[] = {
      {"empty", "", "the file is empty"},
      {"only the version line", "Norvane plan 1\r\n", "it has no \"Edition=\" line"},
      {"cut in the middle of a line", Good.substr(0, Good.find(" 06:30:00.000 15:30")),
       "it ends in the middle of a line"},
      {"cut in the middle of its last line", fourth.substr(0, fourth.size() - 3),
       "it ends in the middle of a line"},
      {"cut at the end of a line", Good.substr(0, Good.find("Uncorrected=")),
       "it has no \"Uncorrected=\" line"},
      {"a line missing", Edited("SecondFinish=2026-03-10 20:45:00.000\r\n", ""),
       "it has no \"SecondFinish=\" line"},
      {"garbage bytes", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18),
       "its first line is not \"Norvane plan 1\""},
      {"a line of garbage among the settings",
       Edited("Balanced=1\r\n", "Balanced=1\r\n\x01\xfe\r\n"), "\"\x01\xfe\" is no setting"},
      {"another version", Edited("Norvane plan 1", "Norvane plan 2"),
       "its first line is not \"Norvane plan 1\""},
      {"another edition's", Edited("Edition=norvane", "Edition=norvane-pilot"),
       "it is the plan of norvane-pilot"},
      {"no edition", Edited("Edition=norvane\r\n", ""), "it has no \"Edition=\" line"},
      {"no next event", Edited("NextAction=4", "NextAction=0"),
       "\"NextAction=0\" is no event of its cycle"},
      {"a next event past the cycle", Edited("NextAction=4", "NextAction=5"),
       "\"NextAction=5\" is no event of its cycle"},
      {"a next event that is the first start only once cut to 32 bits",
       Edited("NextAction=4", "NextAction=4294967297"),
       "\"NextAction=4294967297\" is no event of its cycle"},
      {"the second run's event with the second range off", Edited("SecondTime=1", "SecondTime=0"),
       "\"NextAction=4\" is no event of its cycle"},
      {"a next event that is no number", Edited("NextAction=4", "NextAction=four"),
       "\"NextAction=four\" cannot be read"},
      {"a moment more than two days after the draw",
       Edited("FirstFinish=2026-03-11 06:30:00.000", "FirstFinish=2026-03-12 10:00:00.251"),
       "FirstFinish is more than two days after the schedule was drawn"},
      {"a moment more than a second before the draw",
       Edited("FirstStart=2026-03-11 01:00:00.000", "FirstStart=2026-03-10 09:59:59.249"),
       "FirstStart is before the schedule was drawn"},
      {"drawn years from now", Edited("Drawn=2026", "Drawn=2031"),
       "it was drawn at 2031-03-10 10:00:00.250, later than now"},
      {"a day the month does not have", Edited("ScheduleDay=2026-03-10", "ScheduleDay=2026-02-30"),
       "\"ScheduleDay=2026-02-30\" cannot be read"},
      {"a time of day past its hour", Edited("Drawn=2026-03-10 10:00", "Drawn=2026-03-10 10:60"),
       "\"Drawn=2026-03-10 10:60:00.250\" cannot be read"},
      {"an outcome no event has", Edited("Done", "Maybe"),
       "\"Outcomes=Pending Pending Maybe Pending\" cannot be read"},
      {"an outcome too few", Edited("Done Pending", "Done"),
       "\"Outcomes=Pending Pending Done\" cannot be read"},
      {"a kept first start with a sign of its own", Edited("KeptFirstStart=", "KeptFirstStart=+"),
       "\"KeptFirstStart=+01:00:00.000\" cannot be read"},
      {"a correction one past the range of its number",
       Edited("Correction=0", "Correction=4294967296"), "\"Correction=4294967296\" cannot be read"},
      {"drawn in 1970, every moment with it", InTheYear1970,
       "it was drawn at 1970-01-01 10:00:00.250, before any Norvane"},
      {"a moment before the one it follows in the day",
       Edited("SecondStart=2026-03-10 15:30:00.000", "SecondStart=2026-03-10 21:00:00.000"),
       "SecondFinish is before SecondStart"},
      {"a moment before the one it follows on the next day",
       Edited("FirstFinish=2026-03-11 06:30:00.000", "FirstFinish=2026-03-11 00:30:00.000"),
       "FirstFinish is before FirstStart"},
      {"an outcome for an event still to come",
       Edited("Outcomes=Pending Pending Done Pending", "Outcomes=Pending Pending Done Late"),
       "\"Outcomes=Pending Pending Done Late\" does not fit \"NextAction=4\""},
      {"an outcome for an event that Run dated after the day's last",
       Edited("Outcomes=Pending Pending Done Pending", "Outcomes=Done Pending Done Pending"),
       "\"Outcomes=Done Pending Done Pending\" does not fit \"NextAction=4\""},
      // Then the walk began at the next event, and the events dated after it come too early.
      {"no outcome for the event already walked",
       Edited("Outcomes=Pending Pending Done Pending", "Outcomes=Pending Pending Pending Pending"),
       "SecondStart is before FirstFinish"},
      {"an event being opened without the outcome it gets",
       Edited("NextAction=4\r\n", "NextAction=4\r\nOpening=2026-03-10 20:45:00.000\r\n"),
       "\"Outcomes=Pending Pending Done Pending\" does not fit \"NextAction=4\" being opened"},
      {"a skipped event being opened", OpeningAt("2026-03-10 20:45:00.000", Skipped),
       "\"Outcomes=Pending Pending Done Skipped\" does not fit \"NextAction=4\" being opened"},
      {"an event being opened before its moment", OpeningAt("2026-03-10 20:44:59.999"),
       "SecondFinish was being opened before its moment"},
      {"an event being opened hours from now", OpeningAt("2026-03-10 20:45:00.000"),
       "SecondFinish was being opened later than now"},
      {"an opening whose moment cannot be read", OpeningAt("2026-03-10 20:45"),
       "\"Opening=2026-03-10 20:45\" cannot be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto read = ParsePlan(c.text, "norvane", Now);
    // Has to stop the test here: std::get on a plan that was taken up would throw instead of
    // showing the text.
    ASSERT_TRUE(std::holds_alternative<PlanRefusal>(read)) << c.text;
    EXPECT_EQ(std::get<PlanRefusal>(read).Reason, c.reason);
  }
}

// What a Run does leave: a moment in the second the schedule was drawn (a moment is dated from the
// start of the current second), a cycle reaching two days on, a draw a little ahead of a clock set
// back, two moments in the same second, a draw on the first day a plan can have.
TEST(PlanText, APlanAtTheEdgesOfWhatARunLeavesIsTakenUp) {
  // The counterparts of the refusals above. 10:00:00.000 lies 250 milliseconds before the draw and
  // is allowed, and so is exactly two days after it. An opening two hours ahead of the clock is
  // taken up, while the one refused above is 9 hours 45 minutes ahead. With both moments of the
  // second range at 15:30 the plan still says 315 run minutes, and that is no ground for refusal.
  const struct {
    const char* name;
    std::string text;
    // Each case has its own clock, because a clock set back is tested by moving now and leaving
    // the plan alone: Good is read at 09:00:00.250, exactly an hour before its draw.
    DateTimeValue now;
  } cases[] = {
      {"a moment in the draw's own second",
       Edited("SecondStart=2026-03-10 15:30:00.000", "SecondStart=2026-03-10 10:00:00.000"), Now},
      {"a moment two days after the draw",
       Edited("FirstFinish=2026-03-11 06:30:00.000", "FirstFinish=2026-03-12 10:00:00.250"), Now},
      {"drawn an hour ahead of a clock set back", Good, Day(10, 9, 0, 0, 250)},
      {"two moments in one second",
       Edited("SecondFinish=2026-03-10 20:45:00.000", "SecondFinish=2026-03-10 15:30:00.000"), Now},
      {"an event being opened in the second of its moment", OpeningAt("2026-03-10 20:45:00.000"),
       Day(10, 20, 45)},
      {"an event being opened a little ahead of a clock set back",
       OpeningAt("2026-03-10 20:45:00.000"), Day(10, 18, 45)},
      {"drawn on the first day of 2026",
       MovedBy(static_cast<int>(EncodeDate({2026, 1, 1}) - EncodeDate({2026, 3, 10}))),
       testing::At(2026, 1, 1, 11, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto read = ParsePlan(c.text, "norvane", c.now);
    // An EXPECT rather than an ASSERT, since nothing after it needs the result and the remaining
    // cases can still run. The reason is fetched only on failure, when the variant does hold a
    // refusal.
    EXPECT_TRUE(std::holds_alternative<EventTimes>(read)) << std::get<PlanRefusal>(read).Reason;
  }
}

}  // namespace
}  // namespace norvane
