/*
 * Checks how settings are saved to an INI file, read back and reported when they are bad. Most
 * tests write a variant of one complete text, DefaultsFile, into a temporary folder, call
 * SaveSettings or ReadSettings on it, and compare the fields, the log lines or the file's bytes.
 * The fixture holds the settings, formats, log and observer count that a read works on, so a test
 * or loop that reads more than once resets what would otherwise carry over. Derived fixtures add
 * two subjects: lines that a save must leave untouched, and places that refuse writing.
 */
#include "Settings.h"

#include <functional>
#include <optional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FakeClock.h"
#include "Files.h"
#include "IniFile.h"
#include "PlatformFacts.h"
#include "TemporaryFolder.h"
#include "TimeText.h"
#include "UserError.h"

namespace norvane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::ReadFile;
using testing::TemporaryFolder;
using testing::WriteFile;

using testing::T;

// Every field away from its default, times with seconds.
ScheduleSettings Unusual() {
  ScheduleSettings s;
  s.DebugLevel = -2;
  // The times all differ from one another, so two keys swapped in the reader or the writer make
  // the comparison after a round trip fail.
  s.StartFromDwn = T(1, 2, 3);
  s.StartFromUp = T(4, 5, 6);
  s.FinishFromDwn = T(7, 8, 9);
  s.FinishFromUp = T(10, 11, 12);
  s.SecondTime = false;
  s.SecondStartFromDwn = T(13, 14, 15);
  s.SecondStartFromUp = T(16, 17, 18);
  s.SecondFinishFromDwn = T(19, 20, 21);
  s.SecondFinishFromUp = T(22, 23, 24);
  s.NotLess = T(8, 30, 1);
  s.NotMore = T(23, 59, 59);
  s.AddRandom = true;
  // The blanks here and in the next path check that a value is not cut at its first blank.
  s.PathLogFile = "/var/tmp/my log.log";
  s.PathStartFile = "/opt/app/start me.sh";
  s.PathFinishFile = "C:\\Windows\\system32\\calc.exe";
  return s;
}

// Tests find pieces of this text by their exact spelling and replace a fixed number of characters,
// such as 12 for "SecondTime=1". A value changed here must be changed in those searches, lengths
// and expected results too.
constexpr const char* DefaultsFile =
    "[Settings]\nDebugLevel=3\n"
    "[First time range]\nStartFromDwn=00:30:00\nStartFromUp=03:00:00\n"
    "FinishFromDwn=06:00:00\nFinishFromUp=07:30:00\n"
    "[Second time range]\nSecondTime=1\nSecondStartFromDwn=15:00:00\nSecondStartFromUp=16:30:00\n"
    "SecondFinishFromDwn=20:30:00\nSecondFinishFromUp=21:00:00\n"
    "[Total estimate time]\nNotLess=10:00:00\nNotMore=12:00:00\nAddRandom=1\n"
    "[Files]\nPathLogFile=/log\nPathStartFile=/start\nPathFinishFile=/finish\n";

// GoogleTest builds a new fixture for each test, so files, settings and counts never pass from one
// test to another; within one test they do.
class SettingsTest : public ::testing::Test {
 protected:
  // Reads the file at `path` into `settings`, recording whether the observer was told.
  void Read(const std::string& file) {
    // The observer only counts its calls. A read that throws before telling it leaves the count as
    // it was, which the bad-time test relies on.
    ReadSettings(file, settings, formats, log, [this](const ScheduleSettings&) { ++observed; });
  }

  // The non-blank lines of a file, each ended by the platform's line end, so the test is
  // independent of the INI writer's spacing.
  static std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    const std::string bytes = ReadFile(path);
    // The view points into `bytes`, which therefore has to live as long as the loop; the lines
    // themselves are copied out.
    std::string_view text = bytes;
    const std::string_view end = testing::SettingsLineEnd;
    while (!text.empty()) {
      const size_t found = text.find(end);
      if (found == std::string_view::npos) {
        lines.emplace_back(text);  // an unended line fails the comparison
        break;
      }
      // A line end found at position 0 is a blank line and is left out.
      if (found > 0) lines.emplace_back(text.substr(0, found));
      // Dropping the line together with its end brings the next line to the front, and the loop
      // stops once nothing is left.
      text.remove_prefix(found + end.size());
    }
    return lines;
  }

  TemporaryFolder folder;
  // Members are initialised in the order they are declared, so `folder` must stay above `path`,
  // and `settings` above `log`, whose initialiser names settings.DebugLevel.
  const std::string path = folder.File("norvane.ini");
  FormatSettings formats;
  ScheduleSettings settings;
  ActivityLog log{settings.DebugLevel};
  int observed = 0;
};

