/*
 * Works out the paths a program keeps its files under, and remembers in the settings file which
 * folder it was written in. PlacesBeside and PlacesApart derive every path from the executable's
 * through the small path helpers, so the naming rules stand in one place. NoteFolderWrittenIn and
 * FolderWrittenIn are the two ends of the note: one writes it during a save, the other reads it
 * back at start-up.
 */
#include "StartupPlaces.h"

#include "Files.h"
#include "IniFile.h"
#include "SettingsFileChecks.h"

namespace norvane {
namespace {

constexpr std::string_view FilesSection = "Files";
constexpr std::string_view LogKey = "PathLogFile";
constexpr std::string_view WrittenInKey = "WrittenInFolder";

}  // namespace

StartupPlaces PlacesBeside(std::string executablePath, std::string defaultScheduledFile) {
  std::string settings = SettingsPathFor(executablePath);
  std::string log = DefaultLogPathFor(executablePath);
  std::string plan = PlanPathFor(executablePath, FilePath(executablePath).parent_path());
  // The other paths are derived above because executablePath is moved from here. The values follow
  // the member order of StartupPlaces; the empty one is PlacedSettingsPath, by which the start-up
  // tells a portable copy.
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
  // Only the file name is taken from the placed path: "/app/Plan.ini" with the folder "/data"
  // gives "/data/Plan.ini".
  std::string settings = PathText(FilePath(settingsFolder) / FilePath(placed).filename());
  std::string log = DefaultLogIn(logFolder);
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

std::string DefaultLogIn(std::string_view folder) {
  return PathText(FilePath(folder) / "LogFile.log");
}

std::string FolderOf(std::string_view path) { return PathText(FilePath(path).parent_path()); }

std::string FolderWrittenIn(const std::string& iniPath) {
  return ValueIfReadable(iniPath, FilesSection, WrittenInKey);
}

void NoteFolderWrittenIn(IniFile& ini, const std::string& iniPath) {
  const std::string folder = FolderOf(iniPath);
  // Compares the log path that ini holds at the time of the call, so that key must be set first.
  // With "/a/Plan.ini" and the log "/a/LogFile.log", "/a" is noted; a log elsewhere leaves any
  // earlier note as it was.
  if (ini.ReadString(FilesSection, LogKey, "") != DefaultLogIn(folder) ||
      ini.ReadString(FilesSection, WrittenInKey, "") == folder) {
    return;
  }
  ini.WriteString(FilesSection, WrittenInKey, folder);
}

}  // namespace norvane
