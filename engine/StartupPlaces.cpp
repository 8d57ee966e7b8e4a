#include "StartupPlaces.h"

#include "Files.h"

namespace norvane {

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

}  // namespace norvane