TEST_F(SettingsTest, SavedFileListsSectionsAndKeysInOrder) {
  // DefaultSettings uses its second argument for both programs, which is why PathFinishFile is
  // expected to be /start as well.
  SaveSettings(path, DefaultSettings("/log", "/start"), formats);
  EXPECT_THAT(
      Lines(path),
      ElementsAre("[Settings]", "DebugLevel=3", "[First time range]", "StartFromDwn=00:30:00",
                  "StartFromUp=03:00:00", "FinishFromDwn=06:00:00", "FinishFromUp=07:30:00",
                  "[Second time range]", "SecondTime=1", "SecondStartFromDwn=15:00:00",
                  "SecondStartFromUp=16:30:00", "SecondFinishFromDwn=20:30:00",
                  "SecondFinishFromUp=21:00:00", "[Total estimate time]", "NotLess=10:00:00",
                  "NotMore=12:00:00", "AddRandom=1", "[Files]", "PathLogFile=/log",
                  "PathStartFile=/start", "PathFinishFile=/start"));
}

TEST_F(SettingsTest, SaveThenReadGivesBackEveryField) {
  // A folder named in three scripts, none of them in every code page.
  const std::string scripts =
      folder.File("J\xc3\xbcrgen \xd0\xae\xd1\x80\xd0\xb8\xd0\xb9 \xe4\xb8\xad");
  // The folder has to exist first: a save into a missing folder fails, as a later test shows.
  std::filesystem::create_directory(FilePath(scripts));
  const struct {
    const char* separator;
    std::string file;
  } cases[] = {{":", path}, {".", path}, {":", scripts + "/norvane.ini"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.separator + (" " + c.file));
    // The same formats serve the save and the read, so times written as 01.02.03 must also be
    // understood with the dot.
    formats.TimeSeparator = c.separator;
    const ScheduleSettings saved = Unusual();
    SaveSettings(c.file, saved, formats);
    settings = ScheduleSettings{};
    // The saved flag is false. Starting from true proves that false came from the file, since a
    // flag that cannot be read keeps its current value.
    settings.SecondTime = true;
    Read(c.file);
    EXPECT_EQ(settings, saved);
  }
  // One call for each of the three cases: the count is not reset inside the loop.
  EXPECT_EQ(observed, 3);
}

TEST_F(SettingsTest, SavingKeepsWhatElseTheFileHolds) {
  WriteFile(path, "; the user's note\n[Mine]\nKey=Value\n[Settings]\nDebugLevel=1\n");
  SaveSettings(path, DefaultSettings("/log", "/start"), formats);
  const IniFile ini(path);
  EXPECT_EQ(ini.ReadString("Mine", "Key", ""), "Value");
  // The level was 1 in the file, so 3 shows that the existing key was replaced while the foreign
  // section stayed.
  EXPECT_EQ(ini.ReadInteger("Settings", "DebugLevel", 0), 3);
}

