#include <windows.h>

// After windows.h, which it needs.
#include <sddl.h>

#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Files.h"
#include "PlatformFacts.h"
#include "RunKeyRights.h"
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
         SetFileAttributesW(path.c_str(), attributes | FILE_ATTRIBUTE_READONLY) != FALSE;
}

void MakeWritable(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    SetFileAttributesW(path.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
  }
}

const char* const UnreadableLimit =
    "Wine, which the tests run on, keeps no access rights on files, so every file stays readable";

bool MakeUnreadable(const std::filesystem::path& /*path*/) { return false; }
void MakeReadable(const std::filesystem::path& /*path*/) {}

const char* const KilledSaveLimit =
    "Windows has no limit that stops a process in the middle of a write, and a test cannot time "
    "a kill to land there";

bool ReplaceKilledMidway(const std::filesystem::path& /*path*/, const std::string& /*bytes*/) {
  return false;
}

namespace {

const wchar_t* const RunKey = LR"(Software\Microsoft\Windows\CurrentVersion\Run)";
// The Run key's own rights while RefuseRunKeyChanges has replaced them.
std::vector<BYTE> runKeyRights;

}  // namespace

// Everyone is denied setting values and making keys, and allowed the rest; the owner keeps the
// right to change the rights, so they can be given back.
bool RefuseRunKeyChanges() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, RunKey, 0, READ_CONTROL | WRITE_DAC, &key) != 0) {
    return false;
  }
  DWORD size = 0;
  RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, nullptr, &size);
  std::vector<BYTE> rights(size);
  PSECURITY_DESCRIPTOR refusing = nullptr;
  const bool refused =
      RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, rights.data(), &size) == 0 &&
      ConvertStringSecurityDescriptorToSecurityDescriptorW(
          L"D:(D;;0x6;;;WD)(A;;KA;;;WD)", SDDL_REVISION_1, &refusing, nullptr) != FALSE &&
      RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, refusing) == 0;
  LocalFree(refusing);
  RegCloseKey(key);
  if (refused) runKeyRights = std::move(rights);
  return refused;
}

void AllowRunKeyChanges() {
  HKEY key = nullptr;
  if (runKeyRights.empty() || RegOpenKeyExW(HKEY_CURRENT_USER, RunKey, 0, WRITE_DAC, &key) != 0) {
    return;
  }
  if (RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, runKeyRights.data()) == 0) {
    runKeyRights.clear();
  }
  RegCloseKey(key);
}

std::filesystem::path NewUniqueFolder(const std::filesystem::path& parent) {
  std::random_device device;
  std::mt19937_64 random(device() ^ GetTickCount64() ^ GetCurrentProcessId());
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto folder = parent / ("norvane-test-" + std::to_string(random() % 100000000));
    if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  throw std::runtime_error("cannot make a temporary folder");
}

}  // namespace norvane::testing
