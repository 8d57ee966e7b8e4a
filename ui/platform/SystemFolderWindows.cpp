/*
 * Asks Windows for its system directory and returns it as UTF-8, empty on failure.
 */
#include <windows.h>

#include <QString>

#include "SystemFolder.h"

namespace norvane {

std::string System32() {
  wchar_t buffer[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(buffer, MAX_PATH);
  // For too small a buffer the call returns the size needed, not a path's length.
  if (length == 0 || length >= MAX_PATH) return {};
  return QString::fromWCharArray(buffer, static_cast<qsizetype>(length)).toStdString();
}

}  // namespace norvane
