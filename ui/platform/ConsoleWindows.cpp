#include <windows.h>

#include <cstdio>

#include "Console.h"

namespace norvane {
namespace {

bool GoesNowhere(DWORD stream) {
  const HANDLE handle = GetStdHandle(stream);
  return handle == nullptr || handle == INVALID_HANDLE_VALUE ||
         GetFileType(handle) == FILE_TYPE_UNKNOWN;
}

}  // namespace

void UseParentConsole() {
  const bool output = GoesNowhere(STD_OUTPUT_HANDLE);
  const bool errors = GoesNowhere(STD_ERROR_HANDLE);
  if (!(output || errors) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
  // The C runtime's streams were set up at start, on no handle: they are opened again on the
  // console. The program writes through them alone.
  FILE* reopened = nullptr;
  if (output) freopen_s(&reopened, "CONOUT$", "w", stdout);
  if (errors) freopen_s(&reopened, "CONOUT$", "w", stderr);
}

}  // namespace norvane
