#include <windows.h>
// After windows.h, whose types it uses.
#include <psapi.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "SelfReport.h"

namespace norvane::bench {

// The wall clock and the CPU time are the caller's to take: this one's counter starts where the
// system's does, and Wine counts a process's times in the system's 10 ms ticks. So the report
// appears whole, and the program waits until the caller, which reads the CPU time of its threads
// from the system, has taken the report away.
void ReportFirstIdle() {
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
  const char* report = std::getenv("NORVANE_BENCH_REPORT");
  if (!report) return;
  const std::filesystem::path path(report);
  std::filesystem::path written = path;
  written += ".part";
  std::ofstream(written) << 0 << ' ' << 0 << ' ' << memory.PeakWorkingSetSize / 1024 << '\n';
  std::filesystem::rename(written, path);
  while (std::filesystem::exists(path)) Sleep(1);
}

}  // namespace norvane::bench
