#pragma once
// The settings file's keys as a table: each key's section, name and field of ScheduleSettings,
// and whether ReadSettings reports the value it read.

#include <string>
#include <string_view>
#include <variant>

#include "DateTime.h"
#include "FormatSettings.h"
#include "Settings.h"

namespace norvane {

// A field the read takes in without a word.
template <class Value>
struct Quiet {
  Value ScheduleSettings::*Member;
};
// A field the read reports, in the log form of its type.
template <class Value>
struct Logged {
  Value ScheduleSettings::*Member;
};
// Clang before 17 deduces no aggregate's template arguments without these guides.
template <class Value>
Quiet(Value ScheduleSettings::*) -> Quiet<Value>;
template <class Value>
Logged(Value ScheduleSettings::*) -> Logged<Value>;

// How a reported value reads in the log.
std::string LogForm(DateTimeValue time, const FormatSettings& formats);
std::string LogForm(const std::string& path, const FormatSettings& formats);
// A level or a flag has no log form: a key of one marked Logged does not compile.
template <class Value>
std::string LogForm(const Value& value, const FormatSettings& formats) = delete;

// Logged only where LogForm takes the type, since the log visits every alternative.
using SettingsField = std::variant<Quiet<int>, Quiet<DateTimeValue>, Quiet<bool>,
                                   Quiet<std::string>, Logged<DateTimeValue>, Logged<std::string>>;

struct SettingsKey {
  std::string_view Section;
  std::string_view Key;
  SettingsField Target;
};

}  // namespace norvane
