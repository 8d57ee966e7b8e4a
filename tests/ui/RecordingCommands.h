#pragma once
// A running copy's commands that note each call, in order, as the window would take it.

#include <QStringList>
#include <string>

#include "DateTime.h"
#include "ScheduleCommands.h"

namespace norvane::testing {

class RecordingCommands final : public ScheduleCommands {
 public:
  void BringToFront() override { calls.append("front"); }
  void SkipNextRun() override { calls.append("skip"); }
  void PauseUntil(DateTimeValue moment) override {
    calls.append("pause");
    pausedUntil = moment;
  }
  void GoOnNow() override { calls.append("go on"); }
  std::string Status() override {
    calls.append("status");
    return "Next: start at 18:00";
  }

  QStringList calls;
  DateTimeValue pausedUntil = 0;
};

}  // namespace norvane::testing
