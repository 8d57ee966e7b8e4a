#pragma once
// A new empty folder that is removed with everything in it when the object goes.

#include <filesystem>
#include <string>

namespace norvane::testing {

class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The full name of `name` inside the folder, as the program would hold it: UTF-8.
  std::string File(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

// Makes a file or folder refuse this process's writes by its rights; the TemporaryFolder undoes
// it before removing. False where that cannot be done (ReadOnlyLimit says why), and the case that
// needs it is skipped: a test that only needs a place no one can write puts a folder where the
// file should be, or a file where its folder should be, which works for any process.
[[nodiscard]] bool MakeReadOnly(const std::filesystem::path& path);
void MakeWritable(const std::filesystem::path& path);
extern const char* const ReadOnlyLimit;

// Makes a file refuse this process's reads by its rights, in a folder that still lets it be
// renamed: its owner's reads are taken away. Root reads whatever the mode bits say, so as root the
// file and its folder are given to an unprivileged user, whose identity the process takes for
// every file access until MakeReadable. False where that cannot be done (UnreadableLimit says why).
[[nodiscard]] bool MakeUnreadable(const std::filesystem::path& path);
void MakeReadable(const std::filesystem::path& path);
extern const char* const UnreadableLimit;

// Replaces the file with `bytes` in a child process that the system kills in the middle of its
// writes, as a kill during a save would: what that leaves behind stays. False where that cannot be
// done (KilledSaveLimit says why).
[[nodiscard]] bool ReplaceKilledMidway(const std::filesystem::path& path, const std::string& bytes);
extern const char* const KilledSaveLimit;

// A new, empty, uniquely named folder inside `parent`.
std::filesystem::path NewUniqueFolder(const std::filesystem::path& parent);

// By UTF-8 names, as the program holds them.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace norvane::testing
