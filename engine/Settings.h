#pragma once
// ScheduleSettings, everything the user configures, and its settings file.

#include <functional>
#include <string>

#include "ActivityLog.h"
#include "DateTime.h"
#include "FormatSettings.h"

namespace norvane {

// "Dwn" is the lower end of a window of the clock, "Up" the upper end. NotLess and NotMore are
// durations held as times of day. Before start-up everything is zero, false or empty.
struct ScheduleSettings {
  int DebugLevel = 0;
  DateTimeValue StartFromDwn = 0;
  DateTimeValue StartFromUp = 0;
  DateTimeValue FinishFromDwn = 0;
  DateTimeValue FinishFromUp = 0;
  bool SecondTime = false;
  DateTimeValue SecondStartFromDwn = 0;
  DateTimeValue SecondStartFromUp = 0;
  DateTimeValue SecondFinishFromDwn = 0;
  DateTimeValue SecondFinishFromUp = 0;
  DateTimeValue NotLess = 0;
  DateTimeValue NotMore = 0;
  bool AddRandom = false;
  std::string PathLogFile;
  std::string PathStartFile;
  std::string PathFinishFile;

  bool operator==(const ScheduleSettings&) const = default;
};

// The values of a first start. The times do not depend on the user's time separator.
ScheduleSettings DefaultSettings(const std::string& logFile, const std::string& scheduledFile);

// Called last by a successful ReadSettings, so the window can show what was read.
using SettingsObserver = std::function<void(const ScheduleSettings&)>;

// Writes every field; times with the user's time separator. Throws UserError
// "Unable to write to <path>" and leaves the old file whole when it cannot.
bool SaveSettings(const std::string& path, const ScheduleSettings& settings,
                  const FormatSettings& formats);

// Reads every field in file order, logs what it read at the level just read, then tells the
// observer. A time that is missing or no valid time throws UserError at that key: the fields
// before it keep their new values, nothing is logged and the observer is not told.
bool ReadSettings(const std::string& path, ScheduleSettings& settings,
                  const FormatSettings& formats, ActivityLog& log,
                  const SettingsObserver& observer);

}  // namespace norvane
