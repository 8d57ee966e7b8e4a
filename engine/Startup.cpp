#include "Startup.h"

#include <filesystem>

#include "Files.h"

namespace norvane {
namespace {

bool FileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(FilePath(path), error);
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
  engine.Ports.random.Seed(engine.Ports.clock.Counter());
  const std::string iniPath = SettingsPathFor(places.ExecutablePath);
  engine.Log.SetSavePermitted(false);
  engine.Settings.DebugLevel = 3;
  engine.Formats = formats;

  ActivityLog& log = engine.Log;
  if (FileExists(iniPath)) {
    ReadSettings(iniPath, engine.Settings, engine.Formats, log, engine.ShowSettings);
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

}  // namespace norvane
