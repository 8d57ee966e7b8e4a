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

// A settings file that is there but cannot be read would read as one whose keys are all
// missing, and fail at its first time as "'' is not a valid time"; the user is told why instead.
void RequireReadable(const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_directory(FilePath(path), error)) {
    throw CannotOpen(path, std::make_error_code(std::errc::is_a_directory));
  }
  std::FILE* file = OpenForReading(FilePath(path));
  if (!file) throw CannotOpen(path, LastError());
  std::fclose(file);
}

// The file's bytes copied to `copy`, through the same whole-file replacement as every write.
void KeepCopy(const std::string& path, const std::string& copy) {
  RequireReadable(path);
  const std::optional<std::string> bytes = ReadWholeFile(FilePath(path));
  if (!bytes) throw CannotOpen(path, LastError());
  try {
    ReplaceFileAtomically(FilePath(copy), *bytes);
  } catch (const std::system_error&) {
    throw UserError("Unable to write to " + copy);
  }
}

}  // namespace

std::string SettingsPathFor(std::string_view executablePath) {
  return PathText(FilePath(executablePath).replace_extension(".ini"));
}

std::string DefaultLogPathFor(std::string_view executablePath) {
  return PathText(FilePath(executablePath).replace_filename("LogFile.log"));
}

void RunStartupSequence(Engine& engine, const FormatSettings& formats,
                        const StartupPlaces& places) {
  engine.Ports.random.Seed(static_cast<std::uint64_t>(engine.Ports.clock.Counter().count()));
  const std::string iniPath = SettingsPathFor(places.ExecutablePath);
  engine.Log.SetSavePermitted(false);
  engine.Settings.DebugLevel = 3;
  engine.Formats = formats;

  ActivityLog& log = engine.Log;
  if (FileExists(iniPath)) {
    try {
      RequireReadable(iniPath);
      ReadSettings(iniPath, engine.Settings, engine.Formats, log, engine.ShowSettings);
    } catch (const UserError&) {
      engine.SettingsFileUnread = true;
      throw;
    }
    log.Write(1, "Read settings successfully");
  } else {
    log.Write(1, "Default Settings save to " + iniPath);
    engine.Settings =
        DefaultSettings(DefaultLogPathFor(places.ExecutablePath), places.DefaultScheduledFile);
    log.SaveLog(engine.Settings.PathLogFile);
    SaveSettings(iniPath, engine.Settings, engine.Formats);
    ReadSettings(iniPath, engine.Settings, engine.Formats, log, engine.ShowSettings);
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

bool SaveSettingsFile(Engine& engine, const std::string& iniPath) {
  if (engine.SettingsFileUnread && FileExists(iniPath)) {
    const std::string kept = iniPath + ".bak";
    KeepCopy(iniPath, kept);
    engine.Log.Write(1, "The settings file could not be read; kept as " + kept);
  }
  SaveSettings(iniPath, engine.Settings, engine.Formats);
  engine.SettingsFileUnread = false;
  return true;
}

}  // namespace norvane
