#pragma once
// Where a program's files are kept: the settings file, the log and the plan, beside the executable
// or apart from it.

#include <filesystem>
#include <string>
#include <string_view>

namespace norvane {

class IniFile;

// The executable's full path with its extension replaced by ".ini".
std::string SettingsPathFor(std::string_view executablePath);
// The plan of the executable's schedule in `folder`: named as its settings file, with ".plan".
std::string PlanPathFor(std::string_view executablePath, const std::filesystem::path& folder);
// "LogFile.log" in the executable's folder.
std::string DefaultLogPathFor(std::string_view executablePath);
// "LogFile.log" in `folder`.
std::string DefaultLogIn(std::string_view folder);
// The folder a file is in, as the user sees paths.
std::string FolderOf(std::string_view path);

// A portable copy's settings name its log by its full path, which stops being the copy's own once
// its folder is moved or copied: so the settings file also notes the folder it was written in,
// where the log it names is the default one there. The noted folder, or empty where none is, as
// in the files of earlier versions.
std::string FolderWrittenIn(const std::string& iniPath);
// Notes in `ini`, the settings file at `iniPath` as it is about to be written, the file's own
// folder, where the log it names is the default one there and it notes another folder or none.
void NoteFolderWrittenIn(IniFile& ini, const std::string& iniPath);

// Where a program's files are. The program folder, from which relative paths are taken, is the
// executable's wherever the files are kept.
struct StartupPlaces {
  std::string ExecutablePath;
  // The start and finish file of a first start.
  std::string DefaultScheduledFile;
  std::string SettingsPath;
  // The log of a first start, and of a settings file that names none.
  std::string DefaultLogPath;
  // Where the files are kept apart from the executable: the settings file beside it, which an
  // administrator may have placed there for a first start to take its values from. Empty for a
  // portable copy, whose settings file that is.
  std::string PlacedSettingsPath;
  // The schedule kept between runs: with the lock, since it belongs to this machine's runs, which
  // only the copy holding the lock makes.
  std::string PlanPath;
};

// A portable copy's places: every file beside the executable.
StartupPlaces PlacesBeside(std::string executablePath, std::string defaultScheduledFile);
// An installed copy's places: the settings file, named as beside the executable, in
// `settingsFolder`, and the log in `logFolder`.
StartupPlaces PlacesApart(std::string executablePath, std::string defaultScheduledFile,
                          std::string_view settingsFolder, std::string_view logFolder);

}  // namespace norvane
