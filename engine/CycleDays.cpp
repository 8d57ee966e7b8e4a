/*
 * Turns the state of the schedule into text and shifts a drawn cycle by whole days. Nothing is
 * kept between calls: each function works from the settings, times and formats handed to it, and
 * MoveCycleOn alone changes what it is given. Whether a day counts is left to WhyLeftOut and
 * NextScheduledDay. An event's moment is reached through FactsOf, whose Moment points to a member
 * of EventTimes, so the wording and the shift read the same fields.
 */
#include "CycleDays.h"

#include "TimeText.h"

namespace norvane {
namespace {

// Three days or more left out for one reason say so in one line: a long way to a first day
// would otherwise fill the log with a line a day.
constexpr int LongestStretchByDay = 2;

std::string MomentText(DateTimeValue moment, const FormatSettings& formats) {
  return DateTimeToText(moment, formats);
}

// The facts supply both the announcing words and the member holding the moment, so no kind needs a
// case of its own here.
std::string NextActionWords(const EventTimes& times, const FormatSettings& formats) {
  if (!times.NextAction) return "Nothing";
  const EventKindFacts& facts = FactsOf(*times.NextAction);
  return std::string(facts.Announcement) + MomentText(times.*facts.Moment, formats);
}

}  // namespace

std::string DayInLog(DateTimeValue day, const FormatSettings& formats) {
  return FormatDateTime(formats.ShortDateFormat, DatePart(day), formats);
}

std::vector<std::string> SkippingLines(const DaysSettings& days, DateTimeValue from,
                                       DateTimeValue to, const FormatSettings& formats) {
  std::vector<std::string> lines;
  // Both ends drop their time of day, so the loop steps from midnight to midnight; with `to` on or
  // before the day of `from`, no line comes out.
  from = DatePart(from);
  to = DatePart(to);
  for (DateTimeValue day = from; day < to;) {
    const std::optional<LeftOut> why = WhyLeftOut(days, day);
    if (!why) {
      day += 1;
      continue;
    }
    DateTimeValue last = day;
    while (last + 1 < to && WhyLeftOut(days, last + 1) == why) last += 1;
    const std::string reason = ": " + LeftOutWords(*why);
    // Counts both ends: days 10 to 12 make 3, which is over 2 and gives one line, while 10 to 11
    // give a line each.
    if (last - day + 1 > LongestStretchByDay) {
      lines.push_back("Skipping " + DayInLog(day, formats) + " to " + DayInLog(last, formats) +
                      reason);
    } else {
      for (DateTimeValue each = day; each <= last; each += 1) {
        lines.push_back("Skipping " + DayInLog(each, formats) + reason);
      }
    }
    day = last + 1;
  }
  return lines;
}

std::string NothingLeftWords(const DaysSettings& days, DateTimeValue day,
                             const FormatSettings& formats) {
  if (days.Weekdays == std::array<bool, 7>{}) return "no day of the week is ticked";
  // A last day equal to `day` has not passed yet, so that case falls through to the general words.
  if (days.LastDay && *days.LastDay < DatePart(day)) {
    return "the last day, " + DayInLog(*days.LastDay, formats) + ", has passed";
  }
  return "every day from " + DayInLog(day, formats) + " on is left out";
}

// Adding a whole number keeps the time of day: 46391.25 moved by 1 is 46392.25, still 06:00.
// ScheduleDay has to move along, because NextRunText searches for the following day from it.
void MoveCycleOn(EventTimes& times, int days) {
  for (const EventKind kind : CycleKinds(times.SecondTime)) times.*FactsOf(kind).Moment += days;
  times.ScheduleDay += days;
}

// A pending start is the answer itself; a pending finish gives the kind after it, unless that
// wraps round to the first start.
std::optional<EventKind> NextStart(const EventTimes& times) {
  if (!times.NextAction) return std::nullopt;
  const EventKind next = *times.NextAction;
  if (IsStart(next)) return next;
  const EventKind after = KindAfter(next, times.SecondTime);
  // After the day's last finish the next start belongs to a schedule not drawn yet.
  if (after == EventKind::FirstStart) return std::nullopt;
  return after;
}

std::string HeldBackText(const Engine& engine, DateTimeValue now) {
  const EventTimes& times = engine.Times;
  std::string text;
  // The line break goes only between the two lines, so neither one alone ends in a blank line.
  if (times.SkipNextRun) text += "The next run is skipped";
  if (PausedAt(times, now)) {
    if (!text.empty()) text += '\n';
    text += "Paused until " + MomentText(*times.PausedUntil, engine.Formats);
  }
  return text;
}

std::string StatusText(const Engine& engine, DateTimeValue now) {
  const EventTimes& times = engine.Times;
  const FormatSettings& formats = engine.Formats;
  std::string text = "Next action: " + NextActionWords(times, formats) + "\n";
  text += PausedAt(times, now) ? "Paused until " + MomentText(*times.PausedUntil, formats) + "\n"
                               : std::string("Not paused\n");
  if (times.SkipNextRun) text += "The next run is skipped\n";
  const std::optional<DateTimeValue> day = NextScheduledDay(engine.Days, now);
  text += "Next scheduled day: " + (day ? DayInLog(*day, formats) : std::string("none")) + "\n";
  return text;
}

std::string NextRunText(const Engine& engine, DateTimeValue now) {
  const EventTimes& times = engine.Times;
  const FormatSettings& formats = engine.Formats;
  const std::optional<DateTimeValue> day = NextScheduledDay(engine.Days, now);
  // Tested before NextAction, so a schedule with no day left says why rather than offering Run.
  if (!day) return "Nothing is left to run: " + NothingLeftWords(engine.Days, now, formats);
  if (!times.NextAction)
    return "Not running: Run draws the schedule for " + DayInLog(*day, formats);
  std::string text;
  if (const std::optional<EventKind> start = NextStart(times)) {
    const EventKindFacts& facts = FactsOf(*start);
    text =
        "Runs next: " + std::string(facts.Announcement) + MomentText(times.*facts.Moment, formats);
  } else {
    // All starts of the drawn day are behind, so the search begins the day after ScheduleDay, not
    // after `now`.
    const std::optional<DateTimeValue> after = NextScheduledDay(engine.Days, times.ScheduleDay + 1);
    text = after
               ? "Runs next on " + DayInLog(*after, formats) + ", drawn after the day's last event"
               : "Nothing is left to run after this day";
  }
  if (times.SkipNextRun) text += " (skipped by hand)";
  if (PausedAt(times, now)) text += "; paused until " + MomentText(*times.PausedUntil, formats);
  return text;
}

}  // namespace norvane
