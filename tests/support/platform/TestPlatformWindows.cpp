#include <windows.h>

#include <random>
#include <stdexcept>
#include <string>

#include "Files.h"
#include "PlatformFacts.h"
#include "TemporaryFolder.h"

namespace norvane::testing {

const bool OnWindows = true;
const char* const ProgramPlatform = nullptr;
const char* const SettingsLineEnd = "\r\n";

// In the words of the Windows the tests run on; Wine's differ from Windows' own.
std::string MissingFolderReason() {
  return SystemReason(std::error_code(ERROR_PATH_NOT_FOUND, std::system_category()));
}

const char* const ReadOnlyLimit =
    "Windows keeps the read-only attribute on folders for other uses and lets files be made in "
    "them regardless";

// The read-only attribute refuses writes to a file, whoever the user is.
bool MakeReadOnly(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
         SetFileAttributesW(path.c_str(), attributes | FILE_ATTRIBUTE_READONLY);
}

void MakeWritable(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    SetFileAttributesW(path.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
  }
}

const char* const UnreadableLimit =
    "Wine, which the tests run on, keeps no access rights on files, so every file stays readable";

bool MakeUnreadable(const std::filesystem::path&) { return false; }
void MakeReadable(const std::filesystem::path&) {}

const char* const KilledSaveLimit =
    "Windows has no limit that stops a process in the middle of a write, and a test cannot time "
    "a kill to land there";

bool ReplaceKilledMidway(const std::filesystem::path& /*path*/, const std::string& /*bytes*/) {
  return false;
}

std::filesystem::path NewUniqueFolder(const std::filesystem::path& parent) {
  std::random_device device;
  std::mt19937_64 random(device() ^ GetTickCount64() ^ GetCurrentProcessId());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto folder = parent / ("norvane-test-" + std::to_string(random() % 100000000));
    if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  throw std::runtime_error("cannot make a temporary folder");
}

}  // namespace norvane::testing
