#include "EventCycle.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "CycleDays.h"
#include "Files.h"
#include "Generator.h"
#include "SunRanges.h"
#include "TimeText.h"
#include "UserError.h"

namespace norvane {

using namespace std::chrono_literals;

namespace {

// A relative path means one file however the program was started: it is taken from the program's
// folder, not from the folder the program happened to start in. A path that starts with an
// environment variable, as the lite edition's "%windir%\system32\calc.exe", is the shell's to
// expand and goes as written.
std::string InProgramFolder(const std::string& path, const std::string& folder) {
  if (path.empty() || folder.empty() || path.front() == '%') return path;
  const std::filesystem::path file = FilePath(path);
  if (file.has_root_name() || file.has_root_directory()) return path;
  return PathText(FilePath(folder) / file);
}

// From here to CountdownText stands every text the cycle writes or shows, so that an edition
// wording its log a little differently changes one place.

// The pilot writes its date-time lines in one fixed form whatever the locale's date order.
constexpr std::string_view PilotDateTimePattern = "YYYY/MM/DD hh:mm:ss";

std::string CompareLines(int nowNumber, const EventTimes& times, const FormatSettings& formats) {
  std::string text = "Compare:";
  for (const EventKind kind : AllKinds) {
    text += "\r\n" + std::to_string(nowNumber) + "  " +
            FormatDateTime("hhmmss", times.*FactsOf(kind).Moment, formats);
  }
  return text;
}

std::string DatedMomentLines(EventKind nextAction, const Engine& engine) {
  std::string text = "NextAction =" + std::to_string(KindNumber(nextAction));
  for (const EventKind kind : AllKinds) {
    const EventKindFacts& facts = FactsOf(kind);
    const DateTimeValue moment = engine.Times.*facts.Moment;
    text += "\r\n" + std::string(facts.MomentName) +
            (engine.Edition.PilotLog ? FormatDateTime(PilotDateTimePattern, moment, engine.Formats)
                                     : LogDateTimeText(moment, engine.Formats));
  }
  return text;
}

// The full form is stamped with the time of writing; the pilot writes the bare words.
std::string ExecutionLine(const EventKindFacts& kind, const Engine& engine) {
  if (engine.Edition.PilotLog) return std::string(kind.Execution);
  return TimeToText(engine.Ports.clock.Now(), engine.Formats) + " " + std::string(kind.Execution);
}

std::string DateTimeIsNowLine(DateTimeValue now, const FormatSettings& formats) {
  return "Date Time is now " + DateTimeToText(now, formats);
}

// "miliseconds" with one "l" is how this log has always spelled it.
std::string WaitingLine(std::chrono::milliseconds interval) {
  return "Waiting " + std::to_string(interval.count()) + " miliseconds";
}

std::string CannotOpenLine(const std::string& path, const std::string& reason) {
  return "Cannot open file \"" + path + "\": " + reason;
}

std::string SkippedLine(const EventKindFacts& start, DateTimeValue startMoment,
                        const EventKindFacts& finish, DateTimeValue finishMoment,
                        const std::string& why, const FormatSettings& formats) {
  return "Skipped " + std::string(start.Announcement) + LogDateTimeText(startMoment, formats) +
         " and " + std::string(finish.Announcement) + LogDateTimeText(finishMoment, formats) +
         ": " + why;
}

std::string SkippedLine(const EventKindFacts& kind, DateTimeValue moment, const std::string& why,
                        const FormatSettings& formats) {
  return "Skipped " + std::string(kind.Announcement) + LogDateTimeText(moment, formats) + ": " +
         why;
}

std::string PausedWords(DateTimeValue until, const FormatSettings& formats) {
  return "paused until " + LogDateTimeText(until, formats);
}

std::string NothingLeftLine(const std::string& why) { return "Nothing is left to run: " + why; }

std::string EndedWhileOpeningLine(const EventKindFacts& kind, DateTimeValue moment,
                                  const FormatSettings& formats) {
  return "The program ended while opening the file of " + std::string(kind.Announcement) +
         LogDateTimeText(moment, formats) + ": it is not opened again";
}

std::string CountdownText(std::int64_t seconds) {
  const std::int64_t hours = seconds / 3600;
  const std::int64_t minutes = (seconds - 3600 * hours) / 60;
  return std::to_string(hours) + ":" + std::to_string(minutes) + ":" +
         std::to_string(seconds - 3600 * hours - 60 * minutes);
}

std::string LateLine(const EventKindFacts& kind, DateTimeValue moment, std::int64_t lateSeconds,
                     const FormatSettings& formats) {
  return std::string(kind.Announcement) + LogDateTimeText(moment, formats) + " came late by " +
         CountdownText(lateSeconds);
}

// What the "Waiting" line says: the real wait, in whole seconds that reach the moment.
std::chrono::milliseconds WaitingMilliseconds(std::chrono::milliseconds wait) {
  return std::chrono::ceil<std::chrono::seconds>(wait);
}

// Whole seconds of a span, cut toward zero, as the countdown and the late line give them.
std::int64_t WholeSeconds(std::chrono::milliseconds span) {
  return std::chrono::duration_cast<std::chrono::seconds>(span).count();
}

// An event this late was missed (the machine slept, or the clock jumped past it) and is said so.
constexpr std::chrono::milliseconds LateAfter = 5s;

DateTimeValue& MomentOf(EventTimes& times, EventKind kind) { return times.*FactsOf(kind).Moment; }

EventOutcome& OutcomeOf(EventTimes& times, EventKind kind) {
  return times.Outcomes[KindIndex(kind)];
}

EventKind LastKind(const EventTimes& times) { return CycleKinds(times.SecondTime).back(); }

// Every caller walks a schedule that Run drew or Resume took up.
EventKind NextKind(const EventTimes& times) { return times.NextAction.value(); }

DateTimeValue StartOfSecond(DateTimeValue value) {
  return ToDateTimeValue(std::chrono::floor<std::chrono::seconds>(ToMilliseconds(value)));
}

// The first date-time at or after `notBefore` with the time of day of `value`. The time of day is
// the value's fraction taken mathematically, so -0.25 is 18:00 and 1.25 is 06:00.
DateTimeValue FirstOnOrAfter(DateTimeValue value, DateTimeValue notBefore) {
  const DateTimeValue sameDay = DatePart(notBefore) + TimeOfDay(value);
  return ToMilliseconds(sameDay) >= ToMilliseconds(notBefore) ? sameDay : sameDay + 1;
}

// Gives `first` the date-time `moment` and each kind after it, round the cycle, the first
// occurrence of its time of day at or after the one before. Kinds outside the cycle keep theirs.
void DateCycleFrom(EventTimes& times, EventKind first, DateTimeValue moment) {
  DateTimeValue& firstMoment = MomentOf(times, first);
  times.ScheduleDay = DatePart(moment) - DatePart(firstMoment);
  firstMoment = moment;
  for (EventKind kind = KindAfter(first, times.SecondTime); kind != first;
       kind = KindAfter(kind, times.SecondTime)) {
    DateTimeValue& next = MomentOf(times, kind);
    next = FirstOnOrAfter(next, moment);
    moment = next;
  }
}

}  // namespace

EventKind GetNextAction(Engine& engine) {
  EventTimes& times = engine.Times;
  const DateTimeValue now = engine.Ports.clock.Now();
  const int nowNumber = ClockNumber(now);
  engine.Log.Write(2, CompareLines(nowNumber, times, engine.Formats));

  const std::span<const EventKind> cycle = CycleKinds(times.SecondTime);
  const auto due = std::ranges::find_if(
      cycle, [&](EventKind kind) { return ClockNumber(MomentOf(times, kind)) >= nowNumber; });
  const EventKind result = due == cycle.end() ? EventKind::FirstStart : *due;
  DateCycleFrom(times, result, FirstOnOrAfter(MomentOf(times, result), StartOfSecond(now)));
  engine.Log.Write(3, DatedMomentLines(result, engine));
  return result;
}

EventCycle::EventCycle(Engine& engine, Timer& eventTimer, Timer& countdownTimer, FileOpener& opener,
                       ScheduleView& view)
    : engine_(engine),
      due_(engine.Ports.clock, eventTimer),
      countdownTimer_(countdownTimer),
      opener_(opener),
      view_(view),
      plan_(engine),
      history_(engine) {}

// On a day the schedule does not run, nothing is finished either: the cycle begins at the first
// start of the next day it runs on. A Run that finds no such day draws nothing, and the schedule
// that may be running goes on as it was.
void EventCycle::Run() {
  EventTimes& times = engine_.Times;
  const Clock& clock = engine_.Ports.clock;
  const DateTimeValue today = DatePart(clock.Now());
  if (!NextScheduledDay(engine_.Days, today)) {
    throw UserError(NothingLeftLine(NothingLeftWords(engine_.Days, today, engine_.Formats)));
  }
  const EventTimes before = times;
  const DateTimeValue sunBefore = sunDay_;
  times.DrawnAt = clock.Now();
  GenerateTimeOn(engine_, today);
  sunDay_ = today;
  sunSaid_ = 0;
  times.Outcomes = {};
  times.OpeningSince.reset();
  times.DrawnFStart = times.RndGenTimeFStart;
  times.NextAction = GetNextAction(engine_);
  if (NextKind(times) != EventKind::FirstStart && WhyLeftOut(engine_.Days, today)) {
    times.RndGenTimeFStart = times.DrawnFStart;
    DateCycleFrom(times, EventKind::FirstStart,
                  FirstOnOrAfter(times.DrawnFStart, StartOfSecond(times.DrawnAt)));
    times.NextAction = EventKind::FirstStart;
  }
  saidUpTo_ = today;
  endedBecause_.clear();
  FollowDays();
  if (!times.NextAction) {
    const std::string why = endedBecause_;
    times = before;
    sunDay_ = sunBefore;
    endedBecause_.clear();
    throw UserError(why);
  }
  const Announcement next = AnnounceNext(true);
  plan_.Keep();
  history_.Run();

  ActivityLog& log = engine_.Log;
  const FormatSettings& formats = engine_.Formats;
  log.Write(1, DateTimeIsNowLine(clock.Now(), formats));
  log.Write(1, next.Text);
  log.Write(2, WaitingLine(next.Waiting));
  if (!engine_.Edition.PilotLog) log.Write(1, DateTimeIsNowLine(clock.Now(), formats));
  WarnOfMissingFiles();
  countdownTimer_.SetEnabled(countdownSeen_);
}

// An event whose moment passed while no program ran comes at once by the rule for a machine that
// slept; the ones after it follow from there.
bool EventCycle::Resume() {
  std::optional<EventTimes> left = plan_.TakeLeft();
  if (!left) return false;
  engine_.Times = *left;
  // A kept plan's moments are moved for the day it was drawn for.
  sunDay_ = engine_.Times.ScheduleDay;
  sunSaid_ = 0;
  saidUpTo_ = 0;
  endedBecause_.clear();
  // The days may have changed while no program ran.
  FollowDays();
  history_.Resume();
  const Announcement next = AnnounceNext(true);
  ActivityLog& log = engine_.Log;
  log.Write(1, "Resuming the schedule drawn at " +
                   DateTimeToText(engine_.Times.DrawnAt, engine_.Formats));
  if (engine_.Times.NextAction) {
    log.Write(1, next.Text);
    log.Write(2, WaitingLine(next.Waiting));
  } else {
    LogNext(next);
  }
  WarnOfMissingFiles();
  countdownTimer_.SetEnabled(countdownSeen_ && engine_.Times.NextAction.has_value());
  return true;
}

// Said at Run, not at an event hours later in a line the log box cuts off: a file that is not there
// opens nothing.
void EventCycle::WarnOfMissingFiles() {
  const struct {
    ScheduledFile File;
    std::string ScheduleSettings::*Path;
    std::string_view Name;
  } files[] = {{ScheduledFile::Start, &ScheduleSettings::PathStartFile, "start"},
               {ScheduledFile::Finish, &ScheduleSettings::PathFinishFile, "finish"}};
  for (const auto& file : files) {
    const std::string path = InProgramFolder(engine_.Settings.*file.Path, engine_.ProgramFolder);
    if (opener_.Exists(path)) {
      view_.ShowScheduledFileMissing(file.File, std::nullopt);
      continue;
    }
    const std::string line =
        "The " + std::string(file.Name) + " file \"" + path + "\" does not exist";
    engine_.Log.Write(1, line);
    view_.ShowScheduledFileMissing(file.File, line);
  }
}

void EventCycle::EventTimerTick() {
  if (due_.TakeIfDue()) {
    PerformDueEvent();
  } else {
    due_.Rearm();
  }
}

void EventCycle::CountdownTick() {
  // The once-a-second look at the wall clock: an event whose moment passed while the machine
  // slept, or that a clock set forward skipped, comes now.
  if (due_.TakeIfDue()) PerformDueEvent();
  if (!engine_.Times.NextAction) return;
  const DateTimeValue moment = MomentOf(engine_.Times, NextKind(engine_.Times));
  const std::chrono::milliseconds left = engine_.Ports.clock.MillisecondsUntil(moment);
  view_.ShowCountdown(CountdownText(WholeSeconds(std::chrono::abs(left))));
}

void EventCycle::SetCountdownSeen(bool seen) {
  due_.LookOnItsOwn(!seen);
  countdownSeen_ = seen;
  if (!engine_.Times.NextAction) return;
  countdownTimer_.SetEnabled(seen);
  if (seen) CountdownTick();
}

// A missed finish still comes, so that whatever was started gets finished; a missed start comes
// while its finish is ahead, and is skipped together with its finish when that has passed too,
// rather than opening both files in the same second. The lines are written after the file was
// opened and the next event armed.
void EventCycle::PerformDueEvent() {
  EventTimes& times = engine_.Times;
  const EventKind kind = NextKind(times);
  const EventKindFacts& due = FactsOf(kind);
  const DateTimeValue moment = MomentOf(times, kind);
  const DateTimeValue now = engine_.Ports.clock.Now();
  // Real time since the wall clock showed the moment: a moment in the hour skipped in spring
  // comes at the first time after the gap and is not late.
  const std::chrono::milliseconds late = -engine_.Ports.clock.MillisecondsUntil(moment);
  ActivityLog& log = engine_.Log;
  const FormatSettings& formats = engine_.Formats;

  // Taken up from a program that ended while opening this event's file, which may have opened: a
  // file opened twice is worse than one missed that the log explains.
  if (times.OpeningSince) {
    const std::string ended = EndedWhileOpeningLine(due, moment, formats);
    history_.Event(kind, HistoryOutcome::Failed, "the program ended while opening the file");
    MoveOn();
    times.OpeningSince.reset();
    GoOnAfterNoOpening(ended);
    return;
  }

  if (const std::optional<HeldBackBy> why = HeldBack(kind, moment)) {
    OutcomeOf(times, kind) = EventOutcome::Skipped;
    history_.Event(kind, why->Outcome);
    if (!IsStart(kind)) {
      const std::string skipped = SkippedLine(due, moment, why->Words, formats);
      MoveOn();
      GoOnAfterNoOpening(skipped);
      return;
    }
    // A start not opened leaves its finish nothing to finish.
    const EventKind finish = FinishOf(kind);
    const std::string skipped =
        SkippedLine(due, moment, FactsOf(finish), MomentOf(times, finish), why->Words, formats);
    OutcomeOf(times, finish) = EventOutcome::Skipped;
    history_.Event(finish, why->Outcome);
    MoveOn();
    MoveOn();
    GoOnAfterNoOpening(skipped);
    return;
  }

  if (IsStart(kind) && late > LateAfter &&
      ToMilliseconds(MomentOf(times, FinishOf(kind))) <= ToMilliseconds(now)) {
    const EventKind finish = FinishOf(kind);
    const std::string skipped = SkippedLine(due, moment, FactsOf(finish), MomentOf(times, finish),
                                            "both had passed", formats);
    OutcomeOf(times, kind) = EventOutcome::Skipped;
    OutcomeOf(times, finish) = EventOutcome::Skipped;
    history_.Event(kind, HistoryOutcome::Skipped);
    history_.Event(finish, HistoryOutcome::Skipped);
    MoveOn();
    MoveOn();
    GoOnAfterNoOpening(skipped);
    return;
  }

  const std::string path = InProgramFolder(engine_.Settings.*due.File, engine_.ProgramFolder);
  OutcomeOf(times, kind) = late > LateAfter ? EventOutcome::Late : EventOutcome::Done;
  // On the disk before the file is opened, and cleared at once after: a program that ends in
  // between does not open it a second time at its next start.
  times.OpeningSince = now;
  plan_.Keep();
  const auto failure = opener_.Open(path);
  history_.Event(kind,
                 failure            ? HistoryOutcome::Failed
                 : late > LateAfter ? HistoryOutcome::CameLate
                                    : HistoryOutcome::Opened,
                 failure.value_or(""));
  MoveOn();
  times.OpeningSince.reset();
  plan_.Keep();
  const Announcement next = AnnounceNext(false);
  log.Write(0, ExecutionLine(due, engine_));
  if (failure) log.Write(0, CannotOpenLine(path, *failure));
  if (failure) view_.ShowOpenFailure(path, *failure);
  if (late > LateAfter) log.Write(1, LateLine(due, moment, WholeSeconds(late), formats));
  LogNext(next);
  SaveLogAfterEvent();
}

void EventCycle::GoOnAfterNoOpening(const std::string& line) {
  plan_.Keep();
  const Announcement next = AnnounceNext(false);
  engine_.Log.Write(1, line);
  LogNext(next);
  SaveLogAfterEvent();
}

void EventCycle::MoveOn() {
  EventTimes& times = engine_.Times;
  const EventKind done = NextKind(times);
  if (done == LastKind(times)) {
    history_.DayEnded();
    StartNextSchedule();
  } else {
    times.NextAction = KindAfter(done, times.SecondTime);
  }
  FollowDays();
}

void EventCycle::FollowDays() {
  SkipLeftOutDays();
  if (engine_.Times.NextAction) FollowSun();
}

// The moments were drawn in the windows moved for another day than the one they fell on, after
// days left out: they move on by the difference, as a draw in that day's windows would place them.
void EventCycle::FollowSun() {
  EventTimes& times = engine_.Times;
  const DateTimeValue day = times.ScheduleDay;
  if (!engine_.Sun.AnyMoves() || (day == sunDay_ && day == sunSaid_)) return;
  const SunWindows windows = SunWindowsOn(engine_, day);
  if (day != sunDay_) {
    const SunWindows drawn = SunWindowsOn(engine_, sunDay_);
    for (size_t range = 0; range < (times.SecondTime ? 2U : 1U); ++range) {
      MoveRange(times, range,
                windows.Moves[range].Minutes.value_or(0) - drawn.Moves[range].Minutes.value_or(0));
    }
    sunDay_ = day;
  }
  sunSaid_ = day;
  for (const std::string& line : SunLines(engine_, windows, day)) engine_.Log.Write(1, line);
}

// Only a start decides: a run that started on a day the schedule runs on keeps its finish.
void EventCycle::SkipLeftOutDays() {
  EventTimes& times = engine_.Times;
  while (times.NextAction && IsStart(*times.NextAction)) {
    const EventKind start = *times.NextAction;
    const DateTimeValue day = DatePart(MomentOf(times, start));
    const std::optional<LeftOut> why = WhyLeftOut(engine_.Days, day);
    if (!why) return;
    const std::optional<DateTimeValue> to = NextScheduledDay(engine_.Days, day);
    // From the first day not said yet: at Run that is today, which the cycle may have passed.
    const DateTimeValue from = saidUpTo_ > 0 ? saidUpTo_ : day;
    for (const std::string& line :
         SkippingLines(engine_.Days, from, to.value_or(day + 1), engine_.Formats)) {
      engine_.Log.Write(1, line);
    }
    saidUpTo_ = std::max(saidUpTo_, to.value_or(day + 1));
    if (!to) {
      EndSchedule(NothingLeftWords(engine_.Days, day, engine_.Formats));
      return;
    }
    const std::string words = LeftOutWords(*why);
    history_.Event(start, HistoryOutcome::LeftOut, words);
    if (start == EventKind::FirstStart) {
      MoveCycleOn(times, static_cast<int>(*to - day));
      movedOver_ = true;
      if (!engine_.Edition.PilotLog) {
        engine_.Log.Write(3, DatedMomentLines(EventKind::FirstStart, engine_));
      }
      return;
    }
    // The second run alone falls on a day left out: it is left out, and the next schedule drawn.
    OutcomeOf(times, start) = EventOutcome::Skipped;
    OutcomeOf(times, FinishOf(start)) = EventOutcome::Skipped;
    history_.Event(FinishOf(start), HistoryOutcome::LeftOut, words);
    StartNextSchedule();
  }
}

// The plan goes with the schedule: a restart has nothing to take up.
void EventCycle::EndSchedule(const std::string& why) {
  EventTimes& times = engine_.Times;
  times.NextAction.reset();
  times.OpeningSince.reset();
  due_.Disarm();
  countdownTimer_.SetEnabled(false);
  endedBecause_ = NothingLeftLine(why);
  history_.End();
  try {
    plan_.End();
  } catch (const UserError& error) {
    engine_.Log.Write(1, error.what());
  }
}

std::optional<EventCycle::HeldBackBy> EventCycle::HeldBack(EventKind kind, DateTimeValue moment) {
  EventTimes& times = engine_.Times;
  if (times.PausedUntil) {
    if (ToMilliseconds(moment) < ToMilliseconds(*times.PausedUntil)) {
      const EventOutcome start =
          OutcomeOf(times, IsStart(kind) ? kind : AllKinds[KindIndex(kind) - 1]);
      const bool started =
          !IsStart(kind) && (start == EventOutcome::Done || start == EventOutcome::Late);
      if (!started) {
        return HeldBackBy{HistoryOutcome::Paused, PausedWords(*times.PausedUntil, engine_.Formats)};
      }
    } else {
      engine_.Log.Write(1, "The pause until " +
                               LogDateTimeText(*times.PausedUntil, engine_.Formats) + " is over");
      times.PausedUntil.reset();
    }
  }
  if (IsStart(kind) && times.SkipNextRun) {
    times.SkipNextRun = false;
    return HeldBackBy{HistoryOutcome::SkippedByHand, "skipped by hand"};
  }
  return std::nullopt;
}

void EventCycle::SetSkipNextRun(bool skip) {
  EventTimes& times = engine_.Times;
  if (times.SkipNextRun == skip) return;
  times.SkipNextRun = skip;
  engine_.Log.Write(
      1, skip ? "The next run is to be skipped" : "The skip of the next run is taken back");
  plan_.Keep();
}

void EventCycle::PauseUntil(DateTimeValue until) {
  const DateTimeValue now = engine_.Ports.clock.Now();
  if (ToMilliseconds(until) <= ToMilliseconds(now)) {
    throw UserError("A pause must end after now: " + LogDateTimeText(until, engine_.Formats) +
                    " has passed");
  }
  engine_.Times.PausedUntil = until;
  engine_.Log.Write(1,
                    "Paused until " + LogDateTimeText(until, engine_.Formats) +
                        ": nothing is opened until then but the finish of a run already started");
  plan_.Keep();
}

void EventCycle::GoOnNow() {
  EventTimes& times = engine_.Times;
  if (!times.PausedUntil) return;
  times.PausedUntil.reset();
  engine_.Log.Write(1, "The pause is ended by hand");
  plan_.Keep();
}

void EventCycle::DaysChanged() {
  if (!engine_.Times.NextAction) return;
  saidUpTo_ = 0;
  const EventTimes before = engine_.Times;
  FollowDays();
  // Every move of FollowDays changes the day drawn for or the next event.
  if (engine_.Times.NextAction == before.NextAction &&
      engine_.Times.ScheduleDay == before.ScheduleDay) {
    return;
  }
  plan_.Keep();
  const Announcement next = AnnounceNext(true);
  LogNext(next);
}

// Shows and arms the next event; the text carries its date where a schedule was just drawn or
// taken up, and the time only in a tick.
EventCycle::Announcement EventCycle::AnnounceNext(bool withDate) {
  EventTimes& times = engine_.Times;
  if (!times.NextAction) {
    view_.ShowNextAction("Nothing");
    view_.ShowCountdown("0");
    return {};
  }
  const EventKind kind = NextKind(times);
  const DateTimeValue moment = MomentOf(times, kind);
  withDate = withDate || std::exchange(movedOver_, false);
  Announcement next{
      std::string(FactsOf(kind).Announcement) + (withDate ? DateTimeToText(moment, engine_.Formats)
                                                          : TimeToText(moment, engine_.Formats)),
      {}};
  view_.ShowNextAction(next.Text);
  next.Waiting = WaitingMilliseconds(due_.ArmAt(moment));
  return next;
}

void EventCycle::LogNext(const Announcement& next) {
  if (!endedBecause_.empty()) {
    engine_.Log.Write(1, std::exchange(endedBecause_, {}));
    return;
  }
  if (engine_.Edition.PilotLog) return;
  engine_.Log.Write(0, next.Text);
  engine_.Log.Write(2, WaitingLine(next.Waiting));
}

// A crash or a power cut then loses at most the lines since the last event. A failure shows no
// box, since the cycle must never stall on a dialog; the next event tries again.
// A failed save stops no event: it is said once, in the log and in the view, and tried again
// after the next event until it works.
void EventCycle::SaveLogAfterEvent() {
  ActivityLog& log = engine_.Log;
  if (!log.SavePermitted()) return;
  try {
    log.SaveLog(engine_.Settings.PathLogFile);
  } catch (const UserError& error) {
    if (logSaveFailed_) return;
    logSaveFailed_ = true;
    const std::string failure =
        std::string("The log could not be saved after the event: ") + error.what();
    log.Write(1, failure);
    view_.ShowLogSaveFailure(failure);
    return;
  }
  if (!logSaveFailed_) return;
  logSaveFailed_ = false;
  view_.ShowLogSaveFailure(std::nullopt);
}

// The whole schedule is drawn anew, as Run draws it; an edition that keeps its moments walks the
// ones of Run again. The first start goes on the day after the finished schedule's day, or later
// if that moment has already passed, and the rest follow it. A kept first start is dated again
// from the time Run drew: the date Run gave it is the next day's already when Run came after it.
void EventCycle::StartNextSchedule() {
  EventTimes& times = engine_.Times;
  if (engine_.Edition.DrawsEachDay) {
    // For the day after the one finished; days left out after it move the moments on from there.
    sunDay_ = times.ScheduleDay + 1;
    GenerateTimeOn(engine_, sunDay_);
  } else {
    times.RndGenTimeFStart = times.DrawnFStart;
  }
  const DateTimeValue drawn = times.RndGenTimeFStart;
  times.DrawnAt = engine_.Ports.clock.Now();
  const DateTimeValue notBefore = StartOfSecond(times.DrawnAt);
  DateCycleFrom(times, EventKind::FirstStart,
                std::max(times.ScheduleDay + 1 + drawn, FirstOnOrAfter(drawn, notBefore)));
  times.NextAction = EventKind::FirstStart;
  times.Outcomes = {};
  if (!engine_.Edition.PilotLog) {
    engine_.Log.Write(3, DatedMomentLines(EventKind::FirstStart, engine_));
  }
}

}  // namespace norvane
