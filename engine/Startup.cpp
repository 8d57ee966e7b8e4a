#include "Startup.h"

#include <system_error>

#include "Files.h"
#include "SettingsFileChecks.h"
#include "UserError.h"

namespace norvane {
namespace {

std::string FolderOf(const std::string& path) { return PathText(FilePath(path).parent_path()); }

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

}  // namespace

void RunStartupSequence(Engine& engine, const FormatSettings& formats,
                        const StartupPlaces& places) {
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
      TakePlacedSettings(places, log);
    }
  }
  // An empty log path would stop every start at "Cannot create file """, and no log be kept.
  const SettingsObserver show = [&](const ScheduleSettings&) {
    std::string& logPath = engine.Settings.PathLogFile;
    if (logPath.empty()) {
      logPath = places.DefaultLogPath;
      log.Write(1, "No log file is set; the log is saved to " + logPath);
    } else if (!places.PlacedSettingsPath.empty() &&
               logPath == DefaultLogPathFor(places.ExecutablePath)) {
      // Settings written beside the executable before it was made read-only name the log there.
      logPath = places.DefaultLogPath;
      log.Write(1, "The log is saved to " + logPath + " in place of the program's folder");
    }
    if (engine.ShowSettings) engine.ShowSettings(engine.Settings);
  };
  if (FileExists(iniPath)) {
    try {
      RequireReadable(iniPath);
      ReadSettings(iniPath, engine.Settings, engine.Formats, log, show);
    } catch (const SettingsReadError& error) {
      engine.SettingsFileUnread.emplace().KeysReached = error.KeysReached;
      throw;
    } catch (const UserError&) {
      engine.SettingsFileUnread.emplace();
      throw;
    }
    log.Write(1, "Read settings successfully");
  } else {
    log.Write(1, "Default Settings save to " + iniPath);
    engine.Settings = DefaultSettings(places.DefaultLogPath, places.DefaultScheduledFile);
    log.SaveLog(engine.Settings.PathLogFile);
    SaveSettings(iniPath, engine.Settings, engine.Formats);
    ReadSettings(iniPath, engine.Settings, engine.Formats, log, show);
  }
  if (!FileExists(engine.Settings.PathLogFile)) log.SaveLog(engine.Settings.PathLogFile);
  log.SetSavePermitted(true);

  log.Write(1, "Test is OFF");
  if (engine.Settings.DebugLevel < 1) {
    log.AddLine("Debug is OFF");
  } else {
    log.Write(1, "Debug Level = " + std::to_string(engine.Settings.DebugLevel));
  }
  log.Write(1, std::string(49, '_'));
}

void SaveLogOnClose(const Engine& engine) {
  if (engine.Log.SavePermitted()) engine.Log.SaveLog(engine.Settings.PathLogFile);
}

}  // namespace norvane
