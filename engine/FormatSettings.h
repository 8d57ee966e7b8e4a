#pragma once
// The user's regional formats for dates and times. The window fills them from the system locale;
// tests construct other locales directly.

#include <string>

namespace norvane {

struct FormatSettings {
  std::string TimeSeparator = ":";
  std::string DateSeparator = "/";
  // Tokens d, dd, m, mm, yy, yyyy; "/" stands for DateSeparator.
  std::string ShortDateFormat = "dd/mm/yyyy";
  // The long time form: hour with or without a leading zero, then minutes and seconds, then the
  // AM/PM marker when the locale uses a 12-hour clock.
  bool LongTimeLeadingZero = true;
  bool LongTimeAmPm = false;
  std::string TimeAMString = "AM";
  std::string TimePMString = "PM";
  std::string DecimalSeparator = ".";
};

}  // namespace norvane
