// The [Days] section read and written as the settings file holds it, and the rule of which days
// the schedule runs on.

#include "DaysSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "FakeClock.h"
#include "IniFile.h"
#include "ScheduledDays.h"
#include "TemporaryFolder.h"
#include "UserError.h"

namespace norvane {
namespace {

using testing::At;
using ::testing::HasSubstr;
using testing::ReadFile;
using testing::WriteFile;

// Writes the whole file anew for each reading, so nothing stays from the row before. An empty
// `section` gives a file with no [Days] at all.
DaysSettings ReadFrom(const std::string& path, const std::string& section) {
  WriteFile(path, "[Settings]\r\nDebugLevel=3\r\n" + section);
  return ReadDaysSettings(IniFile(path));
}

TEST(DaysSettings, ReadsEachFormAUserMayWrite) {
  testing::TemporaryFolder folder;
  const std::string path = folder.File("norvane.ini");
  DaysSettings weekdays;
  weekdays.Weekdays = {true, false, false, false, true, false, false};
  DaysSettings none;
  // All seven false, which is what an empty Weekdays key has to give; a key that is missing gives
  // every day instead.
  none.Weekdays = {};
  DaysSettings away;
  away.FirstDay = At(2027, 1, 11);
  away.LastDay = At(2027, 2, 26);
  // The file names 2027-02-10 twice; it is expected here once.
  away.SkipDates = {At(2027, 2, 10), At(2027, 1, 20)};
  const struct {
    const char* name;
    std::string section;
    DaysSettings days;
  } cases[] = {
      {"no section: every day", "", {}},
      {"every key empty but Weekdays missing",
       "[Days]\r\nFirstDay=\r\nLastDay=\r\nSkipDates=\r\n",
       {}},
      {"in any order and case, blanks around", "[Days]\r\nWeekdays= fri , MON,Fri\r\n", weekdays},
      {"an empty Weekdays: none", "[Days]\r\nWeekdays=\r\n", none},
      {"an away period and dates to skip, one twice",
       "[Days]\r\nFirstDay=2027-01-11\r\nLastDay=2027-02-26\r\nSkipDates=2027-02-10, "
       "2027-01-20,2027-02-10\r\n",
       away},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadFrom(path, c.section), c.days);
  }
}

// The message has to quote the value and name its key, and for a misspelt item such as "Fry" the
// item too. 2027-02-30 has the right form yet is no day of the calendar. In the last row both
// dates read well but contradict each other, so both keys are named.
TEST(DaysSettings, AValueThatDoesNotReadIsNamedWithItsKey) {
  testing::TemporaryFolder folder;
  const std::string path = folder.File("norvane.ini");
  const struct {
    std::string section;
    std::vector<std::string> said;
  } cases[] = {
      {"[Days]\r\nWeekdays=Mon,Fry\r\n", {"\"Mon,Fry\"", "Weekdays", "\"Fry\""}},
      {"[Days]\r\nWeekdays=Mon,,Tue\r\n", {"\"Mon,,Tue\"", "Weekdays"}},
      {"[Days]\r\nFirstDay=2027-02-30\r\n", {"\"2027-02-30\"", "FirstDay", "yyyy-mm-dd"}},
      {"[Days]\r\nLastDay=3.1.2027\r\n", {"\"3.1.2027\"", "LastDay"}},
      {"[Days]\r\nSkipDates=2027-01-20,tomorrow\r\n", {"SkipDates", "\"tomorrow\""}},
      {"[Days]\r\nFirstDay=2027-02-01\r\nLastDay=2027-01-31\r\n",
       {"LastDay", "2027-01-31", "FirstDay", "2027-02-01"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.section);
    try {
      ReadFrom(path, c.section);
      ADD_FAILURE() << "read without a word";
    } catch (const UserError& error) {
      for (const std::string& part : c.said) EXPECT_THAT(error.what(), HasSubstr(part));
    }
  }
}

TEST(DaysSettings, ASaveWritesTheSectionOnlyWhereItSaysSomething) {
  testing::TemporaryFolder folder;
  const std::string path = folder.File("norvane.ini");
  const std::string parts = "[Settings]\r\nDebugLevel=3\r\n";
  // Goes the way of a Save: the file is read, changed through WriteDaysSettings and written by
  // UpdateFile. The result is the text on disk, so lines that had to stay untouched can be
  // compared exactly.
  const auto saved = [&](const std::string& before, const DaysSettings& days) {
    WriteFile(path, before);
    IniFile ini(path);
    WriteDaysSettings(ini, days);
    ini.UpdateFile();
    return ReadFile(path);
  };
  EXPECT_EQ(saved(parts, {}), parts) << "a file without the section gains none for every day";

  DaysSettings weekdays;
  weekdays.Weekdays = {true, true, true, true, true, false, false};
  weekdays.SkipDates = {At(2027, 1, 20)};
  EXPECT_EQ(saved(parts, weekdays),
            parts +
                "\r\n[Days]\r\nWeekdays=Mon,Tue,Wed,Thu,Fri\r\nFirstDay=\r\n"
                "LastDay=\r\nSkipDates=2027-01-20\r\n");

  // Keys that already stand for their values keep their lines as the user wrote them, and keys
  // left out stay out while they stand for their defaults.
  const std::string handWritten = parts + "[Days]\r\nWeekdays=fri, mon,tue,wed,thu\r\n";
  weekdays.SkipDates = {};
  // The handwritten list gives the same five weekdays, so its order and its blank stay. With a
  // last day set below, that one line is added while FirstDay and SkipDates remain absent.
  EXPECT_EQ(saved(handWritten, weekdays), handWritten);
  weekdays.LastDay = At(2027, 3, 31);
  EXPECT_EQ(saved(handWritten, weekdays), handWritten + "LastDay=2027-03-31\r\n");

  DaysSettings backwards;
  backwards.FirstDay = At(2027, 2, 1);
  backwards.LastDay = At(2027, 1, 1);
  EXPECT_THROW(saved(parts, backwards), UserError);
  EXPECT_EQ(ReadFile(path), parts) << "a refused Save writes nothing";
}

// The rule goes by the date, not the time of day, and a scheduled day is its own next day. From
// Friday the 15th, a date to skip, the search passes the weekend and Monday the 18th, also
// skipped, and gives Tuesday the 19th. The 30th is a Saturday too, but the last day is the reason
// given.
TEST(ScheduledDays, EachDayIsLeftOutForItsReasonAndTheNextIsFound) {
  DaysSettings days;
  days.Weekdays = {true, true, true, true, true, false, false};
  days.FirstDay = At(2027, 1, 11);
  days.LastDay = At(2027, 1, 29);
  days.SkipDates = {At(2027, 1, 15), At(2027, 1, 18)};
  const struct {
    DateTimeValue day;
    std::optional<LeftOut> why;
    std::optional<DateTimeValue> next;
  } cases[] = {
      {At(2027, 1, 4, 13, 0), LeftOut::BeforeFirstDay, At(2027, 1, 11)},
      {At(2027, 1, 11), std::nullopt, At(2027, 1, 11)},
      {At(2027, 1, 15, 23, 59), LeftOut::DateToSkip, At(2027, 1, 19)},
      {At(2027, 1, 16), LeftOut::NotWeekday, At(2027, 1, 19)},
      {At(2027, 1, 29, 8, 0), std::nullopt, At(2027, 1, 29)},
      {At(2027, 1, 30), LeftOut::AfterLastDay, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(DayText(c.day));
    EXPECT_EQ(WhyLeftOut(days, c.day), c.why);
    EXPECT_EQ(NextScheduledDay(days, c.day), c.next);
  }
  days.Weekdays = {};
  // Without a last day there is no end date to stop the search, and it still has to finish and
  // give no day.
  days.LastDay.reset();
  EXPECT_EQ(NextScheduledDay(days, At(2027, 1, 4)), std::nullopt) << "no weekday ticked";
  days.Weekdays = {false, false, false, false, false, false, true};
  // Sunday is the one weekday ticked and three Sundays are skipped, so the search goes 27 days,
  // from 11 January to 7 February; looking one week ahead would not find it.
  days.SkipDates = {At(2027, 1, 17), At(2027, 1, 24), At(2027, 1, 31)};
  EXPECT_EQ(NextScheduledDay(days, At(2027, 1, 11)), At(2027, 2, 7))
      << "past a Sunday skipped each week";
}

TEST(ScheduledDays, WeekdaysAndDaysReadAsTheCalendarHasThem) {
  EXPECT_EQ(WeekdayIndex(At(2027, 1, 4)), 0);  // a Monday
  // A minute before midnight on a Sunday still counts as Sunday: index 6, the last of a week that
  // begins with Monday at 0.
  EXPECT_EQ(WeekdayIndex(At(2027, 1, 10, 23, 59)), 6);
  EXPECT_EQ(WeekdayIndex(At(1899, 12, 30)), 5);
  EXPECT_EQ(WeekdayIndex(At(2024, 2, 29)), 3);
  EXPECT_EQ(ParseDay("2024-02-29"), At(2024, 2, 29));
  // These fail for a 29 February outside a leap year, a month 13, a month of one digit, a day 0,
  // and a short year with a letter at the end.
  for (const char* text : {"2023-02-29", "2027-13-01", "2027-1-01", "2027-01-00", "27-01-01x"}) {
    EXPECT_EQ(ParseDay(text), std::nullopt) << text;
  }
  EXPECT_EQ(DayText(At(2027, 3, 4, 18, 0)), "2027-03-04");
}

}  // namespace
}  // namespace norvane
