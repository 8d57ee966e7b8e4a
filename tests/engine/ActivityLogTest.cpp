/*
 * Feeds text to an ActivityLog and compares its list of lines, what its observer received and the
 * bytes a save leaves on disk. Lines enter through AddLine, which splits text, or through Write,
 * which first weighs a minimum level against the current one; SaveLog then turns the held lines
 * into a file and reports trouble by throwing UserError. The saving tests cover plain files,
 * links, places that cannot be written and a read-only file, and check that a refused save costs
 * neither the lines nor the old contents.
 */
#include "ActivityLog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Files.h"
#include "PlatformFacts.h"
#include "TemporaryFolder.h"
#include "UserError.h"

namespace norvane {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using testing::ReadFile;
using ::testing::StartsWith;
using testing::TemporaryFolder;

// A text with n breaks gives n + 1 lines, so a trailing break leaves an empty last line and an
// empty text still adds one empty line. A lone carriage return or line feed stays inside its line.
TEST(ActivityLogTest, AddLineSplitsAtCrLfOnly) {
  const struct {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"one", {"one"}},
      {"one\r\ntwo", {"one", "two"}},
      {"ends with a break\r\n", {"ends with a break", ""}},
      {"", {""}},
      {"\r\n", {"", ""}},
      {"lone\nfeed and lone\rreturn", {"lone\nfeed and lone\rreturn"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const int level = 3;
    ActivityLog log(level);
    log.AddLine(c.text);
    EXPECT_EQ(log.Lines(), c.lines);
  }
}

TEST(ActivityLogTest, WritesOnlyAtOrAboveTheMinimumLevel) {
  // The log follows this variable rather than a copy of its starting value: the loop changes it
  // after the log was built. Level -1 passes no minimum here, so the ten lines come from levels 0
  // to 3 as 1 + 2 + 3 + 4.
  int level = 0;
  ActivityLog log(level);
  for (level = -1; level <= 3; ++level) {
    for (int minimum = 0; minimum <= 3; ++minimum) {
      log.Write(minimum, std::to_string(level) + ">=" + std::to_string(minimum));
    }
  }
  EXPECT_THAT(log.Lines(), ElementsAre("0>=0", "1>=0", "1>=1", "2>=0", "2>=1", "2>=2", "3>=0",
                                       "3>=1", "3>=2", "3>=3"));
}

TEST(ActivityLogTest, ObserverSeesEachAppendedLine) {
  const int level = 3;
  ActivityLog log(level);
  std::vector<std::string> seen;
  // The handler gets a span and not a single line, so it appends the whole span, however the calls
  // group the lines.
  log.SetAppendObserver([&](std::span<const std::string> lines) {
    seen.insert(seen.end(), lines.begin(), lines.end());
  });
  log.AddLine("a\r\nb");
  log.Write(3, "c");
  log.Write(4, "not written");
  EXPECT_THAT(seen, ElementsAre("a", "b", "c"));
}

TEST(ActivityLogTest, SaveLogEndsEveryLineWithCrLfAndReplacesTheFile) {
  TemporaryFolder folder;
  const std::string path = folder.File("LogFile.log");
  // The old file is far longer than the new text, so a save that wrote over its start without
  // cutting the rest would leave a tail of x's.
  testing::WriteFile(path, std::string(10000, 'x'));

  const int level = 3;
  ActivityLog log(level);
  log.AddLine("first\r\nsecond");
  log.AddLine("caf\xc3\xa9");
  log.SaveLog(path);
  EXPECT_EQ(ReadFile(path), "first\r\nsecond\r\ncaf\xc3\xa9\r\n");

  // No lines give a file of no bytes, not a lone line break.
  ActivityLog empty(level);
  empty.SaveLog(path);
  EXPECT_EQ(ReadFile(path), "");
  EXPECT_THAT(std::vector(std::filesystem::directory_iterator(folder.Path()), {}),
              ::testing::SizeIs(1))
      << "no temporary file is left beside the log";
}

// A log file reached through a link is the file the link points to: the link stays, and a link
// to no file yet makes that file.
TEST(ActivityLogTest, SaveLogThroughALinkWritesTheFileItPointsTo) {
  TemporaryFolder folder;
  std::filesystem::create_directory(folder.Path() / "elsewhere");
  const struct {
    const char* name;
    std::string target;  // as the link names it
    std::string file;    // where that is
    bool exists;
  } cases[] = {
      {"to an existing file", "elsewhere/kept.log", folder.File("elsewhere/kept.log"), true},
      {"to no file yet", "elsewhere/new.log", folder.File("elsewhere/new.log"), false},
      {"through another link", "second-link.log", folder.File("elsewhere/kept.log"), true},
  };
  std::error_code error;
  // A relative target is resolved from the folder of the link, not from the current one. This
  // first link also probes for the right to make links, and it is the middle step of the third
  // case: LogFile.log, then second-link.log, then elsewhere/kept.log.
  std::filesystem::create_symlink("elsewhere/kept.log", folder.Path() / "second-link.log", error);
  if (error) GTEST_SKIP() << "this system makes no links for this user: " << error.message();

  const int level = 3;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.exists) testing::WriteFile(c.file, "old\r\n");
    const std::string link = folder.File("LogFile.log");
    // Removing takes away the link of the previous case and not its target; creating a link fails
    // where the name is taken.
    std::filesystem::remove(FilePath(link));
    std::filesystem::create_symlink(FilePath(c.target), FilePath(link));
    ActivityLog log(level);
    log.AddLine(c.name);
    log.SaveLog(link);
    EXPECT_TRUE(std::filesystem::is_symlink(FilePath(link)));
    EXPECT_EQ(ReadFile(c.file), std::string(c.name) + "\r\n");
  }
}

