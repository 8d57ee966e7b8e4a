#pragma once
// The event cycle: dating the drawn moments, picking the next event, and walking the events one
// after another, opening each one's file, day after day for as long as the program runs.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "Deadline.h"
#include "Engine.h"
#include "HistoryFile.h"
#include "PlanFile.h"

namespace norvane {

// Dates the moments in the cycle and returns the kind of the next event: the first kind whose
// time of day is not before the current second, or the first start when all have passed. That
// event is dated today (tomorrow when all have passed), and each kind after it, round the cycle,
// on the first occurrence of its time of day at or after the moment before it.
EventKind GetNextAction(Engine& engine);

// Run and the two timer ticks. The owner connects the timers' ticks to EventTimerTick and
// CountdownTick; the window does it through its Timer2Timer and Timer3Timer handlers.
class EventCycle {
 public:
  EventCycle(Engine& engine, Timer& eventTimer, Timer& countdownTimer, FileOpener& opener,
             ScheduleView& view);
  EventCycle(const EventCycle&) = delete;
  EventCycle& operator=(const EventCycle&) = delete;

  // Draws a new schedule, shows and arms its next event and starts both timers.
  void Run();
  // Takes up, as Run would have left it, the plan a program that did not end by its user's hand
  // left; false, and nothing changed but the log, when there is none to take up.
  bool Resume();
  // The program ends with the schedule kept for its next start, or ends the schedule with it.
  void KeepPlan() { plan_.Keep(); }
  void EndPlan() {
    plan_.End();
    history_.End();
  }
  // When the wall clock shows the next event's moment: opens its file and arms the event after
  // it; after the schedule's last event it draws the next day's schedule first.
  void EventTimerTick();
  // Once a second: performs an event whose moment the wall clock has passed, then shows the time
  // left to the next event as "h:min:sec". Ticks only after a Run.
  void CountdownTick();
  // No one sees the countdown (the window is hidden or minimised): it stops, and the event timer
  // looks at the clock on its own. Seen again, it shows the time left at once and ticks again,
  // if a schedule is being walked.
  void SetCountdownSeen(bool seen);

  // The skip and the pause, set by hand: each is said in the log and kept with the plan. A pause
  // must end after now, or it throws UserError.
  void SetSkipNextRun(bool skip);
  void PauseUntil(DateTimeValue until);
  void GoOnNow();
  // A Save changed the days: a drawn start on a day now left out moves on to the next scheduled
  // day, and a schedule with no day left ends.
  void DaysChanged();

 private:
  // The next event's text as shown, and the wait the "Waiting" line gives.
  struct Announcement {
    std::string Text;
    std::chrono::milliseconds Waiting;
  };

  void PerformDueEvent();
  // After an event that opened no file: the plan kept, the next event armed, `line` said.
  void GoOnAfterNoOpening(const std::string& line);
  void MoveOn();
  // Why the due event is not opened, set by hand: nothing when it is.
  struct HeldBackBy {
    HistoryOutcome Outcome;
    std::string Words;
  };
  std::optional<HeldBackBy> HeldBack(EventKind kind, DateTimeValue moment);
  // The next start on a day the schedule runs on: moved on to the next such day, or the schedule
  // ended when there is none; then the moments moved with the sun for the day they fall on.
  void FollowDays();
  void SkipLeftOutDays();
  // The moments moved with the sun for the day they are drawn for, and said in the log.
  void FollowSun();
  void EndSchedule(const std::string& why);
  Announcement AnnounceNext(bool withDate);
  void LogNext(const Announcement& next);
  void StartNextSchedule();
  void WarnOfMissingFiles();
  void SaveLogAfterEvent();

  Engine& engine_;
  Deadline due_;
  Timer& countdownTimer_;
  FileOpener& opener_;
  ScheduleView& view_;
  PlanFile plan_;
  HistoryRecorder history_;
  bool countdownSeen_ = true;
  // The last save after an event failed, and that has been said.
  bool logSaveFailed_ = false;
  // The days left out before this one have been said in the log, and the next ones are looked
  // for from here; at 0, from the day of the start that falls on one.
  DateTimeValue saidUpTo_ = 0;
  // FollowDays moved the cycle on to another day: the next event's text carries its date.
  bool movedOver_ = false;
  // The day whose moved windows the drawn moments are in, and the last day their move was said.
  DateTimeValue sunDay_ = 0;
  DateTimeValue sunSaid_ = 0;
  // The schedule ended for want of a day to run on: the line that says so, for the log.
  std::string endedBecause_;
};

}  // namespace norvane
