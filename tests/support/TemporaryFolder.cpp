/*
 * Makes a uniquely named folder under the system's temporary directory and deletes it on
 * destruction. The file helpers convert UTF-8 names to paths and hand the work to the program's
 * own file functions.
 */
#include "TemporaryFolder.h"

#include <stdexcept>

#include "Files.h"

namespace norvane::testing {

TemporaryFolder::TemporaryFolder()
    : path_(NewUniqueFolder(std::filesystem::temp_directory_path())) {}

TemporaryFolder::~TemporaryFolder() {
  // Tests may leave things read-only; undo that so removal succeeds.
  MakeWritable(path_);
  std::error_code ignored;
  // Each entry is made writable before the iterator moves on, so a subfolder is opened up before
  // the walk descends into it.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
    MakeWritable(entry.path());
  }
  std::filesystem::remove_all(path_, ignored);
}

std::string TemporaryFolder::File(const std::string& name) const {
  return PathText(path_ / FilePath(name));
}

std::string ReadFile(const std::string& path) {
  const auto bytes = ReadWholeFile(FilePath(path));
  if (!bytes) throw std::runtime_error("cannot read " + path);
  return *bytes;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  ReplaceFileAtomically(FilePath(path), bytes);
}

}  // namespace norvane::testing
