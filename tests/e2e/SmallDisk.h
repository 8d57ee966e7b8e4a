#pragma once
// A disk of the test's own, for the cases a full or read-only disk shows.

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace norvane::testing {

// A tmpfs of its own mounted on a new folder while this lives: a disk that can be filled up or
// made read-only without touching the machine's own. Mounting needs root.
class SmallDisk {
 public:
  SmallDisk(std::filesystem::path at, const std::string& options) : path_(std::move(at)) {
    std::filesystem::create_directory(path_);
    if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      error_ = std::strerror(errno);
    }
  }
  ~SmallDisk() {
    if (error_.empty()) ::umount2(path_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  // Empty once mounted.
  const std::string& Error() const { return error_; }
  std::string File(const char* name) const { return (path_ / name).string(); }

  void FillBytes() const {
    const int fd = ::open(File("filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    const std::vector<char> chunk(1 << 16);
    while (::write(fd, chunk.data(), chunk.size()) > 0) {
    }
    ::close(fd);
  }
  void FillFiles() const {
    for (int n = 0;; ++n) {
      const int fd = ::open(File(("used-" + std::to_string(n)).c_str()).c_str(),
                            O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      if (fd < 0) return;
      ::close(fd);
    }
  }
  bool MakeReadOnly() const {
    return ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

 private:
  std::filesystem::path path_;
  std::string error_;
};

}  // namespace norvane::testing