TEST_F(SettingsTest, ReadLogsAtTheLevelJustReadThenTellsTheObserver) {
  const std::string file = std::string(DefaultsFile);
  // The count of lines steps with the level in the file: 12 at levels 2 and 3, a single line at 1,
  // nothing at 0 or below.
  const struct {
    std::string level;
    size_t lines;
  } cases[] = {{"3", 12}, {"2", 12}, {"1", 1}, {"0", 0}, {"-1", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    std::string text = file;
    text.replace(text.find("DebugLevel=3"), 12, "DebugLevel=" + c.level);
    WriteFile(path, text);
    // Each read starts from level 3, so a short log can only come from the level found in the
    // file. With "0" there, the 3 set here must not let a line through.
    settings.DebugLevel = 3;
    log.ReplaceLines({});
    Read(path);
    EXPECT_EQ(log.Lines().size(), c.lines);
  }
  settings.DebugLevel = 3;
  WriteFile(path, file);
  log.ReplaceLines({});
  Read(path);
  EXPECT_THAT(
      log.Lines(),
      ElementsAre(
          "Read settings:", "Read Value: StartFromDwn = 00:30:00",
          "Read Value: StartFromUp = 03:00:00", "Read Value: FinishFromDwn = 06:00:00",
          "Read Value: FinishFromUp = 07:30:00", "Read Value: SecondStartFromDwn = 15:00:00",
          "Read Value: SecondStartFromUp = 16:30:00", "Read Value: SecondFinishFromDwn = 20:30:00",
          "Read Value: SecondFinishFromUp = 21:00:00", "Read Value: PathLogFile = /log",
          "Read Value: PathStartFile = /start", "Read Value: PathFinishFile = /finish"));
}

TEST_F(SettingsTest, ABadTimeStopsTheReadAtItsKey) {
  std::string text = DefaultsFile;
  // The 22 characters are the key, the equals sign and the eight of the time. The search includes
  // the value, so it cannot stop at SecondFinishFromDwn.
  text.replace(text.find("FinishFromDwn=06:00:00"), 22, "FinishFromDwn=6 o'clock");
  WriteFile(path, text);
  settings.DebugLevel = 0;
  // A value that the file does not hold: if the read went on past the bad key, it would turn into
  // 07:30.
  settings.FinishFromUp = T(1, 1);
  try {
    Read(path);
    ADD_FAILURE() << "the read should fail";
  } catch (const UserError& error) {
    EXPECT_STREQ(error.what(), "'6 o'clock' is not a valid time");
  }
  EXPECT_EQ(settings.DebugLevel, 3) << "read before the failing key";
  EXPECT_EQ(settings.StartFromUp, T(3, 0)) << "read before the failing key";
  EXPECT_EQ(settings.FinishFromUp, T(1, 1)) << "after the failing key";
  // The level was already 3 when the read failed, so an empty log shows that the values are logged
  // only after the times have been read.
  EXPECT_THAT(log.Lines(), IsEmpty());
  EXPECT_EQ(observed, 0);
}

TEST_F(SettingsTest, WholeNumbersAreDecimalOrHexadecimal) {
  // Hexadecimal takes 32 bits and wraps into the sign, so $FFFFFFFF is -1, while $100000000 needs
  // a 33rd bit and is refused. Decimal has to fit an int: 2147483648 is one too many. A blank may
  // lead but not follow. The lowest int is written as a subtraction because 2147483648 is no int
  // literal.
  const struct {
    const char* text;
    std::optional<int> value;
  } cases[] = {
      {"3", 3},
      {"-1", -1},
      {"+7", 7},
      {" 5", 5},
      {"$10", 16},
      {"x1F", 31},
      {"X1f", 31},
      {"0x1f", 31},
      {"0X10", 16},
      {"-$10", -16},
      {"$FFFFFFFF", -1},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"$100000000", std::nullopt},
      {"yes", std::nullopt},
      {"", std::nullopt},
      {"1.5", std::nullopt},
      {"12abc", std::nullopt},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"--1", std::nullopt},
      {"5 ", std::nullopt},
      {"$G", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "'");
    EXPECT_EQ(ParseWholeNumber(c.text), c.value);
  }
}

