// The settings file against the Windows profile API itself: what the program reads from a file,
// and what the API reads back from a file the program wrote.
#include <windows.h>

#include <gtest/gtest.h>

#include <utility>

#include "DaysSettings.h"
#include "Files.h"
#include "IniFile.h"
#include "ProfileFiles.h"
#include "Settings.h"
#include "SunSettings.h"
#include "TemporaryFolder.h"

namespace norvane {
namespace {

using testing::ProfileFile;
using testing::TemporaryFolder;
using testing::WriteFile;

constexpr const char* Missing = "<missing>";

std::wstring Wide(const std::string& utf8) { return FilePath(utf8).wstring(); }

// Through a buffer of the size the program's reads stand for, which cuts a longer value.
std::string ApiRead(const std::string& path, const std::string& section, const std::string& key) {
  wchar_t value[IniFile::MaxValueLength + 1];
  const DWORD length =
      GetPrivateProfileStringW(Wide(section).c_str(), Wide(key).c_str(), Wide(Missing).c_str(),
                               value, static_cast<DWORD>(std::size(value)), Wide(path).c_str());
  return PathText(std::filesystem::path(std::wstring(value, length)));
}

class ProfileApiTest : public ::testing::Test {
 protected:
  // A file of its own for each case: the API keeps files it has read in a cache.
  std::string NewPath() { return folder.File("case" + std::to_string(++files) + ".ini"); }

  TemporaryFolder folder;
  int files = 0;
};

TEST_F(ProfileApiTest, TheProgramReadsWhatTheApiReads) {
  for (const ProfileFile& file : testing::ProfileFiles()) {
    if (!file.asTheApiReads) continue;
    SCOPED_TRACE(file.name);
    const std::string path = NewPath();
    WriteFile(path, file.bytes);
    EXPECT_EQ(ApiRead(path, file.section, file.key), file.value.value_or(Missing));
    EXPECT_EQ(IniFile(path).ReadString(file.section, file.key, Missing),
              file.value.value_or(Missing));
  }
}

// Values in and out of the code page, written into each kind of file: the API reads back each
// one, and the key left alone reads alike to both.
TEST_F(ProfileApiTest, TheApiReadsBackWhatTheProgramWrote) {
  const std::string values[] = {
      "C:\\Users\\Jos\xC3\xA9\\LogFile.log",
      "C:\\Users\\\xD0\xAE\xD1\x80\xD0\xB8\xD0\xB9\\LogFile.log",
      "\"C:\\Program Files\\x.exe\"",
      " blank before",
  };
  for (const ProfileFile& file : testing::ProfileFiles()) {
    for (const std::string& value : values) {
      SCOPED_TRACE(std::string(file.name) + ": " + value);
      const std::string path = NewPath();
      WriteFile(path, file.bytes);
      {
        IniFile ini(path);
        ini.WriteString("Files", "PathLogFile", value);
        ini.UpdateFile();
      }
      EXPECT_EQ(ApiRead(path, "Files", "PathLogFile"), value);
      EXPECT_EQ(ApiRead(path, file.section, file.key),
                IniFile(path).ReadString(file.section, file.key, Missing));
    }
  }
}

TEST_F(ProfileApiTest, TheApiReadsTheSettingsAsTheProgramDoes) {
  const std::string path = NewPath();
  const std::string jose = "C:\\Users\\Jos\xC3\xA9\\AppData\\Local\\Programs\\Norvane";
  SaveSettings(path, DefaultSettings(jose + "\\LogFile.log", "C:\\Windows\\system32\\calc.exe"),
               FormatSettings{});
  EXPECT_EQ(ApiRead(path, "Files", "PathLogFile"), jose + "\\LogFile.log");
  EXPECT_EQ(ApiRead(path, "First time range", "StartFromDwn"), "00:30:00");
  EXPECT_EQ(ApiRead(path, "Second time range", "SecondTime"), "1");
}

// The days section both ways: the API reads what the program wrote, and the program reads what
// the API wrote, as another Windows tool would write it.
TEST_F(ProfileApiTest, TheDaysSectionReadsAlikeBothWays) {
  DaysSettings days;
  days.Weekdays = {true, false, true, false, true, false, false};
  days.FirstDay = EncodeDate({2027, 1, 11});
  days.SkipDates = {EncodeDate({2027, 1, 20}), EncodeDate({2027, 2, 10})};
  const std::string path = NewPath();
  SaveSettings(path, DefaultSettings("C:\\LogFile.log", "C:\\calc.exe"), FormatSettings{});
  {
    IniFile ini(path);
    WriteDaysSettings(ini, days);
    ini.UpdateFile();
  }
  EXPECT_EQ(ApiRead(path, "Days", "Weekdays"), "Mon,Wed,Fri");
  EXPECT_EQ(ApiRead(path, "Days", "FirstDay"), "2027-01-11");
  EXPECT_EQ(ApiRead(path, "Days", "LastDay"), "");
  EXPECT_EQ(ApiRead(path, "Days", "SkipDates"), "2027-01-20,2027-02-10");

  const std::string written = NewPath();
  SaveSettings(written, DefaultSettings("C:\\LogFile.log", "C:\\calc.exe"), FormatSettings{});
  for (const auto& [key, value] : {std::pair{L"Weekdays", L"Mon,Wed,Fri"},
                                   {L"FirstDay", L"2027-01-11"},
                                   {L"SkipDates", L"2027-01-20,2027-02-10"}}) {
    ASSERT_TRUE(WritePrivateProfileStringW(L"Days", key, value, Wide(written).c_str()));
  }
  // The API writes through its cache: this flushes it to the file.
  WritePrivateProfileStringW(nullptr, nullptr, nullptr, Wide(written).c_str());
  EXPECT_EQ(ReadDaysSettings(IniFile(written)), days);
}

// The sun's section as the API reads it back, after the days' section it follows.
TEST_F(ProfileApiTest, TheApiReadsTheSunSectionTheProgramWrote) {
  SunSettings sun;
  sun.Where = Place{-33.8667, 151.2167};
  sun.Ranges = {RangeMotion::Sunrise, RangeMotion::Clock};
  sun.ReferenceDay = EncodeDate({2027, 1, 3});
  const std::string path = NewPath();
  SaveSettings(path, DefaultSettings("C:\\LogFile.log", "C:\\calc.exe"), FormatSettings{});
  {
    IniFile ini(path);
    WriteSunSettings(ini, sun);
    ini.UpdateFile();
  }
  EXPECT_EQ(ApiRead(path, "Sun", "Latitude"), IniFile(path).ReadString("Sun", "Latitude", ""));
  EXPECT_EQ(ApiRead(path, "Sun", "FirstRange"), "sunrise");
  EXPECT_EQ(ApiRead(path, "Sun", "ReferenceDay"), "2027-01-03");
  EXPECT_EQ(ReadSunSettings(IniFile(path)), sun);
}

}  // namespace
}  // namespace norvane
