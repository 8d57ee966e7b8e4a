// What only a Unix system puts at a path: a named pipe that no one writes to, a socket, a device.
// Each is said for what it is at once, never opened for reading or waited on.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "Files.h"
#include "TemporaryFolder.h"

namespace norvane {
namespace {

namespace fs = std::filesystem;

// Bound and left open: the socket stays at the path until the test process ends.
bool BindSocket(const fs::path& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (fd < 0 || path.native().size() >= sizeof address.sun_path) return false;
  std::strcpy(address.sun_path, path.c_str());
  return ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

TEST(PipesAndDevicesTest, APipeASocketOrADeviceIsSaidForWhatItIs) {
  const struct {
    const char* name;
    bool (*make)(const fs::path& path);
    FoundFile found;
  } cases[] = {
      // Opened for reading as a file is, it would wait for a writer for ever.
      {"a named pipe", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; },
       FoundFile::Pipe},
      {"a socket", BindSocket, FoundFile::Socket},
      // As /dev/zero, which never ends; only root makes one.
      {"a device",
       [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0; },
       FoundFile::Device},
      {"a link to a device",
       [](const fs::path& p) { return ::symlink("/dev/zero", p.c_str()) == 0; }, FoundFile::Link},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const testing::TemporaryFolder folder;
    const fs::path path = folder.Path() / "norvane.plan";
    if (!c.make(path)) {
      std::cout << c.name << ": not made here: " << std::strerror(errno) << "\n";
      continue;
    }
    const SmallFile file = ReadSmallFile(path, 16);
    EXPECT_EQ(file.Found, c.found);
    EXPECT_EQ(file.Bytes, "");
  }
}

}  // namespace
}  // namespace norvane
