#pragma once
// The program-wide records and the ports the engine works through. The window owns one Engine;
// tests build one on fakes.

#include <optional>
#include <string>

#include "ActivityLog.h"
#include "DaysSettings.h"
#include "Edition.h"
#include "EventTimes.h"
#include "FormatSettings.h"
#include "Ports.h"
#include "Settings.h"
#include "SunSettings.h"

namespace norvane {

struct EnginePorts {
  Clock& clock;
  Random& random;
};

class Engine {
 public:
  explicit Engine(EnginePorts ports) : Ports(ports) {}
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  EnginePorts Ports;
  // Which executable this is; the full program's behaviour unless told otherwise.
  norvane::Edition Edition;
  ScheduleSettings Settings;
  // The days the schedule runs on, as the settings file's [Days] gives them; saved with Settings.
  DaysSettings Days;
  // Whether each range moves with the sun, and where, as [Sun] gives it; saved with Settings.
  SunSettings Sun;
  EventTimes Times;
  FormatSettings Formats;
  ActivityLog Log{Settings.DebugLevel};
  // What the settings file's keys stand for, since the start-up read them and each Save wrote
  // them: Save leaves the keys whose fields the user did not change as the file has them.
  SettingsOnFile SettingsFile;
  // The start-up found a settings file it could not read: the first Save keeps a copy of it.
  std::optional<UnreadSettings> SettingsFileUnread;
  // Where a start or finish file given by a relative path is found: the executable's folder,
  // however the program was started.
  std::string ProgramFolder;
  // Where the schedule is kept between runs of the program; none is kept where this is empty.
  std::string PlanPath;
};

}  // namespace norvane
