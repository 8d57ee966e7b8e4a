#include "Startup.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "Files.h"
#include "UserError.h"

namespace norvane {
namespace {

bool FileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(FilePath(path), error);
}

UserError CannotOpen(const std::string& path, const std::error_code& reason) {
  return UserError("Cannot open file \"" + path + "\". " + SystemReason(reason));
}

std::error_code LastError() { return {errno, std::generic_category()}; }

std::string KeptLine(const std::string& kept) {
  return "The settings file could not be read; kept as " + kept;
}

// A folder, say, standing in the file's place can be neither read nor kept.
void RequireRegularFile(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(FilePath(path), error)) {
    throw CannotOpen(path, std::make_error_code(std::errc::is_a_directory));
  }
}

// A settings file that is there but cannot be read would read as one whose keys are all
// missing, and fail at its first time as "'' is not a valid time"; the user is told why instead.
void RequireReadable(const std::string& path) {
  RequireRegularFile(path);
  std::FILE* file = OpenForReading(FilePath(path));
  if (!file) throw CannotOpen(path, LastError());
  std::fclose(file);
}

// Keeps the file under the first free name of "<path>.bak", "<path>.bak2", ...; `keep` makes the
// file under one name and says false when the name is taken.
template <class Keep>
std::string KeepUnderFreeName(const std::string& path, Keep keep) {
  constexpr int MostCopies = 10000;
  for (int n = 1; n <= MostCopies; ++n) {
    std::string name = path + ".bak" + (n == 1 ? std::string() : std::to_string(n));
    try {
      if (keep(FilePath(name))) return name;
    } catch (const std::system_error&) {
      throw UserError("Unable to write to " + name);
    }
  }
  throw UserError("Unable to write to " + path + ".bak" + std::to_string(MostCopies));
}

std::string FolderOf(const std::string& path) { return PathText(FilePath(path).parent_path()); }

// A first start apart from the executable begins from the values placed beside it, as they are:
// the copy keeps the file's encoding and every key.
void TakePlacedSettings(const StartupPlaces& places, ActivityLog& log) {
  RequireReadable(places.PlacedSettingsPath);
  const std::optional<std::string> bytes = ReadWholeFile(FilePath(places.PlacedSettingsPath));
  if (!bytes) throw CannotOpen(places.PlacedSettingsPath, LastError());
  try {
    CreateNewFile(FilePath(places.SettingsPath), *bytes);
  } catch (const std::system_error&) {
    throw UserError("Unable to write to " + places.SettingsPath);
  }
  log.Write(1, "The settings start from " + places.PlacedSettingsPath);
}

}  // namespace

StartupPlaces PlacesBeside(std::string executablePath, std::string defaultScheduledFile) {
  std::string settings = SettingsPathFor(executablePath);
  std::string log = DefaultLogPathFor(executablePath);
  std::string plan = PlanPathFor(executablePath, FilePath(executablePath).parent_path());
  return {std::move(executablePath),
          std::move(defaultScheduledFile),
          std::move(settings),
          std::move(log),
          {},
          std::move(plan)};
}

StartupPlaces PlacesApart(std::string executablePath, std::string defaultScheduledFile,
                          std::string_view settingsFolder, std::string_view logFolder) {
  std::string placed = SettingsPathFor(executablePath);
  std::string settings = PathText(FilePath(settingsFolder) / FilePath(placed).filename());
  std::string log = PathText(FilePath(logFolder) / "LogFile.log");
  std::string plan = PlanPathFor(executablePath, FilePath(logFolder));
  return {std::move(executablePath), std::move(defaultScheduledFile),
          std::move(settings),       std::move(log),
          std::move(placed),         std::move(plan)};
}

std::string PlanPathFor(std::string_view executablePath, const std::filesystem::path& folder) {
  return PathText(folder / FilePath(executablePath).filename().replace_extension(".plan"));
}

std::string SettingsPathFor(std::string_view executablePath) {
  return PathText(FilePath(executablePath).replace_extension(".ini"));
}

std::string DefaultLogPathFor(std::string_view executablePath) {
  return PathText(FilePath(executablePath).replace_filename("LogFile.log"));
}

void RunStartupSequence(Engine& engine, const FormatSettings& formats, const StartupPlaces& places,
                        ScheduleView& view) {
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
    // What the keys stand for, as a Save finds them unchanged: the log path a key left empty
    // names is the one its empty text stands for.
    engine.SettingsFile.Read = engine.SettingsFile.Shown = engine.Settings;
    view.ShowSettings(engine.Settings);
  };
  if (FileExists(iniPath)) {
    try {
      RequireReadable(iniPath);
      ReadSettings(iniPath, engine.Settings, engine.Formats, log, show);
    } catch (const SettingsReadError& error) {
      engine.SettingsFileUnread.emplace();
      engine.SettingsFile.FirstKnown = error.KeysReached;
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

void SaveSettingsFile(Engine& engine, const std::string& iniPath) {
  std::optional<UnreadSettings>& unread = engine.SettingsFileUnread;
  // A refused Save writes nothing, not even the copy of the unread file.
  RequireStorablePaths(engine.Settings);
  bool moved = false;
  if (unread && unread->KeptAs.empty() && FileExists(iniPath)) {
    RequireRegularFile(iniPath);
    if (const std::optional<std::string> bytes = ReadWholeFile(FilePath(iniPath))) {
      unread->KeptAs = KeepUnderFreeName(
          iniPath, [&](const std::filesystem::path& name) { return CreateNewFile(name, *bytes); });
      engine.Log.Write(1, KeptLine(unread->KeptAs));
    } else {
      // Its contents are out of reach, so the file itself is kept; the folder allows the move.
      unread->KeptAs = KeepUnderFreeName(iniPath, [&](const std::filesystem::path& name) {
        return RenameToFreeName(FilePath(iniPath), name);
      });
      moved = true;
    }
  }
  try {
    SaveSettings(iniPath, engine.Settings, engine.Formats, &engine.SettingsFile);
  } catch (const UserError&) {
    if (moved) {
      std::error_code ignored;
      std::filesystem::rename(FilePath(unread->KeptAs), FilePath(iniPath), ignored);
      unread->KeptAs.clear();
    }
    throw;
  }
  if (moved) engine.Log.Write(1, KeptLine(unread->KeptAs));
  unread.reset();
}

}  // namespace norvane
