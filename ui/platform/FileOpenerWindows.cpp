#include <windows.h>
// shellapi.h needs the types of windows.h first.
#include <shellapi.h>

#include <QString>
#include <QWidget>

#include "FileOpener.h"

namespace norvane {

std::optional<std::string> SystemFileOpener::Open(const std::string& path) {
  // Wide characters, so that a name outside the system's code page opens too.
  const std::wstring file = QString::fromStdString(path).toStdWString();
  const HWND parent = parent_ ? reinterpret_cast<HWND>(parent_->winId()) : nullptr;
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(parent, L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result > 32) return std::nullopt;
  switch (result) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return "the file does not exist";
    case SE_ERR_NOASSOC:
      return "no application is associated with it";
    case SE_ERR_ACCESSDENIED:
      return "access is denied";
    default:
      return "the shell could not open it (code " + std::to_string(result) + ")";
  }
}

// The shell expands environment variables in what it opens, as in "%windir%\system32\calc.exe".
bool SystemFileOpener::Exists(const std::string& path) const {
  const std::wstring file = QString::fromStdString(path).toStdWString();
  const DWORD size = ExpandEnvironmentStringsW(file.c_str(), nullptr, 0);
  std::wstring expanded(size, L'\0');
  if (size == 0 || ExpandEnvironmentStringsW(file.c_str(), expanded.data(), size) == 0) {
    return false;
  }
  expanded.resize(size - 1);
  return GetFileAttributesW(expanded.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace norvane
