/*
 * Reads times typed in the user's regional form and writes dates and times by patterns. Reading
 * goes from ParseTime through ScanTime, which moves one TimeScanner over the text, checks the
 * ranges and hands the fields to EncodeTime. Writing goes through FormatDateTime, for which the
 * other text functions only build a pattern. Both directions take separators and AM/PM texts from
 * the same FormatSettings.
 */
#include "TimeText.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "UserError.h"

namespace norvane {
namespace {

// Compares byte by byte. Unequal lengths fail at once, so a piece clipped by the end of the text
// cannot match a longer word.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

enum class Marker { AM, PM };

// Reads a time text piece by piece from left to right; each Scan... consumes only on success.
class TimeScanner {
 public:
  // The scanner keeps a view and a reference, so the text and the formats must outlive it.
  TimeScanner(std::string_view text, const FormatSettings& formats)
      : text_(text), formats_(formats) {}

  void SkipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }

  bool AtEnd() const { return pos_ == text_.size(); }

  // Up to four digits, after optional blanks.
  std::optional<int> ScanNumber() {
    size_t p = pos_;
    while (p < text_.size() && text_[p] == ' ') ++p;
    int value = 0;
    size_t digits = 0;
    // The limit keeps `value` at 9999 or less. In "12345" the 5 stays unread and makes the whole
    // text fail later, while "0930" is read as hour 930 and fails the range check.
    while (p < text_.size() && digits < 4 && std::isdigit(static_cast<unsigned char>(text_[p]))) {
      value = value * 10 + (text_[p] - '0');
      ++p;
      ++digits;
    }
    if (digits == 0) return std::nullopt;
    pos_ = p;
    return value;
  }

  // A separator, after optional blanks.
  bool ScanSeparator(std::string_view separator) {
    // An empty separator would match anywhere, and ScanClock would then demand a number that need
    // not be there: a plain "9" would fail.
    if (separator.empty()) return false;
    size_t p = pos_;
    while (p < text_.size() && text_[p] == ' ') ++p;
    if (text_.substr(p, separator.size()) != separator) return false;
    pos_ = p + separator.size();
    return true;
  }

  // The user's AM/PM text or "AM"/"PM", in any case; the longest that matches.
  std::optional<Marker> ScanMarker() {
    // The user's texts stand first, so on equal length they win over the fixed ones. Taking the
    // longest match keeps a user text of "A" from consuming half of "AM" and leaving an "M" that
    // spoils the parse.
    const std::array<std::pair<std::string_view, Marker>, 4> candidates{{
        {formats_.TimeAMString, Marker::AM},
        {formats_.TimePMString, Marker::PM},
        {"AM", Marker::AM},
        {"PM", Marker::PM},
    }};
    std::optional<Marker> found;
    size_t length = 0;
    for (const auto& [marker, kind] : candidates) {
      if (marker.empty() || marker.size() <= length) continue;
      if (EqualsIgnoringCase(text_.substr(pos_, marker.size()), marker)) {
        found = kind;
        length = marker.size();
      }
    }
    // With no match `length` is 0 and the position stays. Blanks are not skipped here; ScanTime
    // does that before each try.
    pos_ += length;
    return found;
  }

 private:
  std::string_view text_;
  const FormatSettings& formats_;
  size_t pos_ = 0;
};

// The hour, then minute, second and millisecond as far as each is behind its separator; a
// separator with no number after it makes no time.
std::optional<ClockTime> ScanClock(TimeScanner& scanner, const FormatSettings& formats) {
  const std::pair<int ClockTime::*, std::string_view> parts[] = {
      {&ClockTime::Hour, {}},
      {&ClockTime::Minute, formats.TimeSeparator},
      {&ClockTime::Second, formats.TimeSeparator},
      {&ClockTime::Millisecond, formats.DecimalSeparator}};
  ClockTime time;
  for (const auto& [part, separator] : parts) {
    // The first missing separator ends the clock, and the parts not reached keep the values
    // ClockTime starts with. What is left is for ScanTime to judge.
    if (part != &ClockTime::Hour && !scanner.ScanSeparator(separator)) return time;
    const auto number = scanner.ScanNumber();
    if (!number) return std::nullopt;
    // The number after the decimal separator is a count of milliseconds, not a fraction:
    // "10:20:30.5" gives 5 ms, not 500.
    time.*part = *number;
  }
  return time;
}

std::optional<ClockTime> ScanTime(std::string_view text, const FormatSettings& formats) {
  TimeScanner scanner(text, formats);
  scanner.SkipBlanks();
  std::optional<Marker> marker = scanner.ScanMarker();

  const std::optional<ClockTime> scanned = ScanClock(scanner, formats);
  if (!scanned) return std::nullopt;
  ClockTime time = *scanned;
  scanner.SkipBlanks();
  // A marker in front rules out one behind: in "AM 5 PM" the "PM" stays unread and the text is
  // refused.
  if (!marker) {
    marker = scanner.ScanMarker();
    scanner.SkipBlanks();
  }
  if (!scanner.AtEnd()) return std::nullopt;

  if (marker) {
    // On a twelve-hour clock 0 and 13 are no hours. The remainder turns 12 into 0 before PM adds
    // its 12, so "12:30 AM" becomes 0:30, "12 PM" stays 12 and "1 PM" becomes 13.
    if (time.Hour < 1 || time.Hour > 12) return std::nullopt;
    time.Hour %= 12;
    if (*marker == Marker::PM) time.Hour += 12;
  }
  if (time.Hour > 23 || time.Minute > 59 || time.Second > 59 || time.Millisecond > 999)
    return std::nullopt;
  return time;
}

// Pads with zeros but never cuts: 7 at width 2 gives "07", 12 at width 1 gives "12".
void AppendNumber(std::string& out, int value, size_t width) {
  std::string digits = std::to_string(value);
  if (digits.size() < width) out.append(width - digits.size(), '0');
  out += digits;
}

// `pos` must be inside the pattern. The result is then at least 1, which keeps FormatDateTime's
// loop moving.
size_t RunLength(std::string_view pattern, size_t pos) {
  const auto c = std::tolower(static_cast<unsigned char>(pattern[pos]));
  size_t end = pos;
  while (end < pattern.size() && std::tolower(static_cast<unsigned char>(pattern[end])) == c) ++end;
  return end - pos;
}

bool UsesAmPm(std::string_view pattern) {
  // Adding 4 to `i`, rather than subtracting it from the size, avoids unsigned wrap-around on
  // patterns shorter than four characters.
  for (size_t i = 0; i + 4 <= pattern.size(); ++i) {
    if (EqualsIgnoringCase(pattern.substr(i, 4), "ampm")) return true;
  }
  return false;
}

// The hour as a clock shows it: 12 for midnight and noon on a twelve-hour clock.
int ShownHour(int hour, bool twelveHour) {
  if (!twelveHour) return hour;
  return hour % 12 == 0 ? 12 : hour % 12;
}

}  // namespace

