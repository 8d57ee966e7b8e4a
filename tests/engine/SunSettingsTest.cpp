// The [Sun] section read and written as the settings file holds it, and the reference day a Save
// gives the moving ranges.

#include "SunSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeClock.h"
#include "IniFile.h"
#include "TemporaryFolder.h"
#include "UserError.h"

namespace norvane {
namespace {

using testing::At;
using ::testing::HasSubstr;
using testing::ReadFile;
using testing::T;
using testing::WriteFile;

// Takes the sun settings through real ini files in both directions, then checks which reference
// day a save would keep. Parts is the section that stands ahead of [Sun] in these files, so a save
// that disturbed other settings would show. ReadFrom writes a file and parses it in one step, for
// the two reading tests and for the read-back after a save. The last test uses no file: it hands
// SunToSave old and new settings with a date and looks at the result.
constexpr const char* Parts = "[Settings]\r\nDebugLevel=3\r\n";

// Replaces whatever the last case left at path, so one path serves a whole table. An exception
// raised by the parse passes through to the caller, which the test of unreadable values depends
// on.
SunSettings ReadFrom(const std::string& path, const std::string& section) {
  WriteFile(path, Parts + section);
  return ReadSunSettings(IniFile(path));
}

TEST(SunSettings, ReadsEachFormAUserMayWrite) {
  testing::TemporaryFolder folder;
  const std::string path = folder.File("norvane.ini");
  SunSettings berlin;
  berlin.Where = Place{52.5167, 13.3833};
  berlin.Ranges = {RangeMotion::Clock, RangeMotion::Sunset};
  berlin.ReferenceDay = At(2027, 1, 3);
  SunSettings south;
  south.Where = Place{-33.9, -70};
  // This case's text has no SecondRange and no ReferenceDay, so the expected second range is Clock
  // and the day keeps its default.
  south.Ranges = {RangeMotion::Sunrise, RangeMotion::Clock};
  const struct {
    const char* Name;
    std::string Section;
    SunSettings Sun;
  } cases[] = {
      {"no section: the clock, the zone's city", "", {}},
      {"empty place and day", "[Sun]\r\nLatitude=\r\nLongitude= \r\nReferenceDay=\r\n", {}},
      {"the issue's example",
       "[Sun]\r\nLatitude=52.5167\r\nLongitude=13.3833\r\nFirstRange=clock\r\n"
       "SecondRange=sunset\r\nReferenceDay=2027-01-03\r\n",
       berlin},
      {"blanks around, a range missing",
       "[Sun]\r\nLatitude= -33.9\r\nLongitude=-70 \r\n"
       "FirstRange= sunrise\r\n",
       south},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(ReadFrom(path, c.Section), c.Sun);
  }
}

// A row passes only if the message holds all its fragments: the value in quotes as the user wrote
// it, and the key. A latitude alone must name both keys, and "Sunset" with a capital is refused
// because range names are matched by case.
TEST(SunSettings, AValueThatDoesNotReadIsNamedWithItsKey) {
  testing::TemporaryFolder folder;
  const std::string path = folder.File("norvane.ini");
  const struct {
    std::string Section;
    std::vector<std::string> Said;
  } cases[] = {
      {"[Sun]\r\nLatitude=52,5\r\nLongitude=13\r\n", {"\"52,5\"", "Latitude", "[Sun]"}},
      {"[Sun]\r\nLatitude=52.5\r\nLongitude=east\r\n", {"\"east\"", "Longitude"}},
      {"[Sun]\r\nLatitude=91\r\nLongitude=13\r\n", {"\"91\"", "Latitude", "90 degrees"}},
      {"[Sun]\r\nLatitude=52\r\nLongitude=-180.5\r\n", {"\"-180.5\"", "180 degrees"}},
      {"[Sun]\r\nLatitude=52.5\r\n", {"\"52.5\"", "Latitude", "Longitude"}},
      {"[Sun]\r\nFirstRange=dusk\r\n", {"\"dusk\"", "FirstRange", "clock, sunset and sunrise"}},
      {"[Sun]\r\nSecondRange=Sunset\r\n", {"\"Sunset\"", "SecondRange"}},
      {"[Sun]\r\nReferenceDay=3.1.2027\r\n", {"\"3.1.2027\"", "ReferenceDay", "yyyy-mm-dd"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Section);
    try {
      ReadFrom(path, c.Section);
      // The checks sit in the catch block, so without this line a value accepted by mistake would
      // pass unnoticed.
      ADD_FAILURE() << "read without a word";
    } catch (const UserError& error) {
      for (const std::string& part : c.Said) EXPECT_THAT(error.what(), HasSubstr(part));
    }
  }
}

TEST(SunSettings, ASaveWritesTheSectionOnlyWhereItSaysSomething) {
  testing::TemporaryFolder folder;
  const std::string path = folder.File("norvane.ini");
  const std::string parts = Parts;
  // Returns the bytes on disk after UpdateFile, so the checks below compare the whole file, line
  // ends and the other section included.
  const auto saved = [&](const std::string& before, const SunSettings& sun) {
    WriteFile(path, before);
    IniFile ini(path);
    WriteSunSettings(ini, sun);
    ini.UpdateFile();
    return ReadFile(path);
  };
  EXPECT_EQ(saved(parts, {}), parts) << "a file without the section gains none for the default";

  SunSettings sunset;
  sunset.Where = Place{52.5167, 13.3833};
  sunset.Ranges = {RangeMotion::Clock, RangeMotion::Sunset};
  sunset.ReferenceDay = At(2027, 1, 3);
  const std::string written = parts +
                              "\r\n[Sun]\r\nLatitude=52.5167\r\nLongitude=13.3833\r\n"
                              "FirstRange=clock\r\nSecondRange=sunset\r\n"
                              "ReferenceDay=2027-01-03\r\n";
  EXPECT_EQ(saved(parts, sunset), written);
  // ReadFrom puts Parts in front again, so it is cut off here to keep it from standing in the file
  // twice.
  EXPECT_EQ(ReadFrom(path, written.substr(parts.size())), sunset) << "read back";

  // Keys that already stand for their values keep their lines as the user wrote them.
  const std::string handWritten =
      parts +
      "[Sun]\r\nLatitude=52.51670\r\nLongitude= 13.3833\r\nSecondRange=sunset\r\n"
      "ReferenceDay=2027-01-03\r\n";
  // 52.51670 equals 52.5167, the blank before 13.3833 does not count, and the missing FirstRange
  // already means clock, so no line changes or is added.
  EXPECT_EQ(saved(handWritten, sunset), handWritten);
  // Sunrise is no longer what a missing key means, so the line must appear. It goes at the end of
  // the section, after ReferenceDay, not where a new section would have it.
  sunset.Ranges[0] = RangeMotion::Sunrise;
  EXPECT_EQ(saved(handWritten, sunset), handWritten + "FirstRange=sunrise\r\n");
}

TEST(SunSettings, ASaveRenewsTheReferenceDayOnlyForAChangeThatMovesARange) {
  const DateTimeValue january = At(2027, 1, 3);
  // The time of day is there to be dropped: the renewed day is expected as plain 14 June.
  const DateTimeValue june = At(2027, 6, 14, 18, 30);
  SunSettings onFile;
  onFile.Ranges = {RangeMotion::Clock, RangeMotion::Sunset};
  onFile.ReferenceDay = january;
  ScheduleSettings read;
  read.StartFromDwn = T(9, 0);
  read.SecondStartFromDwn = T(18, 0);
  const SettingsOnFile file{read, read, 0};

  // Works on a copy of read, so each row differs from the file in the one field it names.
  const auto changed = [&](DateTimeValue ScheduleSettings::*field, DateTimeValue value) {
    ScheduleSettings times = read;
    times.*field = value;
    return times;
  };
  SunSettings firstToo = onFile;
  firstToo.Ranges[0] = RangeMotion::Sunrise;
  // One choice changes here too, but no range is left that follows the sun, so the January day
  // stays.
  SunSettings allClock = onFile;
  allClock.Ranges[1] = RangeMotion::Clock;
  const struct {
    const char* Name;
    SunSettings Sun;
    ScheduleSettings Times;
    DateTimeValue ReferenceDay;
  } cases[] = {
      {"nothing changed", onFile, read, january},
      {"a clock range's time changed", onFile, changed(&ScheduleSettings::StartFromDwn, T(9, 30)),
       january},
      {"the moving range's time changed", onFile,
       changed(&ScheduleSettings::SecondStartFromDwn, T(18, 30)), At(2027, 6, 14)},
      {"a range's choice changed", firstToo, read, At(2027, 6, 14)},
      {"no range moves any more", allClock, read, january},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const SunSettings saved = SunToSave(c.Sun, onFile, file, c.Times, june);
    EXPECT_EQ(saved.ReferenceDay, c.ReferenceDay);
    EXPECT_EQ(saved.Ranges, c.Sun.Ranges);
  }
}

}  // namespace
}  // namespace norvane
