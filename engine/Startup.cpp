#include "Startup.h"

#include <filesystem>
#include <system_error>

#include "Files.h"
#include "IniFile.h"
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
  return {named, {}};
}

// The log path a settings file holds, as far as it can be read; nothing for a file that is not
// there or cannot be read. A read that stopped at a time never came to it.
std::string LogNamedIn(const std::string& iniPath) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(FilePath(iniPath), error)) return {};
  return IniFile(iniPath).ReadString("Files", "PathLogFile", "");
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
    if (std::string named = LogNamedIn(places.SettingsPath); !named.empty()) {
      logPath = std::move(named);
    }
    // As a read that failed logs nothing, the path goes unsaid: the window shows it.
    logPath = LogKeptFor(logPath, places).Path;
    engine.Log.SetSavePermitted(true);
    throw;
  }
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
      TakingSettings(engine, places, [&] { TakePlacedSettings(places, log); });
    }
  }
  const SettingsObserver show = [&](const ScheduleSettings&) {
    KeptLog kept = LogKeptFor(engine.Settings.PathLogFile, places);
    if (!kept.Why.empty()) log.Write(1, kept.Why);
    engine.Settings.PathLogFile = std::move(kept.Path);
    if (engine.ShowSettings) engine.ShowSettings(engine.Settings);
  };
  if (FileExists(iniPath)) {
    TakingSettings(engine, places, [&] {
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
    });
    log.Write(1, "Read settings successfully");
  } else {
    log.Write(1, "Default Settings save to " + iniPath);
    engine.Settings = DefaultSettings(places.DefaultLogPath, places.DefaultScheduledFile);
    // A log that cannot be made stops the start-up, and none is saved at the end.
    log.SaveLog(engine.Settings.PathLogFile);
    TakingSettings(engine, places, [&] {
      SaveSettings(iniPath, engine.Settings, engine.Formats);
      ReadSettings(iniPath, engine.Settings, engine.Formats, log, show);
    });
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
