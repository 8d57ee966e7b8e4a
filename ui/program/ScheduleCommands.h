#pragma once
// What the running copy does for a command that reached it from a command line: the channel hands
// each command to one of these.

#include <string>

#include "DateTime.h"

namespace norvane {

class ScheduleCommands {
 public:
  virtual ~ScheduleCommands() = default;
  virtual void BringToFront() = 0;
  virtual void SkipNextRun() = 0;
  // A moment of local time.
  virtual void PauseUntil(DateTimeValue moment) = 0;
  virtual void GoOnNow() = 0;
  // The text a command line prints.
  virtual std::string Status() = 0;
};

}  // namespace norvane
