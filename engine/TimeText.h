#pragma once
// Time texts: reading a time the user or the settings file wrote, and writing dates and times in
// the user's regional forms and in the fixed patterns of the settings file and the log.

#include <string>
#include <string_view>

#include "DateTime.h"
#include "FormatSettings.h"

namespace norvane {

// Fixed patterns: ":" is the user's time separator, "/" the date separator.
inline constexpr std::string_view PatternHourMinute = "hh:nn";
inline constexpr std::string_view PatternHourMinuteSecond = "hh:nn:ss";

// A time-only value from "h", "h:m", "h:m:s" or "h:m:s<decimal>ms", with blanks before numbers and
// separators and an AM/PM marker before or after. Throws UserError "'<text>' is not a valid time".
DateTimeValue ParseTime(std::string_view text, const FormatSettings& formats);

// Writes `value` by a pattern of tokens (case-insensitive): yy yyyy, m mm (minutes right after an
// hour, else the month), d dd, h hh, n nn, s ss, ampm, "/" and ":"; other characters as they are.
std::string FormatDateTime(std::string_view pattern, DateTimeValue value,
                           const FormatSettings& formats);

// The user's long time form.
std::string TimeToText(DateTimeValue value, const FormatSettings& formats);
// The user's short date, then a blank and the long time unless the time is exactly 00:00:00.
std::string DateTimeToText(DateTimeValue value, const FormatSettings& formats);
// The date-time form of the log: short date, then " hh:mm:ss".
std::string LogDateTimeText(DateTimeValue value, const FormatSettings& formats);

}  // namespace norvane
