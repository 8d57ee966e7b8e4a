#include <windows.h>
// After windows.h, whose types it uses.
#include <psapi.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "SelfReport.h"

namespace norvane::bench {
namespace {

std::int64_t HundredsOfNanoseconds(FILETIME time) {
  return static_cast<std::int64_t>(
      ULARGE_INTEGER{{time.dwLowDateTime, time.dwHighDateTime}}.QuadPart);
}

}  // namespace

// The wall clock is the caller's to take: this one's counter starts where the system's does.
void ReportFirstIdle() {
  FILETIME created;
  FILETIME exited;
  FILETIME kernel;
  FILETIME user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
  const char* report = std::getenv("NORVANE_BENCH_REPORT");
  if (!report) return;
  std::ofstream(report) << 0 << ' '
                        << (HundredsOfNanoseconds(kernel) + HundredsOfNanoseconds(user)) * 100
                        << ' ' << memory.PeakWorkingSetSize / 1024 << '\n';
}

}  // namespace norvane::bench
