#include "SettingsFileSave.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "DaysSettings.h"
#include "Files.h"
#include "IniFile.h"
#include "SettingsFileChecks.h"
#include "StartupPlaces.h"
#include "SunSettings.h"
#include "UserError.h"

namespace norvane {
namespace {

std::string KeptLine(const std::string& kept) {
  return "The settings file could not be read; kept as " + kept;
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

}  // namespace

void SaveSettingsFile(Engine& engine, const std::string& iniPath) {
  std::optional<UnreadSettings>& unread = engine.SettingsFileUnread;
  // A refused Save writes nothing, not even the copy of the unread file.
  RequireStorablePaths(engine.Settings);
  RequireDaysInOrder(engine.Days);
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
  SunSettings sun = engine.Sun;
  try {
    SaveSettings(iniPath, engine.Settings, engine.Formats, &engine.SettingsFile, [&](IniFile& ini) {
      WriteDaysSettings(ini, engine.Days);
      sun = SunToSave(engine.Sun, ReadableSunSettings(ini).value_or(SunSettings{}),
                      engine.SettingsFile, engine.Settings, engine.Ports.clock.Now());
      WriteSunSettings(ini, sun);
      NoteFolderWrittenIn(ini, iniPath);
    });
  } catch (const UserError&) {
    if (moved) {
      std::error_code ignored;
      std::filesystem::rename(FilePath(unread->KeptAs), FilePath(iniPath), ignored);
      unread->KeptAs.clear();
    }
    throw;
  }
  engine.Sun = sun;
  if (moved) engine.Log.Write(1, KeptLine(unread->KeptAs));
  unread.reset();
}

}  // namespace norvane