DateTimeValue ParseTime(std::string_view text, const FormatSettings& formats) {
  const auto time = ScanTime(text, formats);
  if (!time) throw UserError("'" + std::string(text) + "' is not a valid time");
  return EncodeTime(*time);
}

std::string FormatDateTime(std::string_view pattern, DateTimeValue value,
                           const FormatSettings& formats) {
  const DecodedDateTime decoded = DecodeDateTime(value);
  const ClockTime& t = decoded.Time;
  // Settled before the loop because the marker usually follows the hour whose form it changes.
  const bool twelveHour = UsesAmPm(pattern);
  std::string out;
  // Tells minutes from months for "m". Separators, literal characters and "ampm" leave it set, and
  // the next field clears it: in "hh:mm" the "mm" is the minute, in "hh:nn mm" the month.
  bool afterHour = false;
  size_t pos = 0;
  while (pos < pattern.size()) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(pattern[pos])));
    // Tested before the single letters, or each "m" of "ampm" would be written as a month or
    // minute.
    if (EqualsIgnoringCase(pattern.substr(pos, 4), "ampm")) {
      out += t.Hour < 12 ? formats.TimeAMString : formats.TimePMString;
      pos += 4;
      continue;
    }
    const size_t run = RunLength(pattern, pos);
    // Longer runs are consumed whole but written as two digits, so "mmmm" gives a month number,
    // not a name.
    const size_t width = run >= 2 ? 2 : 1;
    switch (c) {
      case 'y':
        if (run >= 3) {
          AppendNumber(out, decoded.Date.Year, 4);
        } else {
          // One or two letters give two digits, padded: 2007 becomes "07".
          AppendNumber(out, decoded.Date.Year % 100, 2);
        }
        afterHour = false;
        break;
      case 'm':
        AppendNumber(out, afterHour ? t.Minute : decoded.Date.Month, width);
        afterHour = false;
        break;
      case 'd':
        AppendNumber(out, decoded.Date.Day, width);
        afterHour = false;
        break;
      case 'h':
        AppendNumber(out, ShownHour(t.Hour, twelveHour), width);
        afterHour = true;
        break;
      case 'n':
        AppendNumber(out, t.Minute, width);
        afterHour = false;
        break;
      case 's':
        AppendNumber(out, t.Second, width);
        afterHour = false;
        break;
      case '/':
        for (size_t i = 0; i < run; ++i) out += formats.DateSeparator;
        break;
      case ':':
        for (size_t i = 0; i < run; ++i) out += formats.TimeSeparator;
        break;
      default:
        // Copied from the pattern itself, not from the lowered `c`, so literal text keeps its
        // case.
        out.append(pattern.substr(pos, run));
        break;
    }
    pos += run;
  }
  return out;
}

std::string TimeToText(DateTimeValue value, const FormatSettings& formats) {
  std::string pattern = formats.LongTimeLeadingZero ? "hh:nn:ss" : "h:nn:ss";
  // The marker also switches the hour to twelve-hour form: 15:04:05 by "h:nn:ss ampm" gives
  // "3:04:05 PM" with ":" and "PM" as the user's texts.
  if (formats.LongTimeAmPm) pattern += " ampm";
  return FormatDateTime(pattern, value, formats);
}

std::string DateTimeToText(DateTimeValue value, const FormatSettings& formats) {
  std::string text = FormatDateTime(formats.ShortDateFormat, value, formats);
  if (TimeOfDay(value) != 0.0) {
    text += ' ';
    text += TimeToText(value, formats);
  }
  return text;
}

std::string LogDateTimeText(DateTimeValue value, const FormatSettings& formats) {
  // Here "mm" means minutes only because "hh" comes before it; an "mm" in the date part is still
  // the month.
  return FormatDateTime(formats.ShortDateFormat + " hh:mm:ss", value, formats);
}

}  // namespace norvane
