// A file added to line by line: its last bytes read without the rest, bytes added at its end,
// and nothing written through a link or into a folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "AppendedFile.h"
#include "TemporaryFolder.h"

namespace norvane {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;

// Checks ReadFileTail and AppendToFile on real files, in a temporary folder that each test makes
// for itself. Reading reports what stands at the path along with the bytes, so a missing file or a
// folder is a result and not an exception. Appending creates a missing file, but throws
// std::system_error where it may not write.
TEST(AppendedFileTest, TheTailIsTheLastBytesOfAFileOfAnySize) {
  const struct {
    const char* name;
    std::string bytes;
    std::string tail;
  } cases[] = {
      {"empty", "", ""},
      {"shorter than the tail", "abc", "abc"},
      {"as long as the tail", "abcdefgh", "abcdefgh"},
      {"longer", "0123456789abcdefgh", "abcdefgh"},
      {"megabytes", std::string(1 << 21, 'x') + "12345678", "12345678"},
  };
  TemporaryFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File("tail");
    testing::WriteFile(path, c.bytes);
    const SmallFile tail = ReadFileTail(FilePath(path), 8);
    EXPECT_EQ(tail.Found, FoundFile::Regular);
    EXPECT_EQ(tail.Bytes, c.tail);
  }
  EXPECT_EQ(ReadFileTail(FilePath(folder.File("none")), 8).Found, FoundFile::Missing);
  EXPECT_EQ(ReadFileTail(folder.Path(), 8).Found, FoundFile::Folder);
}

TEST(AppendedFileTest, BytesGoAtTheEndOfAFileMadeWhenMissing) {
  TemporaryFolder folder;
  const std::string path = folder.File("added");
  AppendToFile(FilePath(path), "one\r\n");
  AppendToFile(FilePath(path), "two\r\n");
  // Appending nothing must leave the bytes as they are, with no line end added.
  AppendToFile(FilePath(path), "");
  EXPECT_EQ(testing::ReadFile(path), "one\r\ntwo\r\n");
}

TEST(AppendedFileTest, NothingIsWrittenThroughALinkOrIntoAFolder) {
  TemporaryFolder folder;
  const fs::path target = folder.Path() / "target";
  testing::WriteFile(PathText(target), "kept");
  std::error_code error;
  // The link's target is relative to the folder holding the link. With the error code, a system
  // that refuses links skips these checks instead of ending the test.
  fs::create_symlink("target", folder.Path() / "link", error);
  if (!error) {
    EXPECT_THROW(AppendToFile(folder.Path() / "link", "more"), std::system_error);
    // The exception alone would not show that the target was left untouched.
    EXPECT_EQ(testing::ReadFile(PathText(target)), "kept");
  }
  fs::create_directory(folder.Path() / "folder");
  EXPECT_THROW(AppendToFile(folder.Path() / "folder", "more"), std::system_error);
  // Only the file itself is created when missing, not the folder above it.
  EXPECT_THROW(AppendToFile(folder.Path() / "no folder" / "file", "more"), std::system_error);
}

}  // namespace
}  // namespace norvane