TEST_F(SettingsTest, FlagsAndLevelFallBackToTheCurrentValue) {
  // Each value is read twice, once over true and once over false. Equal results mean that the file
  // decided, as $10 is 16 and so true; differing results, as for "yes" and the empty value, mean
  // that the current flag was kept.
  const struct {
    const char* value;
    bool whenTrue, whenFalse;
  } cases[] = {{"0", false, false}, {"1", true, true},    {"2", true, true}, {"$10", true, true},
               {"-1", true, true},  {"yes", true, false}, {"", true, false}, {"0x0", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    std::string text = DefaultsFile;
    text.replace(text.find("SecondTime=1"), 12, std::string("SecondTime=") + c.value);
    WriteFile(path, text);
    settings.SecondTime = true;
    Read(path);
    EXPECT_EQ(settings.SecondTime, c.whenTrue);
    settings.SecondTime = false;
    Read(path);
    EXPECT_EQ(settings.SecondTime, c.whenFalse);
  }
}

TEST_F(SettingsTest, OddFilesGetDefaultsOrTheNamedError) {
  const std::string defaults = DefaultsFile;
  // Builds the same text with another line end by putting `end` in place of each line feed.
  auto withLineEnds = [&](const std::string& end) {
    std::string text;
    for (const char c : defaults) text += c == '\n' ? end : std::string(1, c);
    return text;
  };
  const std::string longPath(size_t{10} * 1024 * 1024, 'p');
  // The binary bytes are given with their length, 6, because the NUL among them would otherwise
  // end the string early. A missing key reads as an empty time, hence the '' in the errors for the
  // missing file and the missing section.
  const struct {
    const char* name;
    std::string file;
    std::optional<std::string> error;  // nullopt: reads like the defaults file
  } cases[] = {
      {"CR LF", withLineEnds("\r\n"), std::nullopt},
      {"byte-order mark", "\xEF\xBB\xBF" + defaults, std::nullopt},
      {"unknown sections and garbage", "garbage line\n[Other]\nx=y\n=\n[[\n" + defaults + "junk",
       std::nullopt},
      {"binary bytes", std::string("\x01\x02\xff\xfe\x00\x7f", 6) + "\n" + defaults, std::nullopt},
      {"missing file", "", "'' is not a valid time"},
      {"missing section",
       defaults.substr(0, defaults.find("[Second")) + defaults.substr(defaults.find("[Total")),
       "'' is not a valid time"},
      // A file that is no UTF-8 is read, on Windows, in the system's code page, here 1252.
      {"binary time", "[First time range]\nStartFromDwn=\x01\xff\n",
       testing::OnWindows ? "'\x01\xc3\xbf' is not a valid time"
                          : "'\x01\xff' is not a valid time"},
      {"ten-megabyte line", "[First time range]\nStartFromDwn=" + longPath + "\n",
       "'" + longPath.substr(0, IniFile::MaxValueLength) + "' is not a valid time"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.name == std::string("missing file")) {
      // The file of the case before is still there and has to go, or this case would read that
      // one.
      std::filesystem::remove(path);
    } else {
      WriteFile(path, c.file);
    }
    // Without this reset, a case could pass on values left by the one before it.
    settings = ScheduleSettings{};
    try {
      Read(path);
      EXPECT_FALSE(c.error) << "the read should fail";
      EXPECT_EQ(settings.DebugLevel, 3);
      EXPECT_EQ(settings.StartFromDwn, T(0, 30));
      EXPECT_EQ(settings.SecondFinishFromUp, T(21, 0));
      EXPECT_EQ(settings.PathFinishFile, "/finish");
    } catch (const UserError& error) {
      // An exception in a case that expects none ends the test here, before the empty optional is
      // dereferenced below.
      ASSERT_TRUE(c.error) << error.what();
      EXPECT_EQ(error.what(), *c.error);
    }
  }
}

TEST_F(SettingsTest, LongValuesAreCutAt2047Characters) {
  std::string text = DefaultsFile;
  const std::string longPath(5000, 'q');
  text.replace(text.find("PathLogFile=/log"), 16, "PathLogFile=" + longPath);
  WriteFile(path, text);
  Read(path);
  // Of the 5000 characters 2047 are kept, and the read succeeds: a path that is too long is cut
  // without an error.
  EXPECT_EQ(settings.PathLogFile, longPath.substr(0, 2047));
}

// A line break in a path would write sections and keys of its own into the file.
TEST_F(SettingsTest, APathWithAControlCharacterIsRefusedAndNothingIsWritten) {
  // `shown` is the path as the message gives it: line feed, carriage return and tab by their usual
  // escapes, others as \x and two capital hexadecimal digits. The message itself thus stays on one
  // line.
  const struct {
    const char* name;
    std::string path;
    std::string shown;
  } cases[] = {
      {"line feed", "evil\n[First time range]\nStartFromDwn=zz",
       "evil\\n[First time range]\\nStartFromDwn=zz"},
      {"carriage return", "a\rb", "a\\rb"},
      {"tab", "a\tb", "a\\tb"},
      {"escape", "a\x1b", "a\\x1B"},
      {"delete", "a\x7f", "a\\x7F"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Pointers to members run the same check over the three path fields, one bad field at a time,
    // with the other settings valid.
    for (std::string ScheduleSettings::*field :
         {&ScheduleSettings::PathLogFile, &ScheduleSettings::PathStartFile,
          &ScheduleSettings::PathFinishFile}) {
      WriteFile(path, DefaultsFile);
      ScheduleSettings refused = DefaultSettings("/log", "/start");
      refused.*field = c.path;
      try {
        SaveSettings(path, refused, formats);
        ADD_FAILURE() << "the path should be refused";
      } catch (const UserError& error) {
        EXPECT_EQ(error.what(), "The path \"" + c.shown +
                                    "\" holds a line break or another control character, which "
                                    "the settings file cannot keep");
      }
      // The refusal has to come before the first write; a file with only some of its keys replaced
      // would differ here.
      EXPECT_EQ(ReadFile(path), DefaultsFile);
    }
  }
}

// A Save after a read leaves the line of every key whose field the user did not change as the file
// had it, byte for byte, and writes the others.
class KeptLinesTest : public SettingsTest {
 protected:
  // The defaults file with the line of `key` replaced by `line`.
  static std::string WithLine(const std::string& key, const std::string& line) {
    // `key` must be one that DefaultsFile holds. Searching from the line feed before it keeps
    // StartFromDwn from matching inside SecondStartFromDwn, and adding 1 steps past that line
    // feed, which stays in the text.
    std::string text = DefaultsFile;
    const size_t start = text.find("\n" + key + "=") + 1;
    return text.replace(start, text.find('\n', start) - start, line);
  }
  // Reads the file as the start-up does and takes what it read for what the file stands for,
  // shown as it was read.
  SettingsOnFile ReadAsAtStart() {
    settings = ScheduleSettings{};
    // The level that a line such as "DebugLevel=2abc" falls back to. Choosing 1 afterwards is then
    // a change, and the line is written.
    settings.DebugLevel = 3;
    Read(path);
    return {settings, settings};
  }
};

TEST_F(KeptLinesTest, ASaveLeavesTheLinesOfUnchangedFieldsAsTheyWere) {
  // A read gives only the first 2047 of these 3000 characters. Writing them back would shorten the
  // user's path, so the unchanged line must be left alone.
  const std::string longPath(3000, 'p');
  using Change = std::function<void(SettingsOnFile&, ScheduleSettings&)>;
  const Change none = [](SettingsOnFile&, ScheduleSettings&) {};
  const struct {
    const char* name;
    std::string key;
    std::string line;
    Change change;
    // The key's line after the Save, where it is written.
    std::optional<std::string> written;
  } cases[] = {
      {"a path longer than a read takes", "PathStartFile", "PathStartFile=" + longPath, none,
       std::nullopt},
      {"a long path the user changed", "PathStartFile", "PathStartFile=" + longPath,
       [](SettingsOnFile&, ScheduleSettings& s) { s.PathStartFile = "/new"; },
       "PathStartFile=/new"},
      {"a path in quotes", "PathLogFile", "PathLogFile=\"/log\"", none, std::nullopt},
      {"a level that is no number", "DebugLevel", "DebugLevel=2abc", none, std::nullopt},
      {"an empty level", "DebugLevel", "DebugLevel=", none, std::nullopt},
      {"a level that is no number, then chosen", "DebugLevel", "DebugLevel=2abc",
       [](SettingsOnFile&, ScheduleSettings& s) { s.DebugLevel = 1; }, "DebugLevel=1"},
      {"a flag that is no number", "AddRandom", "AddRandom=yes", none, std::nullopt},
      {"a time in a spelling of its own", "StartFromDwn", "StartFromDwn= 0:30 ", none,
       std::nullopt},
      // The field shows 00:30, and Save takes what it shows.
      {"a time with seconds its field does not show", "StartFromDwn", "StartFromDwn=00:30:15",
       [](SettingsOnFile& onFile, ScheduleSettings& s) {
         // Shown and saved time are both 00:30 while the file says 00:30:15. Compared with what
         // was shown, nothing has changed, so the seconds survive the save.
         onFile.Shown.StartFromDwn = s.StartFromDwn = T(0, 30);
       },
       std::nullopt},
      {"a time the user changed", "StartFromDwn", "StartFromDwn=00:30:15",
       [](SettingsOnFile& onFile, ScheduleSettings& s) {
         // Here the field showed 00:30 and the user chose 01:00; the two differ, so the whole line
         // is written anew.
         onFile.Shown.StartFromDwn = T(0, 30);
         s.StartFromDwn = T(1, 0);
       },
       "StartFromDwn=01:00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = WithLine(c.key, c.line);
    WriteFile(path, before);
    SettingsOnFile onFile = ReadAsAtStart();
    c.change(onFile, settings);
    // The fourth argument is what lets the save tell changed fields from unchanged ones; the saves
    // without it in the tests above write every key.
    SaveSettings(path, settings, formats, &onFile);
    EXPECT_EQ(ReadFile(path), c.written ? WithLine(c.key, *c.written) : before);
  }
}

// What a Save wrote is what the key stands for from then on: going back to the value first read
// is a change again.
TEST_F(KeptLinesTest, ALaterSaveKnowsWhatTheEarlierOneWrote) {
  WriteFile(path, WithLine("NotLess", "NotLess=10:00:15"));
  SettingsOnFile onFile = ReadAsAtStart();
  // The user sees 10:00 although the file holds 10:00:15, the same state as after opening a form
  // that shows no seconds.
  onFile.Shown.NotLess = T(10, 0);
  // The second save is the telling one: 10:00 equals what was shown at first, but the file now
  // says 11:00:00. If the first save did not update `onFile`, 10:00 would pass for unchanged and
  // 11:00:00 would stay. The third save changes nothing.
  const struct {
    DateTimeValue saved;
    const char* line;
  } saves[] = {{T(11, 0), "NotLess=11:00:00"},
               {T(10, 0), "NotLess=10:00:00"},
               {T(10, 0), "NotLess=10:00:00"}};
  for (const auto& save : saves) {
    SCOPED_TRACE(save.line);
    settings.NotLess = save.saved;
    SaveSettings(path, settings, formats, &onFile);
    EXPECT_EQ(ReadFile(path), WithLine("NotLess", save.line));
  }
}

// Places no process can write, whatever its rights: a folder standing where the file should be,
// a file standing where its folder should be, a folder that is not there.
TEST_F(SettingsTest, AFileThatCannotBeWrittenIsReportedAndWhatStandsThereStays) {
  const std::string aFolder = folder.File("folder.ini");
  std::filesystem::create_directory(FilePath(aFolder));
  const std::string aFile = folder.File("plain");
  WriteFile(aFile, DefaultsFile);

  // In the second target "plain" is a file used as a folder; in the third the folder does not
  // exist, and the save is not expected to create it.
  for (const std::string& target :
       {aFolder, folder.File("plain/norvane.ini"), folder.File("missing/norvane.ini")}) {
    SCOPED_TRACE(target);
    try {
      SaveSettings(target, Unusual(), formats);
      ADD_FAILURE() << "saving should fail";
    } catch (const UserError& error) {
      EXPECT_EQ(error.what(), "Unable to write to " + target);
    }
  }
  // The folder must also be empty afterwards, so a failed save may not leave a temporary file of
  // its own inside it.
  EXPECT_TRUE(std::filesystem::is_empty(FilePath(aFolder)));
  EXPECT_EQ(ReadFile(aFile), DefaultsFile);
}

// A file refused by its rights, or by its folder's: the save must not go round them by renaming a
// new file over the old one.
struct ReadOnlyPlace {
  const char* name;
  const char* file;
  // Relative to the temporary folder, like `file`: either the settings file itself or the folder
  // that holds it.
  const char* madeReadOnly;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReadOnlyPlace; failures then show the name instead of raw bytes.
void PrintTo(const ReadOnlyPlace& place, std::ostream* out) { *out << place.name; }

class ReadOnlySettingsTest : public SettingsTest,
                             public ::testing::WithParamInterface<ReadOnlyPlace> {};

TEST_P(ReadOnlySettingsTest, IsReportedAndTheFileStaysWhole) {
  const std::string target = folder.File(GetParam().file);
  std::filesystem::create_directories(FilePath(target).parent_path());
  WriteFile(target, DefaultsFile);
  // The file is written before its place is locked, as afterwards the test could not create it.
  // Where the lock cannot be made, the test is skipped, since a save that succeeds there would
  // prove nothing.
  if (!testing::MakeReadOnly(FilePath(folder.File(GetParam().madeReadOnly)))) {
    GTEST_SKIP() << "cannot be made read-only here: " << testing::ReadOnlyLimit;
  }
  try {
    SaveSettings(target, Unusual(), formats);
    ADD_FAILURE() << "saving should fail";
  } catch (const UserError& error) {
    EXPECT_EQ(error.what(), "Unable to write to " + target);
  }
  // An error alone is not enough: the old content must still be complete, neither emptied nor
  // partly overwritten.
  EXPECT_EQ(ReadFile(target), DefaultsFile);
}

// The last argument names each case after its `name`, which may therefore hold only letters,
// digits and underscores and must be unique in the list.
INSTANTIATE_TEST_SUITE_P(
    Places, ReadOnlySettingsTest,
    ::testing::Values(ReadOnlyPlace{"ReadOnlyFile", "readonly.ini", "readonly.ini"},
                      ReadOnlyPlace{"InReadOnlyFolder", "locked/norvane.ini", "locked"}),
    [](const auto& place) { return std::string(place.param.name); });

}  // namespace
}  // namespace norvane
