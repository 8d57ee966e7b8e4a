#include "Settings.h"

#include <array>
#include <string_view>
#include <variant>
#include <vector>

#include "IniFile.h"
#include "SettingsKeys.h"
#include "TimeText.h"

namespace norvane {
namespace {

constexpr std::string_view General = "Settings";
constexpr std::string_view FirstRange = "First time range";
constexpr std::string_view SecondRange = "Second time range";
constexpr std::string_view Total = "Total estimate time";
constexpr std::string_view Files = "Files";

using S = ScheduleSettings;

// The file's sections and keys in the order they are written and read.
const std::array<SettingsKey, 16> Keys{{
    {General, "DebugLevel", Quiet{&S::DebugLevel}},
    {FirstRange, "StartFromDwn", Logged{&S::StartFromDwn}},
    {FirstRange, "StartFromUp", Logged{&S::StartFromUp}},
    {FirstRange, "FinishFromDwn", Logged{&S::FinishFromDwn}},
    {FirstRange, "FinishFromUp", Logged{&S::FinishFromUp}},
    {SecondRange, "SecondTime", Quiet{&S::SecondTime}},
    {SecondRange, "SecondStartFromDwn", Logged{&S::SecondStartFromDwn}},
    {SecondRange, "SecondStartFromUp", Logged{&S::SecondStartFromUp}},
    {SecondRange, "SecondFinishFromDwn", Logged{&S::SecondFinishFromDwn}},
    {SecondRange, "SecondFinishFromUp", Logged{&S::SecondFinishFromUp}},
    {Total, "NotLess", Quiet{&S::NotLess}},
    {Total, "NotMore", Quiet{&S::NotMore}},
    {Total, "AddRandom", Quiet{&S::AddRandom}},
    {Files, "PathLogFile", Logged{&S::PathLogFile}},
    {Files, "PathStartFile", Logged{&S::PathStartFile}},
    {Files, "PathFinishFile", Logged{&S::PathFinishFile}},
}};

template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
// Clang before 17 deduces no aggregate's template arguments without this guide.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Calls `use` with the key's field of `settings`.
template <class Settings, class Use>
void WithField(const SettingsKey& key, Settings& settings, Use&& use) {
  std::visit([&](auto target) { use(settings.*target.Member); }, key.Target);
}

// The level and the flags fall back to what they were, a time or a path to nothing.
void ReadKey(const IniFile& ini, const SettingsKey& key, ScheduleSettings& settings,
             const FormatSettings& formats) {
  WithField(key, settings,
            Overloaded{
                [&](int& level) { level = ini.ReadInteger(key.Section, key.Key, level); },
                [&](DateTimeValue& time) {
                  time = ParseTime(ini.ReadString(key.Section, key.Key, ""), formats);
                },
                [&](bool& flag) { flag = ini.ReadBool(key.Section, key.Key, flag); },
                [&](std::string& path) { path = ini.ReadString(key.Section, key.Key, ""); },
            });
}

void WriteKey(IniFile& ini, const SettingsKey& key, const ScheduleSettings& settings,
              const FormatSettings& formats) {
  WithField(key, settings,
            Overloaded{
                [&](int level) { ini.WriteInteger(key.Section, key.Key, level); },
                [&](DateTimeValue time) {
                  ini.WriteString(key.Section, key.Key,
                                  FormatDateTime(PatternHourMinuteSecond, time, formats));
                },
                [&](bool flag) { ini.WriteBool(key.Section, key.Key, flag); },
                [&](const std::string& path) { ini.WriteString(key.Section, key.Key, path); },
            });
}

DateTimeValue At(int hour, int minute) { return EncodeTime({hour, minute, 0, 0}); }

}  // namespace

// The default windows allow 3 to 7 hours in the first range (3:00 to 6:00, 0:30 to 7:30) and 4 to
// 6 in the second, 7 to 13 together, so a total from NotLess to NotMore, 10 to 12 hours, can be
// reached.
ScheduleSettings DefaultSettings(const std::string& logFile, const std::string& scheduledFile) {
  ScheduleSettings s;
  s.DebugLevel = 3;
  s.StartFromDwn = At(0, 30);
  s.StartFromUp = At(3, 0);
  s.FinishFromDwn = At(6, 0);
  s.FinishFromUp = At(7, 30);
  s.SecondTime = true;
  s.SecondStartFromDwn = At(15, 0);
  s.SecondStartFromUp = At(16, 30);
  s.SecondFinishFromDwn = At(20, 30);
  s.SecondFinishFromUp = At(21, 0);
  s.NotLess = At(10, 0);
  s.NotMore = At(12, 0);
  s.AddRandom = true;
  s.PathLogFile = logFile;
  s.PathStartFile = scheduledFile;
  s.PathFinishFile = scheduledFile;
  return s;
}

void RequireStorablePath(std::string_view path) {
  // The whole path is copied even after a bad character, so the message shows all of it with each
  // control character spelled out.
  std::string shown;
  bool refused = false;
  for (const char c : path) {
    // Plain char may be signed; as unsigned, the bytes of UTF-8 letters outside ASCII are 0x80 or
    // more and pass, instead of being negative and below 0x20.
    const auto code = static_cast<unsigned char>(c);
    if (code >= 0x20 && code != 0x7F) {
      shown += c;
      continue;
    }
    refused = true;
    static constexpr char Hex[] = "0123456789ABCDEF";
    // The two halves of the byte index Hex: 0x1B gives 1 and B, shown as \x1B.
    shown += c == '\n'   ? std::string("\\n")
             : c == '\r' ? std::string("\\r")
             : c == '\t' ? std::string("\\t")
                         : std::string("\\x") + Hex[code >> 4] + Hex[code & 0xF];
  }
  if (refused) {
    throw UserError("The path \"" + shown +
                    "\" holds a line break or another control character, which the settings file "
                    "cannot keep");
  }
}

void RequireStorablePaths(const ScheduleSettings& settings) {
  for (const auto& key : Keys) {
    WithField(key, settings,
              Overloaded{[](const std::string& path) { RequireStorablePath(path); },
                         [](const auto& /*other*/) {}});
  }
}

std::string LogForm(DateTimeValue time, const FormatSettings& formats) {
  return TimeToText(time, formats);
}

std::string LogForm(const std::string& path, const FormatSettings& /*formats*/) { return path; }

void SaveSettings(const std::string& path, const ScheduleSettings& settings,
                  const FormatSettings& formats, SettingsOnFile* onFile,
                  const std::function<void(IniFile&)>& alongside) {
  RequireStorablePaths(settings);
  IniFile ini(path);
  std::vector<const SettingsKey*> written;
  for (size_t i = 0; i < Keys.size(); ++i) {
    const SettingsKey& key = Keys[i];
    const bool unchanged =
        onFile != nullptr && i >= onFile->FirstKnown &&
        std::visit(
            [&](auto target) {
              const auto& value = settings.*target.Member;
              return value == onFile->Read.*target.Member || value == onFile->Shown.*target.Member;
            },
            key.Target);
    if (unchanged && ini.HasKey(key.Section, key.Key)) continue;
    WriteKey(ini, key, settings, formats);
    written.push_back(&key);
  }
  if (alongside) alongside(ini);
  ini.UpdateFile();
  if (onFile == nullptr) return;
  for (const SettingsKey* key : written) {
    std::visit(
        [&](auto target) {
          onFile->Read.*target.Member = onFile->Shown.*target.Member = settings.*target.Member;
        },
        key->Target);
  }
  onFile->FirstKnown = 0;
}

void ReadSettings(const std::string& path, ScheduleSettings& settings,
                  const FormatSettings& formats, ActivityLog& log,
                  const SettingsObserver& observer) {
  const IniFile ini(path);
  for (size_t i = 0; i < Keys.size(); ++i) {
    const SettingsKey& key = Keys[i];
    try {
      ReadKey(ini, key, settings, formats);
    } catch (const UserError& error) {
      throw SettingsReadError(error.what(), i + 1);
    }
  }

  log.Write(1, "Read settings:");
  for (const auto& key : Keys) {
    std::visit(Overloaded{
                   [](const auto& /*quiet*/) {},
                   [&]<class Value>(const Logged<Value>& logged) {
                     log.Write(2, "Read Value: " + std::string(key.Key) + " = " +
                                      LogForm(settings.*logged.Member, formats));
                   },
               },
               key.Target);
  }
  if (observer) observer(settings);
}

}  // namespace norvane
