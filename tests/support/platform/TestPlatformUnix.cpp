/*
 * Uses Linux system calls to make files refuse access, to kill a save midway and to make unique
 * folders. Mode bits do not bind root, so a root process also needs the immutable flag against
 * writes and another file-access identity against reads. MakeReadOnly and MakeUnreadable probe the
 * outcome and return whether the refusal took hold; MakeWritable and MakeReadable lift it again.
 */
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/fsuid.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include "Files.h"
#include "PlatformFacts.h"
#include "RunKeyRights.h"
#include "TemporaryFolder.h"

namespace norvane::testing {

namespace {

void SetImmutable(const std::filesystem::path& path, bool immutable) {
  // O_NONBLOCK keeps the open from waiting for a writer if the path is a FIFO.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return;
  int flags = 0;
  // The current flags are read first so that the others survive the change of this one bit.
  if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
    flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
  }
  ::close(fd);
}

}  // namespace

const bool OnWindows = false;
const char* const ProgramPlatform = "offscreen";
const char* const SettingsLineEnd = "\n";

std::string MissingFolderReason() { return "No such file or directory"; }

const char* const ReadOnlyLimit =
    "root writes whatever the mode bits say, and the immutable flag that would stop it needs "
    "CAP_LINUX_IMMUTABLE, which this process lacks";

bool MakeReadOnly(const std::filesystem::path& path) {
  using std::filesystem::perms;
  // The mode changes before the flag is set, because an immutable file refuses a change of mode.
  std::filesystem::permissions(path, perms::owner_write | perms::group_write | perms::others_write,
                               std::filesystem::perm_options::remove);
  if (::geteuid() == 0) SetImmutable(path, true);
  // The kernel's own answer: the flag's ioctl fails without the capability.
  return ::access(path.c_str(), W_OK) != 0;
}

void MakeWritable(const std::filesystem::path& path) {
  // The flag comes off first, or the permissions call below would fail even for root.
  if (::geteuid() == 0) SetImmutable(path, false);
  std::error_code ignored;
  std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
}

const char* const UnreadableLimit = "the unprivileged user cannot be taken on here";

namespace {
constexpr uid_t Nobody = 65534;
}  // namespace

bool MakeUnreadable(const std::filesystem::path& path) {
  if (::geteuid() == 0) {
    // Both are given away while the process still acts as root; with the identity taken below it
    // could no longer do so.
    if (::chown(path.parent_path().c_str(), Nobody, Nobody) != 0 ||
        ::chown(path.c_str(), Nobody, Nobody) != 0) {
      return false;
    }
    ::setfsgid(Nobody);
    ::setfsuid(Nobody);
  }
  // Still allowed after the switch, as the file now belongs to the identity taken.
  std::filesystem::permissions(path, std::filesystem::perms::none);
  // open, unlike access, checks with the identity taken for file access.
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return true;
  ::close(fd);
  return false;
}

// Goes back to the effective user and group for file access, which changes nothing if
// MakeUnreadable did not switch. The file's owner is not restored.
void MakeReadable(const std::filesystem::path& path) {
  ::setfsuid(::geteuid());
  ::setfsgid(::getegid());
  std::error_code ignored;
  std::filesystem::permissions(path, std::filesystem::perms::owner_read,
                               std::filesystem::perm_options::add, ignored);
}

const char* const KilledSaveLimit = "";

// The system stops a process at the file-size limit with SIGXFSZ, in the middle of the write that
// crosses it.
bool ReplaceKilledMidway(const std::filesystem::path& path, const std::string& bytes) {
  const pid_t child = ::fork();
  if (child == 0) {
    // Half the new content, so that the write crosses the limit partway: 1000 bytes get a limit of
    // 500. Empty content crosses nothing, and the result is false.
    const rlimit size{bytes.size() / 2, bytes.size() / 2};
    // SIGXFSZ dumps core by default; a zero limit keeps a core file from being left behind.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::setrlimit(RLIMIT_FSIZE, &size);
    // If this returns, _exit ends the child without running exit handlers or flushing buffers
    // copied from the parent, which then sees a normal exit and reports false.
    ReplaceFileAtomically(path, bytes);
    ::_exit(0);
  }
  int status = 0;
  // A failed fork gives -1, which must not reach waitpid, where it means any child.
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) &&
         WTERMSIG(status) == SIGXFSZ;
}

bool RefuseRunKeyChanges() { return false; }
void AllowRunKeyChanges() {}

std::filesystem::path NewUniqueFolder(const std::filesystem::path& parent) {
  // mkdtemp writes the chosen name over the X's in place, so pattern must be modifiable and
  // afterwards holds the real path.
  std::string pattern = (parent / "norvane-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

}  // namespace norvane::testing
