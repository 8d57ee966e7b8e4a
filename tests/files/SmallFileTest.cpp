// A small file of the program's own read whole, and whatever else may stand at its path said for
// what it is, without following it, waiting on it or reading more than the limit allows.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "Files.h"
#include "TemporaryFolder.h"
#include "platform/PlatformFiles.h"

namespace norvane {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;

constexpr size_t Limit = 16;

bool Write(const fs::path& path, const std::string& bytes) {
  testing::WriteFile(PathText(path), bytes);
  return true;
}

// False where this system makes no link for this user.
bool Link(const fs::path& target, const fs::path& link) {
  std::error_code error;
  fs::create_symlink(target, link, error);
  return !error;
}

TEST(SmallFileTest, ARegularFileIsReadWholeAndAnythingElseIsSaidForWhatItIs) {
  const struct {
    const char* name;
    bool (*make)(const fs::path& path);  // false where the system cannot make it
    FoundFile found;
    std::string bytes;
  } cases[] = {
      {"a file of the limit's size", [](const fs::path& p) { return Write(p, "0123456789abcdef"); },
       FoundFile::Regular, "0123456789abcdef"},
      {"an empty file", [](const fs::path& p) { return Write(p, ""); }, FoundFile::Regular, ""},
      {"bytes no text has",
       [](const fs::path& p) { return Write(p, std::string("\0\xff\r\n", 4)); }, FoundFile::Regular,
       std::string("\0\xff\r\n", 4)},
      {"a byte over the limit",
       [](const fs::path& p) { return Write(p, std::string(Limit + 1, 'x')); }, FoundFile::TooLarge,
       ""},
      {"a file of megabytes", [](const fs::path& p) { return Write(p, std::string(1 << 22, 'x')); },
       FoundFile::TooLarge, ""},
      {"nothing", [](const fs::path&) { return true; }, FoundFile::Missing, ""},
      {"a folder", [](const fs::path& p) { return fs::create_directory(p); }, FoundFile::Folder,
       ""},
      {"a link to a small file",
       [](const fs::path& p) { return Write(p.parent_path() / "kept", "kept") && Link("kept", p); },
       FoundFile::Link, ""},
      {"a link to nothing", [](const fs::path& p) { return Link("gone", p); }, FoundFile::Link, ""},
      {"a link to a folder",
       [](const fs::path& p) {
         return fs::create_directory(p.parent_path() / "folder") && Link("folder", p);
       },
       FoundFile::Link, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TemporaryFolder folder;
    const fs::path path = folder.Path() / "norvane.plan";
    if (!c.make(path)) {
      std::cout << c.name << ": not made on this system\n";
      continue;
    }
    const SmallFile file = ReadSmallFile(path, Limit);
    EXPECT_EQ(file.Found, c.found);
    EXPECT_EQ(file.Bytes, c.bytes);
    EXPECT_FALSE(file.Error) << file.Error.message();
  }
}

TEST(SmallFileTest, WithNoFolderOnTheWayThereIsNoFile) {
  const TemporaryFolder folder;
  Write(folder.Path() / "file", "a file where a folder should be");
  for (const char* folderOnTheWay : {"missing", "file"}) {
    SCOPED_TRACE(folderOnTheWay);
    EXPECT_EQ(ReadSmallFile(folder.Path() / folderOnTheWay / "norvane.plan", Limit).Found,
              FoundFile::Missing);
  }
}

TEST(SmallFileTest, AFileThatCannotBeOpenedGivesTheSystemsReason) {
  const TemporaryFolder folder;
  const fs::path path = folder.Path() / "norvane.plan";
  Write(path, "kept");
  if (!testing::MakeUnreadable(path)) GTEST_SKIP() << testing::UnreadableLimit;
  const SmallFile file = ReadSmallFile(path, Limit);
  testing::MakeReadable(path);
  EXPECT_EQ(file.Found, FoundFile::Unreadable);
  EXPECT_EQ(file.Error, std::errc::permission_denied) << file.Error.message();
  EXPECT_EQ(file.Bytes, "");
}

// The buffer starts at the size the file had when opened; a file that grew while it was read is
// read on up to the limit and one byte more, which tells the caller it is too large.
TEST(SmallFileTest, AReadGoesOnPastTheOpenedSizeUpToTheLimit) {
  const std::string grown(100, 'x');
  const auto reading = [&](size_t limit, size_t expected) {
    size_t at = 0;
    const auto read = [&](char* into, size_t room) -> std::optional<size_t> {
      const size_t count = std::min({room, grown.size() - at, size_t{7}});
      std::copy_n(grown.data() + at, count, into);
      at += count;
      return count;
    };
    return ReadAtMost(limit, expected, read);
  };
  EXPECT_EQ(reading(1000, 10), grown) << "grown from 10 bytes to 100";
  EXPECT_EQ(reading(1000, 100), grown);
  EXPECT_EQ(reading(50, 10), std::string(51, 'x')) << "the limit and one byte more";
  EXPECT_EQ(reading(50, 1000), std::string(51, 'x'));
  const auto failing = [](char* /*into*/, size_t /*room*/) -> std::optional<size_t> {
    return std::nullopt;
  };
  EXPECT_EQ(ReadAtMost(50, 10, failing), std::nullopt);
}

}  // namespace
}  // namespace norvane
