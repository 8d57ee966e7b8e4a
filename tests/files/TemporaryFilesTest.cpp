// The temporary files of a replacement: named after their file with a mark of the program's own,
// so that those a killed save left behind are removed at the next start, and no other file is.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "Files.h"
#include "TemporaryFolder.h"

namespace norvane {
namespace {

using ::testing::ElementsAre;
using ::testing::MatchesRegex;
using testing::ReadFile;
using testing::TemporaryFolder;

std::set<std::string> NamesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST(TemporaryFilesTest, ASaveKilledMidwayLeavesATemporaryThatTheCleanupRemoves) {
  TemporaryFolder folder;
  const std::string log = folder.File("LogFile.log");
  testing::WriteFile(log, "old\r\n");
  if (!testing::ReplaceKilledMidway(FilePath(log), std::string(1 << 16, 'x'))) {
    GTEST_SKIP() << testing::KilledSaveLimit;
  }
  std::set<std::string> left = NamesIn(folder.Path());
  ASSERT_EQ(left.erase("LogFile.log"), 1U);
  EXPECT_THAT(left, ElementsAre(MatchesRegex("LogFile\\.log\\.norvane-tmp-[A-Za-z0-9]{6}")));

  RemoveLeftoverTemporaries(FilePath(log));
  EXPECT_THAT(NamesIn(folder.Path()), ElementsAre("LogFile.log"));
  EXPECT_EQ(ReadFile(log), "old\r\n");
}

TEST(TemporaryFilesTest, TheCleanupRemovesOnlyTheFilesOwnTemporaries) {
  TemporaryFolder folder;
  const struct {
    const char* name;
    bool removed;
  } cases[] = {
      {"LogFile.log.norvane-tmp-a8Xk2Q", true},
      {"LogFile.log.norvane-tmp-000000", true},
      {"LogFile.log", false},
      {"LogFile.log.norvane-tmp-a8Xk2", false},    // a letter short
      {"LogFile.log.norvane-tmp-a8Xk2Q7", false},  // a letter too many
      {"LogFile.log.norvane-tmp-a8X-2Q", false},   // not one of the letters
      {"LogFile.log.a8Xk2Q", false},               // mkstemp's usual form, any program's
      {"Other.log.norvane-tmp-a8Xk2Q", false},     // another file's
      {"xLogFile.log.norvane-tmp-a8Xk2Q", false},
  };
  for (const auto& c : cases) testing::WriteFile(folder.File(c.name), "kept\r\n");
  // Not a file the program makes, though named like one.
  std::filesystem::create_directory(folder.Path() / "LogFile.log.norvane-tmp-b8Xk2Q");

  RemoveLeftoverTemporaries(FilePath(folder.File("LogFile.log")));
  for (const auto& c : cases) {
    EXPECT_EQ(std::filesystem::exists(FilePath(folder.File(c.name))), !c.removed) << c.name;
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "LogFile.log.norvane-tmp-b8Xk2Q"));
  EXPECT_NO_THROW(RemoveLeftoverTemporaries(FilePath(folder.File("missing/LogFile.log"))));
}

// The temporary files are made beside the file a link points to, and looked for there.
TEST(TemporaryFilesTest, ThroughALinkTheCleanupLooksBesideTheFileItPointsTo) {
  TemporaryFolder folder;
  std::filesystem::create_directory(folder.Path() / "elsewhere");
  std::error_code error;
  std::filesystem::create_symlink("elsewhere/kept.log", folder.Path() / "LogFile.log", error);
  if (error) GTEST_SKIP() << "this system makes no links for this user: " << error.message();
  testing::WriteFile(folder.File("elsewhere/kept.log.norvane-tmp-a8Xk2Q"), "");

  RemoveLeftoverTemporaries(FilePath(folder.File("LogFile.log")));
  EXPECT_TRUE(NamesIn(folder.Path() / "elsewhere").empty());
}

}  // namespace
}  // namespace norvane
