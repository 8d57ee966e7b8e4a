#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "Files.h"
#include "FolderLock.h"

namespace norvane {

// flock, not fcntl's record locks: those belong to the process, so a second lock taken in the same
// process would succeed, while flock's belongs to the open file. Reading is all the lock needs,
// so a lock file made by another user is locked as well as one of ours. Not inherited: a program
// the schedule starts must not keep the folder once this copy has gone.
FolderLock::FolderLock(const std::filesystem::path& folder) {
  const std::filesystem::path path = FolderLockPath(folder);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), PathText(path));
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return;
    throw std::system_error(error, std::generic_category(), PathText(path));
  }
  file_ = fd;
  held_ = true;
}

FolderLock::~FolderLock() {
  if (held_) ::close(static_cast<int>(file_));
}

}  // namespace norvane
