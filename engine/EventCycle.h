#pragma once
// The event cycle: dating the drawn moments, picking the next event, and walking the events one
// after another, opening each one's file, day after day for as long as the program runs.

#include <chrono>
#include <cstdint>
#include <string>

#include "Deadline.h"
#include "Engine.h"

namespace norvane {

// Dates the moments in the cycle and returns the kind of the next event: the first kind whose
// time of day is not before the current second, or the first start when all have passed. That
// event is dated today (tomorrow when all have passed), and each kind after it, round the cycle,
// on the first occurrence of its time of day at or after the moment before it.
int GetNextAction(Engine& engine);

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
  // When the wall clock shows the next event's moment: opens its file and arms the event after
  // it; after the schedule's last event it draws the next day's schedule first.
  void EventTimerTick();
  // Once a second: performs an event whose moment the wall clock has passed, then shows the time
  // left to the next event as "h:min:sec". Ticks only after a Run.
  void CountdownTick();

 private:
  // The next event's text as shown, and the wait the "Waiting" line gives.
  struct Announcement {
    std::string Text;
    std::chrono::milliseconds Waiting;
  };

  void PerformDueEvent();
  void MoveOn();
  Announcement AnnounceNext();
  void LogNext(const Announcement& next);
  void StartNextSchedule();
  void WarnOfMissingFiles();
  void SaveLogAfterEvent();

  Engine& engine_;
  Deadline due_;
  Timer& countdownTimer_;
  FileOpener& opener_;
  ScheduleView& view_;
  // The last save after an event failed, and that has been said.
  bool logSaveFailed_ = false;
};

}  // namespace norvane
