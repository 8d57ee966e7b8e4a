#pragma once
// The platform's part of replacing a file whole; Files.cpp builds the rest on it.

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "Files.h"

namespace norvane {

// Replaces `path`, no link, as ReplaceFileAtomically promises; errors name `shown`.
void ReplaceWholeFile(const std::filesystem::path& path, std::string_view bytes,
                      const std::filesystem::path& shown);

// A temporary file is named after its target, a mark that no other program uses and six letters
// or digits, `LogFile.log.norvane-tmp-a8Xk2Q`, so that the program can tell its own leftovers from
// every other file. This is the name up to the letters.
std::filesystem::path TemporaryPrefixOf(const std::filesystem::path& target);
inline constexpr int TemporaryLetters = 6;

// What stands at `path`, no link followed and no pipe or device waited on: a regular file's bytes,
// at most `limit` of them, the last ones with `tail`, a longer file without it being TooLarge.
SmallFile ReadRegular(const std::filesystem::path& path, size_t limit, bool tail);

// Up to `limit` + 1 bytes of an opened file through `read` (the bytes it read, 0 at the end, none
// when it failed), into a buffer the size the file had when opened, grown only for a file that
// grows while it is read: a limit of megabytes costs nothing for a file of kilobytes.
template <class Read>
std::optional<std::string> ReadAtMost(size_t limit, size_t expected, Read&& read) {
  std::string bytes(std::min(limit, expected) + 1, '\0');
  size_t got = 0;
  while (true) {
    if (got == bytes.size()) {
      if (bytes.size() > limit) break;
      bytes.resize(std::min(limit + 1, 2 * bytes.size()));
    }
    const std::optional<size_t> count = read(bytes.data() + got, bytes.size() - got);
    if (!count) return std::nullopt;
    if (*count == 0) break;
    got += *count;
  }
  bytes.resize(got);
  return bytes;
}

}  // namespace norvane
