#include "Startup.h"

#include <memory>
#include <optional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FakeClock.h"
#include "FakeRandom.h"
#include "FakeScheduleView.h"
#include "Files.h"
#include "IniFile.h"
#include "KeptLogs.h"
#include "PlatformFacts.h"
#include "SettingsFileSave.h"
#include "SunSettings.h"
#include "TemporaryFolder.h"
#include "UserError.h"

namespace norvane {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using testing::ReadFile;
using testing::TemporaryFolder;
using testing::WriteFile;

// One program start in a folder: a fresh engine, as after a launch.
class StartupTest : public ::testing::Test {
 protected:
  struct Start {
    explicit Start(const TemporaryFolder& folder, const std::string& exe = "norvane")
        : places(PlacesBeside(folder.File(exe), "/usr/bin/calc.exe")) {}
    std::optional<std::string> Run(const FormatSettings& formats = {}) {
      return RunStartupSequence(engine, formats, places, view);
    }

    testing::FakeClock clock;
    testing::FakeRandom random;
    Engine engine{{clock, random}};
    StartupPlaces places;
    testing::FakeScheduleView view;
  };

  std::vector<std::string> Banner(int level) {
    return {"Test is OFF", "Debug Level = " + std::to_string(level), std::string(49, '_')};
  }

