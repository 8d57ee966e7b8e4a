#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "AppendedFile.h"
#include "Files.h"
#include "PlatformFiles.h"

namespace norvane {
namespace {

[[noreturn]] void ThrowErrno(int error, const std::string& what) {
  throw std::system_error(error, std::generic_category(), what);
}

// write may take fewer bytes than offered, so the loop drops what was taken and offers the rest:
// of 10000 bytes with 4096 taken, 5904 remain. A call that a signal broke off with nothing written
// is repeated.
void WriteAll(int fd, std::string_view bytes, const std::string& what) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno, what);
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

// Closes and removes the temporary file unless the rename took it over.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::filesystem::path& target)
      : name_(TemporaryPrefixOf(target).string() + std::string(TemporaryLetters, 'X')) {
    // mkstemp puts its letters over the X's in name_ itself, so the rename and the unlink later
    // use the real name.
    fd_ = ::mkstemp(name_.data());
    if (fd_ < 0) ThrowErrno(errno, target.string());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(name_.c_str());
  }
  int Descriptor() const { return fd_; }
  void CloseAndRenameTo(const std::filesystem::path& target) {
    const int fd = fd_;
    // Cleared before the close, so the destructor cannot close the same number again when a step
    // below throws.
    fd_ = -1;
    if (::close(fd) != 0) ThrowErrno(errno, target.string());
    if (::rename(name_.c_str(), target.c_str()) != 0) ThrowErrno(errno, target.string());
    committed_ = true;
  }

 private:
  std::string name_;
  int fd_ = -1;
  bool committed_ = false;
};

FoundFile KindOf(mode_t mode) {
  if (S_ISREG(mode)) return FoundFile::Regular;
  if (S_ISDIR(mode)) return FoundFile::Folder;
  if (S_ISLNK(mode)) return FoundFile::Link;
  if (S_ISFIFO(mode)) return FoundFile::Pipe;
  if (S_ISSOCK(mode)) return FoundFile::Socket;
  return FoundFile::Device;
}

SmallFile Unreadable(int error) {
  return {.Found = FoundFile::Unreadable, .Error = std::error_code(error, std::generic_category())};
}

// With `tail`, the last `limit` bytes of a longer file rather than none.
SmallFile ReadOpened(int fd, size_t limit, bool tail) {
  struct stat opened {};
  if (::fstat(fd, &opened) != 0) return Unreadable(errno);
  if (!S_ISREG(opened.st_mode)) return {.Found = KindOf(opened.st_mode)};
  const auto size = static_cast<size_t>(opened.st_size);
  if (tail && size > limit && ::lseek(fd, static_cast<off_t>(size - limit), SEEK_SET) < 0) {
    return Unreadable(errno);
  }
  int failure = 0;
  std::optional<std::string> bytes =
      ReadAtMost(limit, size, [&](char* into, size_t room) -> std::optional<size_t> {
        while (true) {
          const ssize_t read = ::read(fd, into, room);
          if (read >= 0) return static_cast<size_t>(read);
          if (errno == EINTR) continue;
          failure = errno;
          return std::nullopt;
        }
      });
  if (!bytes) return Unreadable(failure);
  SmallFile file{.Found = FoundFile::Regular, .Bytes = std::move(*bytes)};
  const size_t got = file.Bytes.size();
  if (got <= limit) return file;
  // A file that grew while it was read.
  if (!tail) return {.Found = FoundFile::TooLarge};
  file.Bytes.erase(0, got - limit);
  return file;
}

// The mask can be read only by setting it, so it is put straight back. With a mask of 022 the
// result is 0666 & ~022 = 0644.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

void ReplaceWholeFile(const std::filesystem::path& path, std::string_view bytes,
                      const std::filesystem::path& shown) {
  const std::string what = shown.string();
  struct stat existing {};
  const bool exists = ::stat(path.c_str(), &existing) == 0;
  if (exists) {
    if (S_ISDIR(existing.st_mode)) ThrowErrno(EISDIR, what);
    // A rename would replace a read-only file without asking; a plain write would be refused.
    if (::access(path.c_str(), W_OK) != 0) ThrowErrno(errno, what);
  }

  TemporaryFile temporary(path);
  // mkstemp creates the file private; give it the mode the old file had, or a new file's usual one.
  ::fchmod(temporary.Descriptor(), exists ? existing.st_mode & 07777 : NewFileMode());
  WriteAll(temporary.Descriptor(), bytes, what);
  // Must come before the rename, or a power cut could leave the name on a file whose bytes never
  // reached the disk.
  if (::fsync(temporary.Descriptor()) != 0) ThrowErrno(errno, what);
  temporary.CloseAndRenameTo(path);
}

std::string SystemReason(const std::error_code& error) { return std::strerror(error.value()); }

std::string SystemCodePageToUtf8(std::string_view text) { return std::string(text); }

std::optional<std::string> Utf8ToSystemCodePage(std::string_view text) { return std::string(text); }

const std::string_view NativeLineEnd = "\n";

bool CreateNewFile(const std::filesystem::path& path, std::string_view bytes) {
  const std::string what = path.string();
  // O_EXCL makes the check for a taken name and the creation one step.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NewFileMode());
  if (fd < 0) {
    if (errno == EEXIST) return false;
    ThrowErrno(errno, what);
  }
  try {
    WriteAll(fd, bytes, what);
    if (::fsync(fd) != 0) ThrowErrno(errno, what);
  } catch (const std::system_error&) {
    ::close(fd);
    ::unlink(path.c_str());
    throw;
  }
  if (::close(fd) != 0) {
    // Kept first, since unlink may change errno.
    const int error = errno;
    ::unlink(path.c_str());
    ThrowErrno(error, what);
  }
  return true;
}

bool RenameToFreeName(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return false;
  ThrowErrno(errno, from.string());
}

std::FILE* OpenForReading(const std::filesystem::path& path) {
  return std::fopen(path.c_str(), "rb");
}

// Without O_NONBLOCK a pipe's open waits for a writer that never comes.
SmallFile ReadRegular(const std::filesystem::path& path, size_t limit, bool tail) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return {.Found = FoundFile::Missing};
    // A link (ELOOP), a socket (ENXIO) or a device on a folder that allows none cannot be opened
    // so: what it is says more than the error.
    struct stat seen {};
    if (::lstat(path.c_str(), &seen) == 0 && !S_ISREG(seen.st_mode))
      return {.Found = KindOf(seen.st_mode)};
    return Unreadable(error);
  }
  SmallFile file = ReadOpened(fd, limit, tail);
  ::close(fd);
  return file;
}

// O_APPEND puts every write at the end, however the file changed since; a pipe or a device opened
// without waiting is refused by what it is.
void AppendToFile(const std::filesystem::path& path, std::string_view bytes) {
  const std::string what = path.string();
  const int fd = ::open(
      path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
      NewFileMode());
  if (fd < 0) ThrowErrno(errno, what);
  try {
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) ThrowErrno(errno, what);
    if (!S_ISREG(opened.st_mode)) ThrowErrno(EINVAL, what);
    WriteAll(fd, bytes, what);
    if (::fdatasync(fd) != 0) ThrowErrno(errno, what);
  } catch (const std::system_error&) {
    ::close(fd);
    throw;
  }
  if (::close(fd) != 0) ThrowErrno(errno, what);
}

const std::string_view NativeTextMark;

}  // namespace norvane
