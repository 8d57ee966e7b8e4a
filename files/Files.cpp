#include "Files.h"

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

}  // namespace

// A rename over a link would replace the link; the user's file is the one it points to.
void ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  ReplaceWholeFile(FileBehindLinks(path), bytes, path);
}

}  // namespace norvane
