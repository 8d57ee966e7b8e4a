#include "FileAside.h"

#include <filesystem>
#include <system_error>

namespace norvane {

std::string NotAFileOfOurs(const SmallFile& file) {
  switch (file.Found) {
    case FoundFile::Link:
      return "it is a link";
    case FoundFile::Folder:
      return "it is a folder";
    case FoundFile::Pipe:
      return "it is a named pipe";
    case FoundFile::Device:
      return "it is a device";
    case FoundFile::Socket:
      return "it is a socket";
    case FoundFile::Unreadable:
      return "it cannot be read: " + SystemReason(file.Error);
    case FoundFile::TooLarge:
    case FoundFile::Regular:
    case FoundFile::Missing:
      break;
  }
  return {};
}

void SetAside(const std::string& path, std::string_view what, const std::string& reason,
              ActivityLog& log) {
  const std::string aside = path + ".bad";
  std::error_code error;
  std::filesystem::remove(FilePath(aside), error);
  std::filesystem::rename(FilePath(path), FilePath(aside), error);
  const std::string named = std::string(what) + " \"" + path + "\"";
  log.Write(1, error ? named + " is not taken up (" + reason +
                           ") and could not be set aside: " + SystemReason(error)
                     : named + " was set aside as \"" + aside + "\": " + reason);
}

}  // namespace norvane
