/*
 * Checks both directions of the time-text functions: parsing typed text into a time, and writing a
 * date-time out under different locale settings. Four small builders supply the settings. One
 * table test feeds texts to the parser, a second compares written forms with literal strings, and
 * the last joins the two by parsing what was written. No state is shared between the tests, so
 * they can run in any order.
 */
#include "TimeText.h"

#include <gtest/gtest.h>

#include <optional>

#include "FakeClock.h"
#include "UserError.h"

namespace norvane {
namespace {

using testing::At;

FormatSettings TwentyFourHour() { return {}; }

// Time separator ".", decimal separator ",".
FormatSettings DotSeparated() {
  FormatSettings f;
  f.TimeSeparator = ".";
  f.DateSeparator = ".";
  f.ShortDateFormat = "dd/mm/yyyy";
  f.DecimalSeparator = ",";
  return f;
}

// Hours are written without a leading zero and with a marker, so 13:00 becomes "1:00:00 PM", and
// the month comes first, so 3 January 2026 becomes "1/3/2026".
FormatSettings TwelveHour() {
  FormatSettings f;
  f.ShortDateFormat = "m/d/yyyy";
  f.LongTimeLeadingZero = false;
  f.LongTimeAmPm = true;
  return f;
}

// Only the markers differ from the defaults. The written long time stays in 24-hour form, so these
// markers matter for reading alone.
FormatSettings GermanMarkers() {
  FormatSettings f;
  f.TimeAMString = "vorm.";
  f.TimePMString = "nachm.";
  return f;
}

struct ParseCase {
  const char* locale;
  FormatSettings formats;
  const char* text;
  std::optional<ClockTime> expected;  // nullopt: not a valid time
};

// Returns an optional so that a table row can hold either a time or nullopt. The last argument
// counts whole milliseconds, not a decimal fraction: "15,5" is expected as 15 seconds and 5 ms,
// not 500.
std::optional<ClockTime> HM(int h, int m, int s = 0, int ms = 0) { return ClockTime{h, m, s, ms}; }

TEST(TimeTextTest, ParseTimeAcceptsEveryFormAndRefusesTheRest) {
  const auto std24 = TwentyFourHour();
  const auto dot = DotSeparated();
  const auto ampm = TwelveHour();
  const auto german = GermanMarkers();
  // Missing parts count as zero, so "7" is 7:00. A marker limits the hour to 1 to 12: "12:00 AM"
  // is 0:00, while "13 PM" and "0:30 AM" are refused. Spaces around the parts are accepted, a tab
  // is not.
  const ParseCase cases[] = {
      {"24h", std24, "7", HM(7, 0)},
      {"24h", std24, "07:30", HM(7, 30)},
      {"24h", std24, "7:30:15", HM(7, 30, 15)},
      {"24h", std24, "07:30:15.250", HM(7, 30, 15, 250)},
      {"24h", std24, " 7:30", HM(7, 30)},
      {"24h", std24, "07:3 ", HM(7, 3)},
      {"24h", std24, "7 : 30 : 15", HM(7, 30, 15)},
      {"24h", std24, "23:59:59", HM(23, 59, 59)},
      {"24h", std24, "00:00", HM(0, 0)},
      {"24h", std24, "7:30 PM", HM(19, 30)},
      {"24h", std24, "7:30pm", HM(19, 30)},
      {"24h", std24, "pm 7:30", HM(19, 30)},
      {"24h", std24, "Am 12:15", HM(0, 15)},
      {"24h", std24, "12 PM", HM(12, 0)},
      {"24h", std24, "12:00 AM", HM(0, 0)},
      {"24h", std24, "", std::nullopt},
      {"24h", std24, "   ", std::nullopt},
      {"24h", std24, "  :  ", std::nullopt},
      {"24h", std24, "24:00", std::nullopt},
      {"24h", std24, "7:60", std::nullopt},
      {"24h", std24, "7:30:60", std::nullopt},
      {"24h", std24, "7:30:15.1000", std::nullopt},
      {"24h", std24, "13 PM", std::nullopt},
      {"24h", std24, "0:30 AM", std::nullopt},
      {"24h", std24, "AM 7:30 PM", std::nullopt},
      {"24h", std24, "7:", std::nullopt},
      {"24h", std24, ":30", std::nullopt},
      {"24h", std24, "7:30:", std::nullopt},
      {"24h", std24, "7:30:15.", std::nullopt},
      {"24h", std24, "7:30:15:10", std::nullopt},
      {"24h", std24, "7.30", std::nullopt},
      {"24h", std24, "12345", std::nullopt},
      {"24h", std24, "-7:30", std::nullopt},
      {"24h", std24, "7:30 XM", std::nullopt},
      {"24h", std24, "7:30\t", std::nullopt},
      {"dot", dot, "7.30", HM(7, 30)},
      {"dot", dot, "07.30.15,5", HM(7, 30, 15, 5)},
      {"dot", dot, "7:30", std::nullopt},
      {"12h", ampm, "7:30:00 PM", HM(19, 30)},
      {"12h", ampm, "12:05:00 AM", HM(0, 5)},
      {"12h", ampm, "19:30", HM(19, 30)},
      {"german", german, "7:30 nachm.", HM(19, 30)},
      {"german", german, "VORM. 7:30", HM(7, 30)},
      {"german", german, "7:30 PM", HM(19, 30)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " '" + c.text + "'");
    if (c.expected) {
      // A UserError thrown here is not caught, so wrongly refusing a valid text ends the whole
      // test and leaves the later rows unchecked.
      EXPECT_DOUBLE_EQ(ParseTime(c.text, c.formats), EncodeTime(*c.expected));
    } else {
      try {
        ParseTime(c.text, c.formats);
        ADD_FAILURE() << "should not be a valid time";
      } catch (const UserError& error) {
        // The message must quote the text exactly as typed, surrounding spaces included.
        EXPECT_EQ(error.what(), "'" + std::string(c.text) + "' is not a valid time");
      }
    }
  }
}

TEST(TimeTextTest, TextFormsFollowTheLocale) {
  // Single-digit time parts show the leading zeros, and day 22 cannot be mistaken for a month.
  const DateTimeValue morning = At(2026, 12, 22, 7, 5, 9);
  const DateTimeValue afternoon = At(2026, 1, 3, 13, 0, 0);
  // With no time part, the combined form gives the date alone, while the time form still gives
  // "12:00:00 AM".
  const DateTimeValue midnight = At(2026, 12, 22);
  FormatSettings iso;
  // The pattern below keeps its slashes, yet "2026-12-22" is expected: a slash stands for the date
  // separator.
  iso.DateSeparator = "-";
  iso.ShortDateFormat = "yyyy/mm/dd";
  const struct {
    const char* name;
    std::string actual, expected;
  } cases[] = {
      {"hh:nn", FormatDateTime(PatternHourMinute, morning, TwentyFourHour()), "07:05"},
      {"hh:nn dot", FormatDateTime(PatternHourMinute, morning, DotSeparated()), "07.05"},
      {"hh:nn:ss", FormatDateTime(PatternHourMinuteSecond, morning, TwentyFourHour()), "07:05:09"},
      {"hhmmss", FormatDateTime("hhmmss", morning, DotSeparated()), "070509"},
      {"long time 24h", TimeToText(morning, TwentyFourHour()), "07:05:09"},
      {"long time 12h morning", TimeToText(morning, TwelveHour()), "7:05:09 AM"},
      {"long time 12h afternoon", TimeToText(afternoon, TwelveHour()), "1:00:00 PM"},
      {"long time 12h midnight", TimeToText(midnight, TwelveHour()), "12:00:00 AM"},
      {"date time", DateTimeToText(morning, TwentyFourHour()), "22/12/2026 07:05:09"},
      {"date time 12h", DateTimeToText(afternoon, TwelveHour()), "1/3/2026 1:00:00 PM"},
      {"date at midnight", DateTimeToText(midnight, TwentyFourHour()), "22/12/2026"},
      {"date time dot", DateTimeToText(morning, DotSeparated()), "22.12.2026 07.05.09"},
      {"log form", LogDateTimeText(morning, TwentyFourHour()), "22/12/2026 07:05:09"},
      {"log form iso", LogDateTimeText(morning, iso), "2026-12-22 07:05:09"},
      {"log form 12h", LogDateTimeText(afternoon, TwelveHour()), "1/3/2026 13:00:00"},
      {"two-digit year", FormatDateTime("d/m/yy", morning, TwentyFourHour()), "22/12/26"},
      {"upper-case pattern", FormatDateTime("YYYY/MM/DD hh:mm:ss", morning, TwentyFourHour()),
       "2026/12/22 07:05:09"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.actual, c.expected);
  }
}

TEST(TimeTextTest, WrittenTimesReadBackInEveryLocale) {
  for (const auto& formats : {TwentyFourHour(), DotSeparated(), TwelveHour(), GermanMarkers()}) {
    // Steps of 7 minutes share no factor with 60, so each minute value from 0 to 59 turns up; the
    // last time is 23:55:55.
    for (int minute = 0; minute < 24 * 60; minute += 7) {
      // Milliseconds stay zero because neither written form carries them, and they would be lost
      // on the way back.
      const DateTimeValue time = EncodeTime({minute / 60, minute % 60, minute % 60, 0});
      SCOPED_TRACE(TimeToText(time, formats));
      EXPECT_DOUBLE_EQ(ParseTime(FormatDateTime(PatternHourMinuteSecond, time, formats), formats),
                       time);
      // In the 12-hour locale this depends on the marker: 19:01:01 is written "7:01:01 PM" and
      // must not come back as morning.
      EXPECT_DOUBLE_EQ(ParseTime(TimeToText(time, formats), formats), time);
    }
  }
}

}  // namespace
}  // namespace norvane
