#pragma once
// ScheduleSettings, everything the user configures, and its settings file.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "ActivityLog.h"
#include "DateTime.h"
#include "FormatSettings.h"
#include "UserError.h"

namespace norvane {

class IniFile;

// "Dwn" is the lower end of a window of the clock, "Up" the upper end. NotLess and NotMore are
// durations held as times of day. Before start-up everything is zero, false or empty.
struct ScheduleSettings {
  int DebugLevel = 0;
  DateTimeValue StartFromDwn = 0;
  DateTimeValue StartFromUp = 0;
  DateTimeValue FinishFromDwn = 0;
  DateTimeValue FinishFromUp = 0;
  bool SecondTime = false;
  DateTimeValue SecondStartFromDwn = 0;
  DateTimeValue SecondStartFromUp = 0;
  DateTimeValue SecondFinishFromDwn = 0;
  DateTimeValue SecondFinishFromUp = 0;
  DateTimeValue NotLess = 0;
  DateTimeValue NotMore = 0;
  bool AddRandom = false;
  std::string PathLogFile;
  std::string PathStartFile;
  std::string PathFinishFile;

  bool operator==(const ScheduleSettings&) const = default;
};

// The values of a first start. The times do not depend on the user's time separator.
ScheduleSettings DefaultSettings(const std::string& logFile, const std::string& scheduledFile);

// Called last by a successful ReadSettings, so that its caller can show what was read.
using SettingsObserver = std::function<void(const ScheduleSettings&)>;

// What each key of the settings file stands for, so that Save leaves a key whose field the user
// did not change as the file has it, byte for byte: a value the read cut short, a level that is
// no number, the seconds of a time that its field does not show.
struct SettingsOnFile {
  // The values the keys were read as, and the same values as the window showed them: a field
  // that holds either was not changed.
  ScheduleSettings Read;
  ScheduleSettings Shown;
  // The keys before this one, in file order, stand for nothing the window shows: a read that
  // failed came to them.
  size_t FirstKnown = 0;
};

// What a read that failed left of the file, for the Save after it.
struct UnreadSettings {
  // Where Save kept the unread file, once it has: a Save that failed after keeping it does not
  // keep it again.
  std::string KeptAs;
};

// A read that stopped at a key: its message names the value.
class SettingsReadError : public UserError {
 public:
  SettingsReadError(const std::string& message, size_t keysReached)
      : UserError(message), KeysReached(keysReached) {}
  size_t KeysReached;
};

// A path holding a line break or another control character would write lines of its own into
// the settings file: it is refused with UserError naming it.
void RequireStorablePath(std::string_view path);
// Each path of `settings` as RequireStorablePath takes it.
void RequireStorablePaths(const ScheduleSettings& settings);

// Writes every field into the file, which keeps everything else it holds; times with the user's
// time separator. With `onFile`, a key whose field holds what the key stands for keeps its line
// as it is, and `onFile` then says what the file stands for after the Save. `alongside` writes
// keys of its own into the same replacement of the file, so that no reader finds the one without
// the other. Throws UserError and writes nothing for a path that cannot be stored; throws
// UserError "Unable to write to <path>" and leaves the old file whole when it cannot be written.
void SaveSettings(const std::string& path, const ScheduleSettings& settings,
                  const FormatSettings& formats, SettingsOnFile* onFile = nullptr,
                  const std::function<void(IniFile&)>& alongside = {});

// Reads every field in file order, logs what it read at the level just read, then tells the
// observer. A time that is missing or no valid time throws SettingsReadError at that key: the
// fields before it keep their new values, nothing is logged and the observer is not told.
void ReadSettings(const std::string& path, ScheduleSettings& settings,
                  const FormatSettings& formats, ActivityLog& log,
                  const SettingsObserver& observer);

}  // namespace norvane
