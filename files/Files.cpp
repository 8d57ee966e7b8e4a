#include "Files.h"

#include <algorithm>

#include "AppendedFile.h"
#include "platform/PlatformFiles.h"

namespace norvane {

std::filesystem::path FilePath(std::string_view name) {
  return std::filesystem::path(
      std::u8string_view(reinterpret_cast<const char8_t*>(name.data()), name.size()));
}

std::string PathText(const std::filesystem::path& path) {
  const std::u8string text = std::filesystem::path(path).make_preferred().u8string();
  return {text.begin(), text.end()};
}

// Read through C's files: the program has no other use for C++ streams, whose set-up at start
// would cost more than the read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  std::FILE* in = OpenForReading(path);
  if (!in) return std::nullopt;
  std::string bytes;
  char chunk[1 << 16];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, in)) > 0;) bytes.append(chunk, got);
  std::fclose(in);
  return bytes;
}

namespace {

// The file a name stands for once its links are followed, also where the last one points to no
// file yet. As many links in a row as the system itself follows.
std::filesystem::path FileBehindLinks(std::filesystem::path path) {
  std::error_code error;
  for (int links = 0; links < 40 && std::filesystem::is_symlink(path, error); ++links) {
    const std::filesystem::path target = std::filesystem::read_symlink(path, error);
    if (error) break;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return path;
}

// The letters mkstemp fills in, which the Windows side uses too.
bool IsTemporaryLetter(std::filesystem::path::value_type c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsTemporaryOf(const std::filesystem::path::string_type& name,
                   const std::filesystem::path::string_type& prefix) {
  return name.size() == prefix.size() + TemporaryLetters && name.starts_with(prefix) &&
         std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     IsTemporaryLetter);
}

}  // namespace

std::filesystem::path TemporaryPrefixOf(const std::filesystem::path& target) {
  return target.parent_path() / (target.filename() += ".norvane-tmp-");
}

// A rename over a link would replace the link; the user's file is the one it points to.
void ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  ReplaceWholeFile(FileBehindLinks(path), bytes, path);
}

// A leftover only takes room, so none of the errors here may keep the program from starting: they
// leave the file where it is.
void RemoveLeftoverTemporaries(const std::filesystem::path& path) {
  const std::filesystem::path target = FileBehindLinks(path);
  const std::filesystem::path::string_type prefix = TemporaryPrefixOf(target).filename().native();
  const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
  std::error_code listing;
  for (std::filesystem::directory_iterator entry(folder, listing), end; !listing && entry != end;
       entry.increment(listing)) {
    std::error_code kept;
    if (IsTemporaryOf(entry->path().filename().native(), prefix) &&
        entry->symlink_status(kept).type() == std::filesystem::file_type::regular) {
      std::filesystem::remove(entry->path(), kept);
    }
  }
}

SmallFile ReadSmallFile(const std::filesystem::path& path, size_t limit) {
  return ReadRegular(path, limit, false);
}

SmallFile ReadFileTail(const std::filesystem::path& path, size_t most) {
  return ReadRegular(path, most, true);
}

}  // namespace norvane
