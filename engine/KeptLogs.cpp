#include "KeptLogs.h"

#include <filesystem>
#include <system_error>

#include "Files.h"

namespace norvane {

std::string KeptLogPath(const std::string& path, int number) {
  std::filesystem::path kept = FilePath(path);
  const std::filesystem::path extension = kept.extension();
  kept.replace_extension();
  kept += "." + std::to_string(number);
  kept += extension;
  return PathText(kept);
}

// A copy, not a rename: the log is there for the rest of the start as it was, so that no save
// happens that would not have happened without this.
std::optional<std::string> KeepPreviousLog(const std::string& path) {
  const std::optional<std::string> bytes = ReadWholeFile(FilePath(path));
  if (!bytes) return std::nullopt;
  const std::string first = KeptLogPath(path, 1);
  try {
    std::error_code error;
    std::filesystem::remove(FilePath(KeptLogPath(path, KeptLogCount)), error);
    for (int number = KeptLogCount - 1; number >= 1; --number) {
      const std::filesystem::path from = FilePath(KeptLogPath(path, number));
      if (!std::filesystem::exists(std::filesystem::symlink_status(from))) continue;
      std::filesystem::rename(from, FilePath(KeptLogPath(path, number + 1)));
    }
    ReplaceFileAtomically(FilePath(first), *bytes);
  } catch (const std::system_error& error) {
    return "The previous log could not be kept as " + first + ": " + SystemReason(error.code());
  }
  return "The previous log is kept as " + first;
}

}  // namespace norvane
