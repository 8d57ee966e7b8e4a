#pragma once
// DaysSettings, the days the schedule runs on, and their section of the settings file:
//   [Days]
//   Weekdays=Mon,Tue,Wed,Thu,Fri,Sat,Sun
//   FirstDay=
//   LastDay=
//   SkipDates=
// A file without the section runs every day.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DateTime.h"

namespace norvane {

class IniFile;

inline constexpr std::string_view DaysSection = "Days";

// Monday first, as the file names them: index 0 is "Mon", 6 is "Sun".
inline constexpr std::array<std::string_view, 7> WeekdayNames = {"Mon", "Tue", "Wed", "Thu",
                                                                 "Fri", "Sat", "Sun"};

struct DaysSettings {
  std::array<bool, 7> Weekdays{true, true, true, true, true, true, true};
  // Dates at 00:00; none is no limit. Between them, both included, the schedule runs.
  std::optional<DateTimeValue> FirstDay{};
  std::optional<DateTimeValue> LastDay{};
  // Dates at 00:00, in the order the user gave them.
  std::vector<DateTimeValue> SkipDates{};

  bool operator==(const DaysSettings&) const = default;
  // What a file without the section stands for.
  bool EveryDay() const { return *this == DaysSettings{}; }
};

// 0 for a Monday to 6 for a Sunday.
int WeekdayIndex(DateTimeValue day);

// "yyyy-mm-dd", the one form of a day in the file and on the command line.
std::string DayText(DateTimeValue day);
std::optional<DateTimeValue> ParseDay(std::string_view text);

// The four values as the file writes them.
std::string WeekdaysText(const std::array<bool, 7>& weekdays);
std::string SkipDatesText(const std::vector<DateTimeValue>& dates);

// The section as the file holds it: missing keys stand for every day. A value that does not read,
// or a last day before the first, throws UserError naming the key and the value.
DaysSettings ReadDaysSettings(const IniFile& ini);
// A last day before the first throws the same UserError, and nothing is written.
void RequireDaysInOrder(const DaysSettings& days);
// Writes each key whose value in the file does not already stand for `days`, a missing key
// standing for its default; a file without the section gets one, with all four keys, only where
// `days` is not every day.
void WriteDaysSettings(IniFile& ini, const DaysSettings& days);

}  // namespace norvane