  TemporaryFolder folder;
  const std::string iniPath = folder.File("norvane.ini");
  const std::string logPath = folder.File("LogFile.log");
};

TEST_F(StartupTest, FirstStartWritesDefaultsAndTheLogFileThenShowsWhatItRead) {
  Start start(folder);
  start.Run();

  EXPECT_EQ(ReadFile(logPath), "Default Settings save to " + iniPath + "\r\n");
  const IniFile ini(iniPath);
  EXPECT_EQ(ini.ReadString("First time range", "StartFromDwn", ""), "00:30:00");
  EXPECT_EQ(ini.ReadString("Files", "PathLogFile", ""), logPath);
  EXPECT_EQ(ini.ReadString("Files", "PathStartFile", ""), "/usr/bin/calc.exe");
  EXPECT_EQ(ini.ReadString("Files", "PathFinishFile", ""), "/usr/bin/calc.exe");
  EXPECT_EQ(ini.ReadString("Files", "WrittenInFolder", ""), PathText(folder.Path()));

  std::vector<std::string> expected{"Default Settings save to " + iniPath,
                                    "Read settings:",
                                    "Read Value: StartFromDwn = 00:30:00",
                                    "Read Value: StartFromUp = 03:00:00",
                                    "Read Value: FinishFromDwn = 06:00:00",
                                    "Read Value: FinishFromUp = 07:30:00",
                                    "Read Value: SecondStartFromDwn = 15:00:00",
                                    "Read Value: SecondStartFromUp = 16:30:00",
                                    "Read Value: SecondFinishFromDwn = 20:30:00",
                                    "Read Value: SecondFinishFromUp = 21:00:00",
                                    "Read Value: PathLogFile = " + logPath,
                                    "Read Value: PathStartFile = /usr/bin/calc.exe",
                                    "Read Value: PathFinishFile = /usr/bin/calc.exe"};
  for (auto& line : Banner(3)) expected.push_back(line);
  EXPECT_THAT(start.engine.Log.Lines(), ElementsAreArray(expected));
  EXPECT_EQ(start.view.shownSettings.size(), 1U);
  EXPECT_TRUE(start.engine.Log.SavePermitted());
  EXPECT_THAT(start.random.seeds,
              ElementsAre(static_cast<std::uint64_t>(start.clock.Counter().count())));

  SaveLogOnClose(start.engine);
  EXPECT_EQ(ReadFile(logPath).size(), [&] {
    size_t size = 0;
    for (const auto& line : expected) size += line.size() + 2;
    return size;
  }());
}

TEST_F(StartupTest, LaterStartReadsTheFileAndRecreatesAMissingLog) {
  Start(folder).Run();
  std::filesystem::remove(logPath);

  Start again(folder);
  again.Run();
  const auto& lines = again.engine.Log.Lines();
  ASSERT_EQ(lines.size(), 16U);
  EXPECT_EQ(lines.front(), "Read settings:");
  EXPECT_EQ(lines[12], "Read settings successfully");
  EXPECT_EQ(ReadFile(logPath).substr(0, 16), "Read settings:\r\n")
      << "the recreated log holds the lines logged so far";
  EXPECT_EQ(ReadFile(logPath).find("Test is OFF"), std::string::npos);
}

TEST_F(StartupTest, StoredLevelDecidesWhatTheBannerSays) {
  Start(folder).Run();
  const struct {
    int level;
    std::vector<std::string> lines;
  } cases[] = {
      {0, {"Debug is OFF"}},
      {-1, {"Debug is OFF"}},
      {1,
       {"Read settings:", "Read settings successfully", "Test is OFF", "Debug Level = 1",
        std::string(49, '_'), "The previous log is kept as " + folder.File("LogFile.1.log")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    {
      IniFile ini(iniPath);
      ini.WriteInteger("Settings", "DebugLevel", c.level);
      ini.UpdateFile();
    }
    Start start(folder);
    start.Run();
    EXPECT_EQ(start.engine.Log.Lines(), c.lines);
  }
}

TEST_F(StartupTest, FirstStartDoesNotDependOnTheTimeSeparator) {
  FormatSettings dotted;
  dotted.TimeSeparator = ".";
  Start start(folder);
  start.Run(dotted);
  EXPECT_EQ(IniFile(iniPath).ReadString("First time range", "FinishFromUp", ""), "07.30.00");
  EXPECT_EQ(start.engine.Log.Lines()[5], "Read Value: FinishFromUp = 07.30.00");
  EXPECT_TRUE(start.engine.Log.SavePermitted());
}

// A start-up stopped by its settings still saves its log when the program ends, as a finished one
// does: to the log the file names, as far as the file can be read, or else to the default one. What
// came after the stop, the Save that keeps the unread file among it, is in the saved log.
TEST_F(StartupTest, AStartupStoppedByItsSettingsSavesItsLogAtTheEnd) {
  const std::string ownLog = folder.File("own.log");
  const std::string badTime = "[First time range]\nStartFromDwn=25:00\n";
  const struct {
    const char* name;
    std::optional<std::string> settings;  // none: a folder in the file's place
    std::string error;                    // how the box's message begins
    std::string log;                      // where the log is saved at the end
    std::string stored;                   // the log path of the file that Save writes
  } cases[] = {
      {"a bad time, no log named", badTime, "'25:00' is not a valid time", logPath, logPath},
      {"a bad time, a log of its own", badTime + "[Files]\nPathLogFile=" + ownLog + "\n",
       "'25:00' is not a valid time", ownLog, ownLog},
      // The key the read never came to is kept, and still means this folder's log.
      {"a bad time, in a folder moved since",
       badTime + "[Files]\nPathLogFile=" + folder.File("gone/LogFile.log") +
           "\nWrittenInFolder=" + folder.File("gone") + "\n",
       "'25:00' is not a valid time", logPath, folder.File("gone/LogFile.log")},
      {"a folder in the file's place", std::nullopt, "Cannot open file \"" + iniPath + "\". ",
       logPath, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& path : {iniPath, iniPath + ".bak"}) {
      std::filesystem::remove_all(FilePath(path));
    }
    for (const std::string& log : {logPath, ownLog}) WriteFile(log, "previous run\r\n");
    if (c.settings) {
      WriteFile(iniPath, *c.settings);
    } else {
      std::filesystem::create_directory(FilePath(iniPath));
    }
    Start start(folder);
    try {
      start.Run();
      ADD_FAILURE() << "start-up should fail";
    } catch (const UserError& error) {
      EXPECT_THAT(error.what(), ::testing::StartsWith(c.error));
    }
    EXPECT_TRUE(start.engine.Log.Lines().empty());
    EXPECT_THAT(start.view.shownSettings, IsEmpty());
    EXPECT_EQ(start.engine.Settings.PathLogFile, c.log);

    // The window shows that log and takes the rest from its design.
    const ScheduleSettings shown = DefaultSettings(c.log, "/usr/bin/calc.exe");
    start.engine.Settings = start.engine.SettingsFile.Read = start.engine.SettingsFile.Shown =
        shown;
    std::string saved;
    if (c.settings) {
      SaveSettingsFile(start.engine, iniPath);
      saved = "The settings file could not be read; kept as " + iniPath + ".bak\r\n";
      EXPECT_EQ(IniFile(iniPath).ReadString("Files", "PathLogFile", ""), c.stored);
    }
    SaveLogOnClose(start.engine);
    EXPECT_EQ(ReadFile(c.log), saved);
    EXPECT_EQ(ReadFile(KeptLogPath(c.log, 1)), "previous run\r\n") << "the log it saved over";
    EXPECT_EQ(ReadFile(c.log == logPath ? ownLog : logPath), "previous run\r\n");
    if (c.settings) {
      Start next(folder);
      EXPECT_EQ(next.Run(), std::nullopt) << "the saved file is read, with nothing to tell";
      EXPECT_EQ(next.engine.Settings.PathLogFile, c.log);
    }
  }
}

// A first start whose settings cannot be written (their name is a link into a folder that is not
// there) has made its log already, and saves it again at the end.
TEST_F(StartupTest, AFirstStartThatCannotWriteItsSettingsSavesItsLogAtTheEnd) {
  std::error_code linkError;
  std::filesystem::create_symlink(folder.Path() / "missing" / "norvane.ini", FilePath(iniPath),
                                  linkError);
  if (linkError) {
    GTEST_SKIP() << "this system makes no links for this user: " << linkError.message();
  }
  Start start(folder);
  try {
    start.Run();
    ADD_FAILURE() << "start-up should fail";
  } catch (const UserError& error) {
    EXPECT_EQ(error.what(), "Unable to write to " + iniPath);
  }
  start.engine.Log.AddLine("typed into the log box");
  SaveLogOnClose(start.engine);
  EXPECT_EQ(ReadFile(logPath),
            "Default Settings save to " + iniPath + "\r\ntyped into the log box\r\n");
}

// A settings file that could not be read is not lost to the Save after it: it is kept beside the
// new one under a name no older copy has, once for each failed read, and the log names it.
TEST_F(StartupTest, EachSaveAfterAFailedReadKeepsTheFileUnderAFreeName) {
  const std::string first = "[First time range]\nStartFromDwn=abc\n[Files]\nPathStartFile=/mine\n";
  const std::string second = "[First time range]\nStartFromDwn=25:00\n";
  WriteFile(iniPath + ".bak", "an older copy");
  const auto failThenSave = [&](const std::string& theirs) {
    WriteFile(iniPath, theirs);
    Start start(folder);
    EXPECT_THROW(start.Run(), UserError);
    start.engine.Settings = DefaultSettings(logPath, "/usr/bin/calc.exe");
    SaveSettingsFile(start.engine, iniPath);
    // A file that was read is not kept.
    SaveSettingsFile(start.engine, iniPath);
    return start.engine.Log.Lines();
  };

  EXPECT_THAT(failThenSave(first),
              ElementsAre("The settings file could not be read; kept as " + iniPath + ".bak2"));
  EXPECT_EQ(IniFile(iniPath).ReadString("Total estimate time", "NotMore", ""), "12:00:00");
  EXPECT_THAT(failThenSave(second),
              ElementsAre("The settings file could not be read; kept as " + iniPath + ".bak3"));
  EXPECT_EQ(ReadFile(iniPath + ".bak"), "an older copy");
  EXPECT_EQ(ReadFile(iniPath + ".bak2"), first);
  EXPECT_EQ(ReadFile(iniPath + ".bak3"), second);
  EXPECT_FALSE(std::filesystem::exists(FilePath(iniPath + ".bak4")));
}

// A path the file cannot keep refuses the Save before anything is written: the unread file is not
// copied yet, and the next Save that can be made still keeps it.
TEST_F(StartupTest, ARefusedSaveAfterAFailedReadKeepsNoCopy) {
  const std::string theirs = "[First time range]\nStartFromDwn=abc\n";
  WriteFile(iniPath, theirs);
  Start start(folder);
  EXPECT_THROW(start.Run(), UserError);
  start.engine.Settings = DefaultSettings(logPath, "/usr/bin/calc.exe");
  start.engine.Settings.PathStartFile = "evil\n[First time range]\nStartFromDwn=zz";
  EXPECT_THROW(SaveSettingsFile(start.engine, iniPath), UserError);
  EXPECT_FALSE(std::filesystem::exists(FilePath(iniPath + ".bak")));
  EXPECT_EQ(ReadFile(iniPath), theirs);
  EXPECT_TRUE(start.engine.Log.Lines().empty());

  start.engine.Settings.PathStartFile = "/usr/bin/calc.exe";
  SaveSettingsFile(start.engine, iniPath);
  EXPECT_EQ(ReadFile(iniPath + ".bak"), theirs);
}

// The window keeps its design after a failed read, and its empty paths must not replace the
// file's: a key the read never came to keeps the file's value, as it stands, unless the user
// changed it. Keys the read came to, and keys the file lacks, take the window's values.
TEST_F(StartupTest, ASaveAfterAFailedReadKeepsTheKeysTheReadNeverCameTo) {
  WriteFile(iniPath,
            "[Settings]\nDebugLevel=1\n[First time range]\nStartFromDwn=01:00:00\n"
            "StartFromUp=zz\nFinishFromDwn=05:00:00\nFinishFromUp=6 o'clock\n"
            "[Files]\nPathLogFile=\"/my log.log\"\nPathStartFile=/mine/start\n"
            "PathFinishFile=/mine/finish\n");
  Start start(folder);
  EXPECT_THROW(start.Run(), UserError);
  ASSERT_TRUE(start.engine.SettingsFileUnread);
  // As the window takes its design for what the file stands for.
  const ScheduleSettings designed = DefaultSettings("", "");
  start.engine.SettingsFile.Read = start.engine.SettingsFile.Shown = designed;
  start.engine.Settings = designed;
  start.engine.Settings.PathFinishFile = "/changed/finish";
  start.engine.Settings.StartFromUp = testing::T(2, 0);

  SaveSettingsFile(start.engine, iniPath);
  const IniFile ini(iniPath);
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } expected[] = {
      {"Settings", "DebugLevel", "3"},
      {"First time range", "StartFromDwn", "00:30:00"},
      {"First time range", "StartFromUp", "02:00:00"},
      {"First time range", "FinishFromDwn", "05:00:00"},
      {"First time range", "FinishFromUp", "6 o'clock"},
      {"Second time range", "SecondTime", "1"},
      {"Total estimate time", "NotMore", "12:00:00"},
      {"Files", "PathLogFile", "/my log.log"},
      {"Files", "PathStartFile", "/mine/start"},
      {"Files", "PathFinishFile", "/changed/finish"},
  };
  for (const auto& key : expected) {
    EXPECT_EQ(ini.ReadString(key.section, key.key, "<missing>"), key.value) << key.key;
  }
}

// A Save right after the start, the user having changed nothing, leaves the file as it was, byte
// for byte, whatever the start made of its texts.
TEST_F(StartupTest, ASaveOfNothingChangedLeavesTheFileAsItWas) {
  SaveSettings(iniPath, DefaultSettings(logPath, "/usr/bin/calc.exe"), FormatSettings{});
  std::string before = ReadFile(iniPath);
  const auto replace = [&](const std::string& from, const std::string& to) {
    before.replace(before.find(from), from.size(), to);
  };
  replace("DebugLevel=3", "DebugLevel=");
  replace("PathLogFile=" + logPath, "PathLogFile=");
  replace("PathStartFile=/usr/bin/calc.exe", "PathStartFile=/opt/" + std::string(2100, 's'));
  replace("NotMore=12:00:00", "NotMore=12:00:59");
  WriteFile(iniPath, before);
  Start start(folder);
  start.Run();
  ASSERT_EQ(start.engine.Settings.PathLogFile, logPath);
  SaveSettingsFile(start.engine, iniPath);
  EXPECT_EQ(ReadFile(iniPath), before);
}

// The days come with the settings: read at the start, kept by a Save that changed nothing, and a
// value that does not read stops the start-up as a bad time does, named with its key.
TEST_F(StartupTest, TheDaysAreReadWithTheSettingsAndABadOneIsNamed) {
  SaveSettings(iniPath, DefaultSettings(logPath, "/usr/bin/calc.exe"), FormatSettings{});
  const std::string parts = ReadFile(iniPath);
  const std::string days = "[Days]\nWeekdays=fri,mon\nFirstDay=2027-01-11\n";
  WriteFile(iniPath, parts + days);
  {
    Start start(folder);
    start.Run();
    EXPECT_EQ(start.engine.Days.Weekdays,
              (std::array<bool, 7>{true, false, false, false, true, false, false}));
    EXPECT_EQ(start.engine.Days.FirstDay, EncodeDate({2027, 1, 11}));
    SaveSettingsFile(start.engine, iniPath);
    const std::string saved = ReadFile(iniPath);
    EXPECT_EQ(saved.substr(saved.find("[Days]")), days) << "kept as it was";
  }
  WriteFile(iniPath, parts + "[Days]\nWeekdays=Mon,Fry\n");
  Start start(folder);
  try {
    start.Run();
    ADD_FAILURE() << "start-up should fail";
  } catch (const UserError& error) {
    EXPECT_THAT(error.what(), ::testing::HasSubstr("\"Mon,Fry\" of Weekdays in [Days]"));
  }
  start.engine.Settings = start.engine.SettingsFile.Read = start.engine.SettingsFile.Shown =
      DefaultSettings(logPath, "/usr/bin/calc.exe");
  SaveSettingsFile(start.engine, iniPath);
  EXPECT_EQ(ReadFile(iniPath + ".bak"), parts + "[Days]\nWeekdays=Mon,Fry\n");
  EXPECT_EQ(IniFile(iniPath).ReadString("Days", "Weekdays", ""), "Mon,Tue,Wed,Thu,Fri,Sat,Sun");
}

// The sun comes with the settings as the days do: read at the start, kept by a Save that changed
// nothing, and a value that does not read named with its key.
TEST_F(StartupTest, TheSunIsReadWithTheSettingsAndABadValueIsNamed) {
  SaveSettings(iniPath, DefaultSettings(logPath, "/usr/bin/calc.exe"), FormatSettings{});
  const std::string parts = ReadFile(iniPath);
  const std::string sun =
      "[Sun]\nLatitude=52.5167\nLongitude=13.3833\nSecondRange=sunset\nReferenceDay=2027-01-03\n";
  WriteFile(iniPath, parts + sun);
  {
    Start start(folder);
    start.Run();
    EXPECT_EQ(start.engine.Sun.Ranges[1], RangeMotion::Sunset);
    EXPECT_EQ(start.engine.Sun.Where, (Place{52.5167, 13.3833}));
    EXPECT_EQ(start.engine.Sun.ReferenceDay, EncodeDate({2027, 1, 3}));
    SaveSettingsFile(start.engine, iniPath);
    const std::string saved = ReadFile(iniPath);
    EXPECT_EQ(saved.substr(saved.find("[Sun]")), sun) << "kept as it was";
  }
  WriteFile(iniPath, parts + "[Sun]\nLatitude=95\nLongitude=13.3833\n");
  Start start(folder);
  try {
    start.Run();
    ADD_FAILURE() << "start-up should fail";
  } catch (const UserError& error) {
    EXPECT_THAT(error.what(), ::testing::HasSubstr("\"95\""));
    EXPECT_THAT(error.what(), ::testing::HasSubstr("Latitude"));
  }
}

// A start whose log path is empty, as such a Save once wrote it, keeps the log in the default
// place and says so, instead of stopping at every start.
TEST_F(StartupTest, AnEmptyLogPathTakesTheDefault) {
  SaveSettings(iniPath, DefaultSettings("", "/usr/bin/calc.exe"), FormatSettings{});
  Start start(folder);
  start.Run();
  EXPECT_EQ(start.engine.Settings.PathLogFile, logPath);
  ASSERT_EQ(start.view.shownSettings.size(), 1U);
  EXPECT_EQ(start.view.shownSettings.back().PathLogFile, logPath);
  const std::vector<std::string>& lines = start.engine.Log.Lines();
  EXPECT_NE(
      std::find(lines.begin(), lines.end(), "No log file is set; the log is saved to " + logPath),
      lines.end());
  EXPECT_TRUE(std::filesystem::exists(FilePath(logPath)));
}

// A file that cannot be read cannot be copied; it is moved aside, which its folder allows, and
// Save writes a new one.
TEST_F(StartupTest, AnUnreadableSettingsFileIsMovedAsideBySave) {
  const std::string theirs = "[First time range]\nStartFromDwn=01:00:00\n";
  WriteFile(iniPath, theirs);
  if (!testing::MakeUnreadable(FilePath(iniPath))) {
    GTEST_SKIP() << "cannot be made unreadable here: " << testing::UnreadableLimit;
  }
  Start start(folder);
  try {
    start.Run();
    ADD_FAILURE() << "start-up should fail";
  } catch (const UserError& error) {
    EXPECT_THAT(error.what(), ::testing::StartsWith("Cannot open file \"" + iniPath + "\". "));
  }
  start.engine.Settings = DefaultSettings(logPath, "/usr/bin/calc.exe");
  SaveSettingsFile(start.engine, iniPath);
  EXPECT_EQ(IniFile(iniPath).ReadString("First time range", "StartFromDwn", ""), "00:30:00");
  testing::MakeReadable(FilePath(iniPath + ".bak"));
  EXPECT_EQ(ReadFile(iniPath + ".bak"), theirs);
  EXPECT_THAT(start.engine.Log.Lines(),
              ElementsAre("The settings file could not be read; kept as " + iniPath + ".bak"));
  SaveLogOnClose(start.engine);
  EXPECT_EQ(ReadFile(logPath), start.engine.Log.Lines().front() + "\r\n");
}

TEST_F(StartupTest, ASettingsFileThatCannotBeOpenedIsNamedWithTheReason) {
  std::filesystem::create_directory(FilePath(iniPath));
  Start start(folder);
  const std::string cannotOpen = "Cannot open file \"" + iniPath + "\". ";
  try {
    start.Run();
    ADD_FAILURE() << "start-up should fail";
  } catch (const UserError& error) {
    EXPECT_THAT(error.what(), ::testing::StartsWith(cannotOpen));
    EXPECT_GT(std::string(error.what()).size(), cannotOpen.size()) << "the system's reason";
  }
  EXPECT_THAT(start.view.shownSettings, IsEmpty());

  // Nothing can be kept of it, so Save stops before writing anything.
  start.engine.Settings = DefaultSettings(logPath, "/usr/bin/calc.exe");
  try {
    SaveSettingsFile(start.engine, iniPath);
    ADD_FAILURE() << "Save should fail";
  } catch (const UserError& error) {
    EXPECT_THAT(error.what(), ::testing::StartsWith(cannotOpen));
  }
  EXPECT_FALSE(std::filesystem::exists(FilePath(iniPath + ".bak")));
  EXPECT_TRUE(std::filesystem::is_directory(FilePath(iniPath)));
}

TEST_F(StartupTest, AFirstStartThatCannotWriteTheLogWritesNoSettings) {
  // A folder where the log should be refuses the log on every platform, whoever the user is.
  std::filesystem::create_directory(FilePath(logPath));
  Start start(folder);
  try {
    start.Run();
    ADD_FAILURE() << "start-up should fail";
  } catch (const UserError& error) {
    EXPECT_THAT(error.what(), ::testing::StartsWith("Cannot create file \"" + logPath + "\". "));
  }
  EXPECT_FALSE(std::filesystem::exists(FilePath(iniPath)));
  EXPECT_THAT(start.engine.Log.Lines(), ElementsAre("Default Settings save to " + iniPath));
  EXPECT_FALSE(start.engine.Log.SavePermitted());
}

// A portable copy's folder moved, or copied beside the original: the settings name the log of the
// folder they were written in, and the copy keeps its own, from the start after the move on; the
// first Save notes the new folder, so that the next move is taken as well.
TEST_F(StartupTest, AMovedOrCopiedFolderKeepsItsOwnLog) {
  for (const bool copied : {false, true}) {
    SCOPED_TRACE(copied ? "copied beside the original" : "moved");
    for (const char* sub : {"a", "b"}) std::filesystem::remove_all(folder.Path() / sub);
    std::filesystem::create_directory(folder.Path() / "a");
    Start(folder, "a/norvane").Run();
    const std::string original = ReadFile(folder.File("a/LogFile.log"));
    if (copied) {
      std::filesystem::copy(folder.Path() / "a", folder.Path() / "b",
                            std::filesystem::copy_options::recursive);
    } else {
      std::filesystem::rename(folder.Path() / "a", folder.Path() / "b");
    }
    const std::string ownIni = folder.File("b/norvane.ini");
    const std::string ownLog = folder.File("b/LogFile.log");

    Start moved(folder, "b/norvane");
    EXPECT_EQ(moved.Run(), std::nullopt) << "nothing to tell";
    EXPECT_EQ(moved.engine.Settings.PathLogFile, ownLog);
    const std::vector<std::string>& lines = moved.engine.Log.Lines();
    EXPECT_THAT(lines, ::testing::Contains("The settings were written in " + folder.File("a") +
                                           "; the log is saved to " + ownLog));
    EXPECT_THAT(lines, ::testing::Contains(std::string(49, '_')))
        << "the start-up went on to its end";
    SaveLogOnClose(moved.engine);
    EXPECT_EQ(ReadFile(ownLog).substr(0, 16), "Read settings:\r\n");
    if (copied) {
      EXPECT_EQ(ReadFile(folder.File("a/LogFile.log")), original);
    }

    // The log's field was not changed, so Save leaves its key, and the folder it names, as the
    // file has them: the two still agree after the next move.
    SaveSettingsFile(moved.engine, ownIni);
    const IniFile saved(ownIni);
    EXPECT_EQ(saved.ReadString("Files", "PathLogFile", ""), folder.File("a/LogFile.log"));
    EXPECT_EQ(saved.ReadString("Files", "WrittenInFolder", ""), folder.File("a"));
    std::filesystem::remove_all(folder.Path() / "c");
    std::filesystem::rename(folder.Path() / "b", folder.Path() / "c");
    Start again(folder, "c/norvane");
    EXPECT_EQ(again.Run(), std::nullopt);
    EXPECT_THAT(again.engine.Log.Lines(),
                ::testing::Contains("The settings were written in " + folder.File("a") +
                                    "; the log is saved to " + folder.File("c/LogFile.log")));
    EXPECT_EQ(again.engine.Settings.PathLogFile, folder.File("c/LogFile.log"));
  }
}

// What a log path of the settings means at start, where it is not this copy's default log: the
// default log of the folder the settings were written in is this copy's; any other that cannot be
// made is told in a box, and the run goes on with the default log.
TEST_F(StartupTest, ALogThatCannotBeMadeLeavesTheRunToTheDefaultLog) {
  const std::string gone = folder.File("gone");
  const struct {
    const char* name;
    std::string log;        // as the settings name it
    std::string writtenIn;  // the folder they note; empty for none
    bool told;
  } cases[] = {
      {"no folder noted, as earlier versions wrote", folder.File("gone/LogFile.log"), "", true},
      {"a log of the user's own in the folder noted", folder.File("gone/mine.log"), gone, true},
      {"the default log of the folder noted", folder.File("gone/LogFile.log"), gone, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(FilePath(logPath));
    SaveSettings(iniPath, DefaultSettings(c.log, "/usr/bin/calc.exe"), FormatSettings{});
    if (!c.writtenIn.empty()) {
      IniFile ini(iniPath);
      ini.WriteString("Files", "WrittenInFolder", c.writtenIn);
      ini.UpdateFile();
    }
    Start start(folder);
    const std::optional<std::string> told = start.Run();
    const std::string said = c.log + " cannot be created; the log is saved to " + logPath;
    if (c.told) {
      EXPECT_EQ(told, "Cannot create file \"" + c.log + "\". " + testing::MissingFolderReason() +
                          ".\nThe log is saved to " + logPath + " instead");
      EXPECT_THAT(start.engine.Log.Lines(), ::testing::Contains(said));
    } else {
      EXPECT_EQ(told, std::nullopt);
    }
    EXPECT_EQ(start.engine.Settings.PathLogFile, logPath);
    EXPECT_EQ(start.engine.Log.Lines().back(), std::string(49, '_'));
    EXPECT_TRUE(start.engine.Log.SavePermitted());
    EXPECT_EQ(ReadFile(logPath).ends_with("Read settings successfully\r\n" +
                                          (c.told ? said + "\r\n" : std::string())),
              true);
    EXPECT_EQ(IniFile(iniPath).ReadString("Files", "PathLogFile", ""), c.log) << "left as it was";
  }

  // Where the default log cannot be made either (its folder is not there), the start-up stops as
  // it always did.
  const std::string config = folder.File("config");
  std::filesystem::create_directory(FilePath(config));
  const std::string stateLog = folder.File("state/LogFile.log");
  for (const std::string& named : {stateLog, folder.File("gone/mine.log")}) {
    SCOPED_TRACE(named);
    SaveSettings(folder.File("config/norvane.ini"), DefaultSettings(named, ""), FormatSettings{});
    Start start(folder);
    start.places = PlacesApart(folder.File("norvane"), "", config, folder.File("state"));
    try {
      start.Run();
      ADD_FAILURE() << "start-up should fail";
    } catch (const UserError& error) {
      EXPECT_THAT(error.what(), ::testing::StartsWith("Cannot create file \"" + stateLog + "\". "));
    }
    EXPECT_FALSE(start.engine.Log.SavePermitted());
  }
}

// An installed copy, whose folder cannot be written, in the user's folders: each case is a first
// start, with or without a settings file placed beside the executable, then a later one.
TEST_F(StartupTest, FilesApartFromTheExecutableStartFromWhatWasPlacedBesideIt) {
  const std::string program = folder.File("program");
  const std::string placed = folder.File("program/norvane.ini");
  const std::string userIni = folder.File("config/norvane.ini");
  const std::string userLog = folder.File("state/LogFile.log");
  const std::string besideLog = folder.File("program/LogFile.log");
  const std::string where = "The settings are kept in " + folder.File("config") +
                            " and the log in " + folder.File("state") + ", since " + program +
                            " cannot be written";
  const struct {
    const char* name;
    std::optional<std::string> placedLog;  // the placed file's PathLogFile; none when no file
    std::vector<std::string> firstLines;   // the first start's, up to "Read settings:"
  } cases[] = {
      {"nothing placed", std::nullopt, {where, "Default Settings save to " + userIni}},
      {"placed with a log of its own",
       folder.File("elsewhere.log"),
       {where, "The settings start from " + placed}},
      {"placed with no log", "", {where, "The settings start from " + placed}},
      // As a copy that ran there before the folder was made read-only wrote it.
      {"placed with the log beside the executable",
       besideLog,
       {where, "The settings start from " + placed}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* sub : {"program", "config", "state"}) {
      std::filesystem::remove_all(folder.Path() / sub);
      std::filesystem::create_directory(folder.Path() / sub);
    }
    std::string placedBytes;
    if (c.placedLog) {
      ScheduleSettings settings = DefaultSettings(*c.placedLog, "/usr/bin/placed.exe");
      settings.DebugLevel = 2;
      SaveSettings(placed, settings, FormatSettings{});
      placedBytes = ReadFile(placed);
    }
    const auto start = [&] {
      auto next = std::make_unique<Start>(folder);
      next->places = PlacesApart(folder.File("program/norvane"), "/usr/bin/calc.exe",
                                 folder.File("config"), folder.File("state"));
      next->Run();
      return next;
    };
    const std::unique_ptr<Start> first = start();
    EXPECT_EQ(first->places.PlanPath, folder.File("state/norvane.plan")) << "with the lock";
    const std::vector<std::string>& lines = first->engine.Log.Lines();
    ASSERT_GE(lines.size(), c.firstLines.size());
    EXPECT_EQ(std::vector(lines.begin(), lines.begin() + 2), c.firstLines);
    const std::string expectedLog =
        c.placedLog && *c.placedLog != besideLog && !c.placedLog->empty() ? *c.placedLog : userLog;
    EXPECT_EQ(first->engine.Settings.PathLogFile, expectedLog);
    EXPECT_EQ(first->engine.Settings.PathStartFile,
              c.placedLog ? "/usr/bin/placed.exe" : "/usr/bin/calc.exe");
    EXPECT_EQ(first->engine.Settings.DebugLevel, c.placedLog ? 2 : 3);
    EXPECT_TRUE(std::filesystem::exists(FilePath(userIni)));
    EXPECT_TRUE(std::filesystem::exists(FilePath(expectedLog)));
    EXPECT_FALSE(std::filesystem::exists(FilePath(besideLog)));
    EXPECT_EQ(c.placedLog ? ReadFile(placed) : "", placedBytes) << "the placed file is untouched";

    // Later starts use the user's copy, whatever is placed beside the executable then.
    ScheduleSettings changed = DefaultSettings("", "/usr/bin/other.exe");
    SaveSettings(placed, changed, FormatSettings{});
    const std::unique_ptr<Start> later = start();
    EXPECT_EQ(later->engine.Log.Lines().front(), where);
    EXPECT_EQ(later->engine.Settings.PathStartFile, first->engine.Settings.PathStartFile);
    EXPECT_EQ(later->engine.Settings.PathLogFile, expectedLog);
  }
}

TEST_F(StartupTest, FilesAreNamedAfterTheExecutable) {
  // A name outside every Western code page.
  const std::string yuri = "\xd0\xae\xd1\x80\xd0\xb8\xd0\xb9";
  struct Names {
    std::string executable, settings, log;
  };
  std::vector<Names> cases;
  if (testing::OnWindows) {
    cases = {{R"(C:\Program\a.b\norvane-lite.exe)", R"(C:\Program\a.b\norvane-lite.ini)",
              R"(C:\Program\a.b\LogFile.log)"},
             // As Qt gives the executable's path, with forward slashes: the files come out as
             // Windows users see paths.
             {"C:/Users/" + yuri + "/Norvane.exe", "C:\\Users\\" + yuri + "\\Norvane.ini",
              "C:\\Users\\" + yuri + "\\LogFile.log"}};
  } else {
    cases = {{"/opt/a.b/norvane-lite", "/opt/a.b/norvane-lite.ini", "/opt/a.b/LogFile.log"},
             {"/opt/" + yuri + "/Norvane.exe", "/opt/" + yuri + "/Norvane.ini",
              "/opt/" + yuri + "/LogFile.log"}};
  }
  for (const auto& c : cases) {
    EXPECT_EQ(SettingsPathFor(c.executable), c.settings) << c.executable;
    EXPECT_EQ(DefaultLogPathFor(c.executable), c.log) << c.executable;
  }
}

}  // namespace
}  // namespace norvane

namespace norvane {
namespace {

// Each start that is to rewrite the log keeps the one there first, up to five, and says so after
// its banner; the log itself is rewritten as ever, only when the program saves it.
TEST(KeptLogsTest, EachStartKeepsThePreviousLogsUpToFive) {
  const struct {
    const char* name;
    std::string log;
    std::string firstKept;
  } cases[] = {
      {"the default log", "LogFile.log", "LogFile.1.log"},
      {"a log of another name", "notes.txt", "notes.1.txt"},
      {"a log with no extension", "journal", "journal.1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder folder;
    const std::string log = folder.File(c.log);
    for (int run = 1; run <= 8; ++run) {
      SCOPED_TRACE("start " + std::to_string(run));
      testing::FakeClock clock;
      testing::FakeRandom random;
      Engine engine{{clock, random}};
      testing::FakeScheduleView view;
      const StartupPlaces places = PlacesBeside(folder.File("norvane"), "/usr/bin/calc.exe");
      if (run == 2) {
        IniFile ini(places.SettingsPath);
        ini.WriteString("Files", "PathLogFile", log);
        ini.UpdateFile();
      }
      const std::string before = std::filesystem::exists(FilePath(log)) ? ReadFile(log) : "";
      RunStartupSequence(engine, {}, places, view);
      const std::string& said = engine.Log.Lines().back();
      // The settings name the log from the second start on; the first writes the default one.
      const int firstKept = c.log == "LogFile.log" ? 1 : 2;
      if (run <= firstKept) {
        EXPECT_EQ(said, std::string(49, '_')) << "no log of this name to keep yet";
      } else {
        EXPECT_EQ(said, "The previous log is kept as " + folder.File(c.firstKept));
        EXPECT_EQ(ReadFile(log), before) << "the log itself is not rewritten at start";
      }
      engine.Log.AddLine("run " + std::to_string(run));
      SaveLogOnClose(engine);
      // The kept logs, newest first, hold the runs before this one.
      for (int kept = 1; kept <= KeptLogCount + 1; ++kept) {
        const std::string path = KeptLogPath(log, kept);
        const int of = run - kept;
        if (kept > KeptLogCount || of < firstKept) {
          EXPECT_FALSE(std::filesystem::exists(FilePath(path))) << path;
        } else {
          EXPECT_NE(ReadFile(path).find("\r\nrun " + std::to_string(of) + "\r\n"),
                    std::string::npos)
              << path;
        }
      }
    }
  }
}

TEST(KeptLogsTest, ALogThatCannotBeKeptIsSaidAndStopsNothing) {
  TemporaryFolder folder;
  const std::string log = folder.File("LogFile.log");
  WriteFile(log, "before\r\n");
  // The oldest kept place taken by a folder with files in it: the fourth cannot move on.
  std::filesystem::create_directories(FilePath(KeptLogPath(log, KeptLogCount)) / "inside");
  WriteFile(KeptLogPath(log, KeptLogCount - 1), "older\r\n");
  const std::optional<std::string> said = KeepPreviousLog(log);
  ASSERT_TRUE(said.has_value());
  EXPECT_TRUE(
      said->starts_with("The previous log could not be kept as " + KeptLogPath(log, 1) + ": "))
      << *said;
  EXPECT_EQ(ReadFile(log), "before\r\n");
  EXPECT_FALSE(KeepPreviousLog(folder.File("none.log"))) << "no log, nothing to say";
}

}  // namespace
}  // namespace norvane
