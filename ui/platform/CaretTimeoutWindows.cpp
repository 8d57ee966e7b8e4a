#include <windows.h>

#include "CaretTimeout.h"

namespace norvane {
namespace {

// SPI_GETCARETTIMEOUT, which the headers declare only for a build that needs Windows 10 1709 or
// later; an earlier Windows refuses it.
constexpr UINT GetCaretTimeout = 0x2022;

}  // namespace

// The setting Windows' own edits follow, 5 s unless the user changed it.
std::chrono::milliseconds CaretTimeout() {
  DWORD timeout = 0;
  if (SystemParametersInfoW(GetCaretTimeout, 0, &timeout, 0) == FALSE) {
    return std::chrono::seconds(5);
  }
  return std::chrono::milliseconds(timeout);
}

}  // namespace norvane
