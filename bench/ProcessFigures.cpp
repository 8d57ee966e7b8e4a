#include "ProcessFigures.h"

#include <fstream>
#include <memory>
#include <regex>
#include <stdexcept>
#include <thread>

#include "TemporaryFolder.h"

namespace norvane::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testing::ReadFile;
using testing::TemporaryFolder;

double Milliseconds(std::chrono::nanoseconds span) {
  return std::chrono::duration<double, std::milli>(span).count();
}

double Milliseconds(const timeval& time) {
  return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
}

// A folder of its own with a copy of the program, so its settings and log land there.
struct ProgramCopy {
  explicit ProgramCopy(const fs::path& program) : Path(folder.Path() / program.filename()) {
    fs::copy_file(program, Path);
  }
  TemporaryFolder folder;
  fs::path Path;
};

std::vector<std::string> Command(const Launch& launch, const fs::path& program) {
  std::vector<std::string> command = launch.Through;
  command.push_back(program.string());
  return command;
}

std::string ReportSetting(const Launch& launch, const fs::path& report) {
  return std::string("NORVANE_BENCH_REPORT=") + (launch.WindowsPaths ? "Z:" : "") + report.string();
}

// Runs the program to its end as `launch` starts it and reads what it reported at its first idle
// moment.
StartupRun RunToFirstIdle(const Launch& launch, const fs::path& program) {
  const fs::path report = program.parent_path() / "first-idle.txt";
  fs::remove(report);
  Environment changes = launch.Changes;
  changes.push_back(ReportSetting(launch, report));
  const auto start = Clock::now();
  const rusage usage = WaitForExit(Spawn(Command(launch, program), changes), program.string());
  const auto end = Clock::now();

  std::ifstream in(report);
  long long steadyNs = 0, cpuNs = 0, peakKiB = 0;
  if (!(in >> steadyNs >> cpuNs >> peakKiB)) {
    throw std::runtime_error(program.string() + " reported no first idle moment");
  }
  StartupRun run;
  // A Windows program's counter starts elsewhere; under Wine the wall figure is to the exit.
  run.WallMs = steadyNs
                   ? Milliseconds(Clock::time_point(std::chrono::nanoseconds(steadyNs)) - start)
                   : Milliseconds(end - start);
  run.CpuMs = static_cast<double>(cpuNs) / 1e6;
  run.PeakMiB = static_cast<double>(peakKiB) / 1024.0;
  run.CpuToExitMs = Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime);
  return run;
}

template <class Figure>
std::vector<double> Each(const std::vector<StartupRun>& runs, Figure figure) {
  std::vector<double> values;
  for (const StartupRun& run : runs) values.push_back(run.*figure);
  return values;
}

// CPU time and the times a thread went to sleep, summed over the process's threads.
struct Usage {
  double CpuMs = 0;
  double Sleeps = 0;
};

Usage UsageOf(pid_t pid) {
  Usage usage;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
    std::ifstream schedstat(task.path() / "schedstat");
    double nanoseconds = 0;
    schedstat >> nanoseconds;
    usage.CpuMs += nanoseconds / 1e6;
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);) {
      constexpr std::string_view key = "voluntary_ctxt_switches:";
      if (line.starts_with(key)) usage.Sleeps += std::stod(line.substr(key.size()));
    }
  }
  return usage;
}

struct IdleRun {
  IdleRun(const Launch& launch, const fs::path& program, const Preparation& prepare)
      : copy(program) {
    if (prepare) prepare(copy.Path);
    started = Clock::now();
    pid = Spawn(Command(launch, copy.Path), launch.Changes);
  }
  ProgramCopy copy;
  Clock::time_point started;
  pid_t pid = 0;
  Usage atStart;
  Usage atEnd;
};

}  // namespace

std::vector<double> WallMs(const std::vector<StartupRun>& runs) {
  return Each(runs, &StartupRun::WallMs);
}
std::vector<double> CpuMs(const std::vector<StartupRun>& runs) {
  return Each(runs, &StartupRun::CpuMs);
}
std::vector<double> PeakMiB(const std::vector<StartupRun>& runs) {
  return Each(runs, &StartupRun::PeakMiB);
}
std::vector<double> CpuToExitMs(const std::vector<StartupRun>& runs) {
  return Each(runs, &StartupRun::CpuToExitMs);
}

