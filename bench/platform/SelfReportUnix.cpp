/*
 * Samples the calling process's clock, CPU time and peak memory before opening the report, so that
 * writing it is not counted.
 */
#include <sys/resource.h>
#include <valgrind/callgrind.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

#include "SelfReport.h"

namespace norvane::bench {

void ReportFirstIdle() {
  // Outside valgrind this is a few instructions that do nothing.
  CALLGRIND_TOGGLE_COLLECT;
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // User and system time are added by unit: 1.7 s and 0.6 s make 1 s + 1,300,000 µs, 2.3 s.
  const auto cpu = std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
  const char* report = std::getenv("NORVANE_BENCH_REPORT");
  if (!report) return;
  std::ofstream(report) << std::chrono::nanoseconds(now).count() << ' '
                        << std::chrono::nanoseconds(cpu).count() << ' ' << usage.ru_maxrss << '\n';
}

}  // namespace norvane::bench
