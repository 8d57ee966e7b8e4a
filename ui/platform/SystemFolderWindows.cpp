#include <windows.h>

#include "SystemFolder.h"

namespace norvane {

std::string System32() {
  char buffer[256] = {};
  const UINT length = GetSystemDirectoryA(buffer, sizeof buffer);
  return length > 0 && length < sizeof buffer ? std::string(buffer, length) : std::string();
}

}  // namespace norvane