StartupSamples MeasureStartups(const Launch& launch, const MeasuredPrograms& programs, int rounds) {
  const ProgramCopy settled(programs.Norvane);
  RunToFirstIdle(launch,
                 settled.Path);  // its first start writes the settings the later starts read
  const ProgramCopy text(programs.Text);
  const ProgramCopy bare(programs.Bare);
  StartupSamples samples;
  const std::vector<std::function<void()>> round{
      [&] { samples.First.push_back(RunToFirstIdle(launch, ProgramCopy(programs.Norvane).Path)); },
      [&] { samples.Text.push_back(RunToFirstIdle(launch, text.Path)); },
      [&] { samples.Later.push_back(RunToFirstIdle(launch, settled.Path)); },
      [&] { samples.Bare.push_back(RunToFirstIdle(launch, bare.Path)); },
  };
  for (int r = 0; r < rounds; ++r) {
    if (r % 2 == 0) {
      for (const auto& run : round) run();
    } else {
      for (auto run = round.rbegin(); run != round.rend(); ++run) (*run)();
    }
  }
  return samples;
}

namespace {

double CallgrindTotal(const fs::path& counts, const fs::path& program) {
  const std::string text = ReadFile(counts.string());
  std::smatch found;
  if (!std::regex_search(text, found, std::regex(R"(\ntotals: (\d+))"))) {
    throw std::runtime_error("callgrind wrote no totals for " + program.string());
  }
  return std::stod(found[1]);
}

}  // namespace

double Instructions(const Launch& launch, const fs::path& program, bool settled) {
  const ProgramCopy copy(program);
  if (settled) RunToFirstIdle(launch, copy.Path);
  const fs::path counts = copy.folder.Path() / "callgrind.out";
  Launch counted = launch;
  counted.Through.insert(counted.Through.begin(), {"valgrind", "--tool=callgrind",
                                                   "--callgrind-out-file=" + counts.string()});
  RunToFirstIdle(counted, copy.Path);
  return CallgrindTotal(counts, program);
}

PlanOpenings MeasurePlanOpening(const Launch& launch, const fs::path& program, int rounds) {
  const ProgramCopy copy(program);
  const fs::path report = copy.folder.Path() / "plan-opening.txt";
  Environment changes = launch.Changes;
  changes.push_back(ReportSetting(launch, report));
  const auto openOnce = [&](const std::vector<std::string>& through) {
    fs::remove(report);
    Launch counted = launch;
    counted.Through.insert(counted.Through.begin(), through.begin(), through.end());
    WaitForExit(Spawn(Command(counted, copy.Path), changes), copy.Path.string());
    std::ifstream in(report);
    long long ns = 0;
    if (!(in >> ns)) throw std::runtime_error(program.string() + " reported no opening");
    return static_cast<double>(ns) / 1e6;
  };
  openOnce({});  // its first start writes the settings the later starts read
  PlanOpenings openings;
  for (int r = 0; r < rounds; ++r) openings.WallMs.push_back(openOnce({}));
  const fs::path counts = copy.folder.Path() / "callgrind.out";
  openOnce({"valgrind", "--tool=callgrind", "--collect-atstart=no",
            "--callgrind-out-file=" + counts.string()});
  openings.Instructions = CallgrindTotal(counts, program);
  return openings;
}

IdleSamples MeasureIdle(const Launch& launch, const fs::path& norvane, const Preparation& prepare,
                        const fs::path& bare, int runs, std::chrono::milliseconds settle,
                        std::chrono::milliseconds span) {
  std::vector<std::unique_ptr<IdleRun>> started;
  for (int i = 0; i < runs; ++i) {
    started.push_back(std::make_unique<IdleRun>(launch, norvane, prepare));
    started.push_back(std::make_unique<IdleRun>(launch, bare, Preparation{}));
  }
  for (auto& run : started) {
    std::this_thread::sleep_until(run->started + settle);
    run->atStart = UsageOf(run->pid);
  }
  for (auto& run : started) {
    std::this_thread::sleep_until(run->started + settle + span);
    run->atEnd = UsageOf(run->pid);
  }

  IdleSamples samples;
  const double seconds = std::chrono::duration<double>(span).count();
  const std::regex waiting(R"(Waiting (\d+) miliseconds)");
  for (size_t i = 0; i < started.size(); ++i) {
    const IdleRun& run = *started[i];
    WaitForExit(run.pid, run.copy.Path.string());
    const double cpu = run.atEnd.CpuMs - run.atStart.CpuMs;
    const double wakeups = (run.atEnd.Sleeps - run.atStart.Sleeps) / seconds;
    if (i % 2 == 1) {
      samples.BareCpuMs.push_back(cpu);
      samples.BareWakeups.push_back(wakeups);
      continue;
    }
    const std::string log = ReadFile(run.copy.folder.File("LogFile.log"));
    std::smatch wait;
    if (!std::regex_search(log, wait, waiting) || log.find("Executing ") != std::string::npos) {
      ++samples.Dropped;
      continue;
    }
    samples.WaitingHours.push_back(std::stod(wait[1]) / 3.6e6);
    samples.NorvaneCpuMs.push_back(cpu);
    samples.NorvaneWakeups.push_back(wakeups);
  }
  return samples;
}

}  // namespace norvane::bench