// Places no process can write, whatever its rights: a folder that is not there, a folder standing
// where the file should be, a file standing where its folder should be.
TEST(ActivityLogTest, FailedSaveNamesTheExpandedPathAndReasonAndKeepsTheLines) {
  TemporaryFolder folder;
  const std::string aFolder = folder.File("folder.log");
  std::filesystem::create_directory(FilePath(aFolder));
  const std::string aFile = folder.File("plain");
  testing::WriteFile(aFile, "old\r\n");

  // Only the first case pins the reason given in the message; the other two are compared as far as
  // the quoted path.
  const struct {
    std::string path;
    std::string expectedStart;
  } cases[] = {
      {folder.File("missing/LogFile.log"), "Cannot create file \"" +
                                               folder.File("missing/LogFile.log") + "\". " +
                                               testing::MissingFolderReason()},
      {aFolder, "Cannot create file \"" + aFolder + "\". "},
      {folder.File("plain/LogFile.log"),
       "Cannot create file \"" + folder.File("plain/LogFile.log") + "\". "},
  };
  const int level = 3;
  ActivityLog log(level);
  log.AddLine("kept");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      log.SaveLog(c.path);
      // A non-fatal failure, so that the lines and the remaining cases are still checked.
      ADD_FAILURE() << "saving should fail";
    } catch (const UserError& error) {
      EXPECT_THAT(error.what(), StartsWith(c.expectedStart));
    }
    EXPECT_THAT(log.Lines(), ElementsAre("kept"));
  }
  EXPECT_TRUE(std::filesystem::is_empty(FilePath(aFolder)));
  EXPECT_EQ(ReadFile(aFile), "old\r\n");
}

// A rename would go round the file's rights; the save must be refused as a plain write would be.
TEST(ActivityLogTest, AReadOnlyLogFileIsNotReplaced) {
  TemporaryFolder folder;
  const std::string readOnly = folder.File("readonly.log");
  testing::WriteFile(readOnly, "old\r\n");
  if (!testing::MakeReadOnly(FilePath(readOnly))) {
    GTEST_SKIP() << "cannot be made read-only here: " << testing::ReadOnlyLimit;
  }
  const int level = 3;
  ActivityLog log(level);
  log.AddLine("kept");
  try {
    log.SaveLog(readOnly);
    ADD_FAILURE() << "saving should fail";
  } catch (const UserError& error) {
    EXPECT_THAT(error.what(), StartsWith("Cannot create file \"" + readOnly + "\". "));
  }
  EXPECT_THAT(log.Lines(), ElementsAre("kept"));
  EXPECT_EQ(ReadFile(readOnly), "old\r\n");
}

TEST(ActivityLogTest, RelativePathIsExpandedInTheMessage) {
  const int level = 3;
  ActivityLog log(level);
  try {
    log.SaveLog("no-such-folder-for-norvane/LogFile.log");
    ADD_FAILURE() << "saving should fail";
  } catch (const UserError& error) {
    // make_preferred turns the separators into the platform's own, which the message is expected
    // to use: backslashes on Windows.
    const std::string expected =
        (std::filesystem::current_path() / "no-such-folder-for-norvane" / "LogFile.log")
            .make_preferred()
            .string();
    EXPECT_THAT(error.what(), HasSubstr("\"" + expected + "\""));
  }
}

}  // namespace
}  // namespace norvane
