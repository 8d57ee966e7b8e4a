#include <windows.h>

#include <system_error>

#include "Files.h"
#include "FolderLock.h"

namespace norvane {

// A byte-range lock on the open file rather than a file opened for no one else: a backup or a
// virus scanner that has the file open for a moment does not make it look held. The file is
// shared for reading and writing but not for deletion, so no one removes it while it is open;
// the handle is not inherited by the programs the schedule opens.
FolderLock::FolderLock(const std::filesystem::path& folder) {
  const std::filesystem::path path = FolderLockPath(folder);
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                            PathText(path));
  }
  OVERLAPPED start{};
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &start)) {
    const DWORD error = GetLastError();
    CloseHandle(file);
    if (error == ERROR_LOCK_VIOLATION) return;
    throw std::system_error(static_cast<int>(error), std::system_category(), PathText(path));
  }
  file_ = reinterpret_cast<std::intptr_t>(file);
  held_ = true;
}

FolderLock::~FolderLock() {
  if (held_) CloseHandle(reinterpret_cast<HANDLE>(file_));
}

}  // namespace norvane
