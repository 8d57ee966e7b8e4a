/*
 * Carries ScheduleSettings to and from the settings file by way of one table, Keys, whose entries
 * tie a section and key to a member pointer. The member's type picks the conversion, through
 * std::visit, for reading and for writing alike. ReadSettings fills all fields before it logs, and
 * a failure carries the number of keys reached; given that number, SaveSettings leaves alone the
 * later keys that the user did not touch. Both must therefore walk Keys in the same order.
 */
#include "Settings.h"

#include <array>
#include <string_view>
#include <variant>

#include "IniFile.h"
#include "TimeText.h"

namespace norvane {
namespace {

using Field = std::variant<int ScheduleSettings::*, DateTimeValue ScheduleSettings::*,
                           bool ScheduleSettings::*, std::string ScheduleSettings::*>;

struct SettingsKey {
  std::string_view Section;
  std::string_view Key;
  Field Target;
  // Whether ReadSettings reports the value it read.
  bool Logged;
};

constexpr std::string_view General = "Settings";
constexpr std::string_view FirstRange = "First time range";
constexpr std::string_view SecondRange = "Second time range";
constexpr std::string_view Total = "Total estimate time";
constexpr std::string_view Files = "Files";

// The file's sections and keys in the order they are written and read.
const std::array<SettingsKey, 16> Keys{{
    {General, "DebugLevel", &ScheduleSettings::DebugLevel, false},
    {FirstRange, "StartFromDwn", &ScheduleSettings::StartFromDwn, true},
    {FirstRange, "StartFromUp", &ScheduleSettings::StartFromUp, true},
    {FirstRange, "FinishFromDwn", &ScheduleSettings::FinishFromDwn, true},
    {FirstRange, "FinishFromUp", &ScheduleSettings::FinishFromUp, true},
    {SecondRange, "SecondTime", &ScheduleSettings::SecondTime, false},
    {SecondRange, "SecondStartFromDwn", &ScheduleSettings::SecondStartFromDwn, true},
    {SecondRange, "SecondStartFromUp", &ScheduleSettings::SecondStartFromUp, true},
    {SecondRange, "SecondFinishFromDwn", &ScheduleSettings::SecondFinishFromDwn, true},
    {SecondRange, "SecondFinishFromUp", &ScheduleSettings::SecondFinishFromUp, true},
    {Total, "NotLess", &ScheduleSettings::NotLess, false},
    {Total, "NotMore", &ScheduleSettings::NotMore, false},
    {Total, "AddRandom", &ScheduleSettings::AddRandom, false},
    {Files, "PathLogFile", &ScheduleSettings::PathLogFile, true},
    {Files, "PathStartFile", &ScheduleSettings::PathStartFile, true},
    {Files, "PathFinishFile", &ScheduleSettings::PathFinishFile, true},
}};

template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
// Clang before 17 deduces no aggregate's template arguments without this guide.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// A missing number or flag falls back on what the field held, and a missing path becomes empty. A
// missing time reaches ParseTime as an empty text, so it is an error and gets no default.
void ReadKey(const IniFile& ini, const SettingsKey& key, ScheduleSettings& settings,
             const FormatSettings& formats) {
  std::visit(Overloaded{
                 [&](int ScheduleSettings::*f) {
                   settings.*f = ini.ReadInteger(key.Section, key.Key, settings.*f);
                 },
                 [&](DateTimeValue ScheduleSettings::*f) {
                   settings.*f = ParseTime(ini.ReadString(key.Section, key.Key, ""), formats);
                 },
                 [&](bool ScheduleSettings::*f) {
                   settings.*f = ini.ReadBool(key.Section, key.Key, settings.*f);
                 },
                 [&](std::string ScheduleSettings::*f) {
                   settings.*f = ini.ReadString(key.Section, key.Key, "");
                 },
             },
             key.Target);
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
    // Paths are found by their type, so a string field added to Keys is checked without a change
    // here.
    if (const auto* text = std::get_if<std::string ScheduleSettings::*>(&key.Target)) {
      RequireStorablePath(settings.**text);
    }
  }
}

bool SaveSettings(const std::string& path, const ScheduleSettings& settings,
                  const FormatSettings& formats, const UnreadSettings* unread) {
  RequireStorablePaths(settings);
  IniFile ini(path);
  for (size_t i = 0; i < Keys.size(); ++i) {
    const SettingsKey& key = Keys[i];
    // With KeysReached at 3, the keys at 0 to 2 are written in any case, among them the one whose
    // value stopped the read; from 3 on, a key is left alone if its field still equals what was
    // shown.
    const bool unchanged =
        unread != nullptr && i >= unread->KeysReached &&
        std::visit([&](auto f) { return settings.*f == unread->Shown.*f; }, key.Target);
    // A key the file lacks is written even if unchanged, so the file ends up with all of them.
    if (unchanged && ini.HasKey(key.Section, key.Key)) continue;
    std::visit(
        Overloaded{
            [&](int ScheduleSettings::*f) { ini.WriteInteger(key.Section, key.Key, settings.*f); },
            [&](DateTimeValue ScheduleSettings::*f) {
              ini.WriteString(key.Section, key.Key,
                              FormatDateTime(PatternHourMinuteSecond, settings.*f, formats));
            },
            [&](bool ScheduleSettings::*f) { ini.WriteBool(key.Section, key.Key, settings.*f); },
            [&](std::string ScheduleSettings::*f) {
              ini.WriteString(key.Section, key.Key, settings.*f);
            },
        },
        key.Target);
  }
  ini.UpdateFile();
  return true;
}

bool ReadSettings(const std::string& path, ScheduleSettings& settings,
                  const FormatSettings& formats, ActivityLog& log,
                  const SettingsObserver& observer) {
  const IniFile ini(path);
  for (size_t i = 0; i < Keys.size(); ++i) {
    const SettingsKey& key = Keys[i];
    try {
      ReadKey(ini, key, settings, formats);
    } catch (const UserError& error) {
      // `i` counts from 0, so i + 1 includes the key that failed.
      throw SettingsReadError(error.what(), i + 1);
    }
  }

  // Logging waits for a pass of its own because a failure part way must leave no log lines.
  log.Write(1, "Read settings:");
  for (const auto& key : Keys) {
    if (!key.Logged) continue;
    std::string value;
    if (const auto* time = std::get_if<DateTimeValue ScheduleSettings::*>(&key.Target)) {
      value = TimeToText(settings.**time, formats);
    } else {
      // Logged entries must be times or strings: std::get throws for a number or a flag.
      value = settings.*std::get<std::string ScheduleSettings::*>(key.Target);
    }
    log.Write(2, "Read Value: " + std::string(key.Key) + " = " + value);
  }
  if (observer) observer(settings);
  return true;
}

}  // namespace norvane
