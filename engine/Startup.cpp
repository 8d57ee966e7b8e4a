#include "Startup.h"

#include <system_error>
#include <utility>

#include "DaysSettings.h"
#include "Files.h"
#include "IniFile.h"
#include "KeptLogs.h"
#include "SettingsFileChecks.h"
#include "SunSettings.h"
#include "UserError.h"

namespace norvane {
namespace {

// A first start apart from the executable begins from the values placed beside it, as they are:
// the copy keeps the file's encoding and every key.
void TakePlacedSettings(const StartupPlaces& places, ActivityLog& log) {
  const std::string bytes = ReadReadable(places.PlacedSettingsPath);
  try {
    CreateNewFile(FilePath(places.SettingsPath), bytes);
  } catch (const std::system_error&) {
    throw UserError("Unable to write to " + places.SettingsPath);
  }
  log.Write(1, "The settings start from " + places.PlacedSettingsPath);
}

// The log this copy keeps for a log path its settings hold, and the line that says why where it
// is not that path.
struct KeptLog {
  std::string Path;
  std::string Why;
};

KeptLog LogKeptFor(const std::string& named, const StartupPlaces& places) {
  const std::string& kept = places.DefaultLogPath;
  // An empty log path would stop every start at "Cannot create file """, and no log be kept.
  if (named.empty()) return {kept, "No log file is set; the log is saved to " + kept};
  // Settings written beside the executable before it was made read-only name the log there.
  if (!places.PlacedSettingsPath.empty() && named == DefaultLogPathFor(places.ExecutablePath)) {
    return {kept, "The log is saved to " + kept + " in place of the program's folder"};
  }
  // The folder was moved or copied since: its default log was meant, and that is this copy's
  // now, not the one of a folder that may be gone or hold the original.
  const std::string writtenIn = FolderWrittenIn(places.SettingsPath);
  if (!writtenIn.empty() && named == DefaultLogIn(writtenIn) && named != kept) {
    return {kept, "The settings were written in " + writtenIn + "; the log is saved to " + kept};
  }
  return {named, {}};
}

// A step of taking the settings. Should it stop the start-up, the log is saved all the same when
// the program ends, as after a start-up that finished: to the log the settings file names, or to
// the default one, so that what the user does next (a Save that keeps the unread file, say) is
// not lost with it.
template <class Step>
void TakingSettings(Engine& engine, const StartupPlaces& places, Step&& step) {
  try {
    step();
  } catch (const UserError&) {
    std::string& logPath = engine.Settings.PathLogFile;
    // A read that stopped at a time never came to the file's log path.
    if (std::string named = ValueIfReadable(places.SettingsPath, "Files", "PathLogFile");
        !named.empty()) {
      logPath = std::move(named);
    }
    // As a read that failed logs nothing, the path goes unsaid: the window shows it.
    logPath = LogKeptFor(logPath, places).Path;
    engine.Log.SetSavePermitted(true);
    throw;
  }
}

// Makes sure the log file is there. A log the settings name that cannot be made leaves this run
// to the default log, rather than the rest of the start-up undone; gives what the user is told
// of it. Throws UserError when the default log cannot be made either.
std::optional<std::string> MakeSureOfLog(Engine& engine, const StartupPlaces& places) {
  std::string& logPath = engine.Settings.PathLogFile;
  if (FileExists(logPath)) return std::nullopt;
  try {
    engine.Log.SaveLog(logPath);
    return std::nullopt;
  } catch (const UserError& error) {
    if (logPath == places.DefaultLogPath) throw;
    const std::string named = std::exchange(logPath, places.DefaultLogPath);
    engine.Log.Write(1, named + " cannot be created; the log is saved to " + logPath);
    if (!FileExists(logPath)) engine.Log.SaveLog(logPath);
    return std::string(error.what()) + ".\nThe log is saved to " + logPath + " instead";
  }
}

}  // namespace

std::optional<std::string> RunStartupSequence(Engine& engine, const FormatSettings& formats,
                                              const StartupPlaces& places, ScheduleView& view) {
  engine.Ports.random.Seed(static_cast<std::uint64_t>(engine.Ports.clock.Counter().count()));
  const std::string& iniPath = places.SettingsPath;
  engine.Log.SetSavePermitted(false);
  engine.Settings.DebugLevel = 3;
  engine.Formats = formats;

  ActivityLog& log = engine.Log;
  if (!places.PlacedSettingsPath.empty()) {
    log.Write(1, "The settings are kept in " + FolderOf(iniPath) + " and the log in " +
                     FolderOf(places.DefaultLogPath) + ", since " +
                     FolderOf(places.ExecutablePath) + " cannot be written");
    if (!FileExists(iniPath) && FileExists(places.PlacedSettingsPath)) {
      TakingSettings(engine, places, [&] { TakePlacedSettings(places, log); });
    }
  }
  const SettingsObserver show = [&](const ScheduleSettings&) {
    KeptLog kept = LogKeptFor(engine.Settings.PathLogFile, places);
    if (!kept.Why.empty()) log.Write(1, kept.Why);
    engine.Settings.PathLogFile = std::move(kept.Path);
    // What the keys stand for, as a Save finds them unchanged: the log path a key left empty, or
    // named in the folder the file was written in, names is the one its text stands for.
    engine.SettingsFile.Read = engine.SettingsFile.Shown = engine.Settings;
    view.ShowSettings(engine.Settings);
  };
  // Kept before this start first writes the log, said after its banner.
  std::optional<std::string> keptLog;
  if (FileExists(iniPath)) {
    try {
      TakingSettings(engine, places, [&] {
        try {
          RequireReadable(iniPath);
          ReadSettings(iniPath, engine.Settings, engine.Formats, log, show);
          const IniFile ini(iniPath);
          engine.Days = ReadDaysSettings(ini);
          engine.Sun = ReadSunSettings(ini);
          // Times typed before there was a day to hold them for hold from this start on; the
          // next Save writes the day.
          if (engine.Sun.AnyMoves() && !engine.Sun.ReferenceDay) {
            engine.Sun.ReferenceDay = DatePart(engine.Ports.clock.Now());
          }
        } catch (const SettingsReadError& error) {
          engine.SettingsFileUnread.emplace();
          engine.SettingsFile.FirstKnown = error.KeysReached;
          throw;
        } catch (const UserError&) {
          engine.SettingsFileUnread.emplace();
          throw;
        }
      });
    } catch (const UserError&) {
      // The log is saved at the end all the same, over the one there: that one is kept first. A
      // start the settings stopped writes no line of its own, so a keep that fails goes unsaid.
      KeepPreviousLog(engine.Settings.PathLogFile);
      throw;
    }
    log.Write(1, "Read settings successfully");
    keptLog = KeepPreviousLog(engine.Settings.PathLogFile);
  } else {
    log.Write(1, "Default Settings save to " + iniPath);
    engine.Settings = DefaultSettings(places.DefaultLogPath, places.DefaultScheduledFile);
    keptLog = KeepPreviousLog(engine.Settings.PathLogFile);
    // A log that cannot be made stops the start-up, and none is saved at the end.
    log.SaveLog(engine.Settings.PathLogFile);
    TakingSettings(engine, places, [&] {
      SaveSettings(iniPath, engine.Settings, engine.Formats, nullptr,
                   [&](IniFile& ini) { NoteFolderWrittenIn(ini, iniPath); });
      ReadSettings(iniPath, engine.Settings, engine.Formats, log, show);
    });
  }
  std::optional<std::string> notice = MakeSureOfLog(engine, places);
  log.SetSavePermitted(true);

  log.Write(1, "Test is OFF");
  if (engine.Settings.DebugLevel < 1) {
    log.AddLine("Debug is OFF");
  } else {
    log.Write(1, "Debug Level = " + std::to_string(engine.Settings.DebugLevel));
  }
  log.Write(1, std::string(49, '_'));
  if (keptLog) log.Write(1, *keptLog);
  return notice;
}

void SaveLogOnClose(const Engine& engine) {
  if (engine.Log.SavePermitted()) engine.Log.SaveLog(engine.Settings.PathLogFile);
}

}  // namespace norvane
