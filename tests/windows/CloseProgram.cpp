// Ends each running copy of a program as a user's close of its windows does, or at once:
//   close_program NAME.exe [--at-once]
// Built for 64-bit Windows, it sees every 64-bit process, where Wine's own taskkill may be the
// 32-bit one, which finds none of them. Ends with 0 when it found a copy, 1 when none runs, 2 on a
// wrong call.

#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

std::vector<DWORD> ProcessesNamed(const wchar_t* name) {
  std::vector<DWORD> found;
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return found;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more;
       more = Process32NextW(snapshot, &entry)) {
    if (_wcsicmp(entry.szExeFile, name) == 0) found.push_back(entry.th32ProcessID);
  }
  CloseHandle(snapshot);
  return found;
}

// What the title bar's close button sends, to every top-level window of the process.
void CloseWindowsOf(DWORD process) {
  EnumWindows(
      [](HWND window, LPARAM wanted) -> BOOL {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == static_cast<DWORD>(wanted)) PostMessageW(window, WM_CLOSE, 0, 0);
        return TRUE;
      },
      static_cast<LPARAM>(process));
}

void EndAtOnce(DWORD process) {
  if (const HANDLE handle = OpenProcess(PROCESS_TERMINATE, FALSE, process)) {
    TerminateProcess(handle, 1);
    CloseHandle(handle);
  }
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
  const bool atOnce = argc == 3 && std::wcscmp(argv[2], L"--at-once") == 0;
  if (argc != 2 && !atOnce) {
    std::fputs("usage: close_program NAME.exe [--at-once]\n", stderr);
    return 2;
  }
  const std::vector<DWORD> processes = ProcessesNamed(argv[1]);
  for (const DWORD process : processes) {
    if (atOnce) {
      EndAtOnce(process);
    } else {
      CloseWindowsOf(process);
    }
  }
  return processes.empty() ? 1 : 0;
}
