#include "Startup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FakeClock.h"
#include "FakeRandom.h"
#include "Files.h"
#include "IniFile.h"
#include "PlatformFacts.h"
#include "TemporaryFolder.h"
#include "UserError.h"

namespace norvane {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::ReadFile;
using testing::TemporaryFolder;
using testing::WriteFile;

// One program start in a folder: a fresh engine, as after a launch.
class StartupTest : public ::testing::Test {
 protected:
  struct Start {
    explicit Start(const TemporaryFolder& folder, std::string exe = "norvane")
        : places{folder.File(exe), "/usr/bin/calc.exe"} {
      engine.ShowSettings = [this](const ScheduleSettings&) { ++shown; };
    }
    void Run(const FormatSettings& formats = {}) { RunStartupSequence(engine, formats, places); }

    testing::FakeClock clock;
    testing::FakeRandom random;
    Engine engine{{clock, random}};
    StartupPlaces places;
    int shown = 0;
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
  EXPECT_EQ(start.shown, 1);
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
  ASSERT_EQ(lines.size(), 16u);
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
        std::string(49, '_')}},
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

TEST_F(StartupTest, AFailedReadStopsTheSequenceAndCloseLeavesTheLogAlone) {
  WriteFile(iniPath, "[First time range]\nStartFromDwn=25:00\n");
  WriteFile(logPath, "previous run\r\n");
  Start start(folder);
  try {
    start.Run();
    ADD_FAILURE() << "start-up should fail";
  } catch (const UserError& error) {
    EXPECT_STREQ(error.what(), "'25:00' is not a valid time");
  }
  EXPECT_TRUE(start.engine.Log.Lines().empty());
  EXPECT_EQ(start.shown, 0);
  EXPECT_FALSE(start.engine.Log.SavePermitted());
  SaveLogOnClose(start.engine);
  EXPECT_EQ(ReadFile(logPath), "previous run\r\n");
}

// A settings file that could not be read is not lost to the first Save: it is kept beside the
// new one, once, and the log says so.
TEST_F(StartupTest, TheFirstSaveAfterAFailedReadKeepsTheFileAsACopy) {
  const std::string kept = iniPath + ".bak";
  const std::string theirs = "[First time range]\nStartFromDwn=abc\n[Files]\nPathStartFile=/mine\n";
  WriteFile(iniPath, theirs);
  WriteFile(kept, "an older copy");
  Start start(folder);
  EXPECT_THROW(start.Run(), UserError);
  start.engine.Settings = DefaultSettings(logPath, "/usr/bin/calc.exe");
  start.engine.Settings.DebugLevel = 1;

  EXPECT_TRUE(SaveSettingsFile(start.engine, iniPath));
  EXPECT_EQ(ReadFile(kept), theirs);
  EXPECT_THAT(start.engine.Log.Lines(),
              ElementsAre("The settings file could not be read; kept as " + kept));
  EXPECT_EQ(IniFile(iniPath).ReadString("Total estimate time", "NotMore", ""), "12:00:00");

  std::filesystem::remove(FilePath(kept));
  EXPECT_TRUE(SaveSettingsFile(start.engine, iniPath));
  EXPECT_FALSE(std::filesystem::exists(FilePath(kept))) << "a file that was read is not kept";
  EXPECT_EQ(start.engine.Log.Lines().size(), 1u);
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
  EXPECT_EQ(start.shown, 0);
  EXPECT_FALSE(start.engine.Log.SavePermitted());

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
