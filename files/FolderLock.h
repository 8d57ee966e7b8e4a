#pragma once
// The lock that keeps a folder to one running copy: the file norvane.lock in it, on which the
// holder keeps the system's own lock while it lives. The system lets that lock go however the
// process ends, so a file left behind by a crash or a kill is no sign of a holder: the next copy
// simply locks it again. The file is never removed and stays empty, so no copy can remove a lock
// that another has just made, and a full disk, where an empty file can still be made, does not
// keep the lock from working.
// Qt's QLockFile does not fit: it tells a stale lock by the process number written in it and
// removes it by name, which lets two copies started together both run.

#include <cstdint>
#include <filesystem>

namespace norvane {

class FolderLock {
 public:
  // Opens the folder's lock file, making it when missing, and takes its lock when no one holds it.
  // Throws std::system_error naming the file when it can be neither opened nor made.
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // True when this object holds the lock; false when another did as it was made.
  bool Held() const { return held_; }

 private:
  // The open file while the lock is held: a descriptor on Linux, a handle on Windows.
  std::intptr_t file_ = -1;
  bool held_ = false;
};

// The folder's lock file.
std::filesystem::path FolderLockPath(const std::filesystem::path& folder);

}  // namespace norvane
