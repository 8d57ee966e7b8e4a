#include "ProcessFigures.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "TemporaryFolder.h"

extern char** environ;

namespace norvane::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testing::ReadFile;
using testing::TemporaryFolder;

double MillisecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// With no arguments and the bench's own environment; what the programs print is not ours to show.
pid_t Start(const fs::path& program) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  std::string path = program.string();
  char* argv[] = {path.data(), nullptr};
  pid_t pid = 0;
  const int error = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::runtime_error("cannot start " + path);
  return pid;
}

rusage WaitForExit(pid_t pid, const fs::path& program) {
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(program.string() + " did not exit cleanly");
  }
  return usage;
}

// A folder of its own with a copy of the program, so its settings and log land there.
struct ProgramCopy {
  explicit ProgramCopy(const fs::path& program) : Path(folder.Path() / program.filename()) {
    fs::copy_file(program, Path);
  }
  TemporaryFolder folder;
  fs::path Path;
};

struct ExitedRun {
  double Milliseconds;
  double PeakMiB;
};

ExitedRun RunToExit(const fs::path& program) {
  const auto start = Clock::now();
  const rusage usage = WaitForExit(Start(program), program);
  return {MillisecondsBetween(start, Clock::now()), static_cast<double>(usage.ru_maxrss) / 1024.0};
}

void Record(const ExitedRun& run, std::vector<double>& milliseconds, std::vector<double>& mib) {
  milliseconds.push_back(run.Milliseconds);
  mib.push_back(run.PeakMiB);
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
  explicit IdleRun(const fs::path& program) : copy(program), pid(Start(copy.Path)) {}
  ProgramCopy copy;
  Clock::time_point started = Clock::now();
  pid_t pid;
  Usage atStart;
  Usage atEnd;
};

}  // namespace

StartupSamples MeasureStartups(const fs::path& norvane, const fs::path& bare, const fs::path& text,
                               int rounds) {
  StartupSamples samples;
  const ProgramCopy settled(norvane);
  RunToExit(settled.Path);  // its first start writes the settings the later starts read
  for (int round = 0; round < rounds; ++round) {
    Record(RunToExit(ProgramCopy(norvane).Path), samples.FirstMs, samples.FirstMiB);
    Record(RunToExit(ProgramCopy(bare).Path), samples.BareMs, samples.BareMiB);
    Record(RunToExit(settled.Path), samples.LaterMs, samples.LaterMiB);
    Record(RunToExit(ProgramCopy(bare).Path), samples.BareMs, samples.BareMiB);
    Record(RunToExit(ProgramCopy(text).Path), samples.TextMs, samples.TextMiB);
  }
  return samples;
}

IdleSamples MeasureIdle(const fs::path& norvane, const fs::path& bare, int runs,
                        std::chrono::milliseconds settle, std::chrono::milliseconds span) {
  std::vector<std::unique_ptr<IdleRun>> started;
  for (int i = 0; i < runs; ++i) {
    started.push_back(std::make_unique<IdleRun>(norvane));
    started.push_back(std::make_unique<IdleRun>(bare));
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
  for (size_t i = 0; i < started.size(); ++i) {
    const IdleRun& run = *started[i];
    WaitForExit(run.pid, run.copy.Path);
    const double cpu = run.atEnd.CpuMs - run.atStart.CpuMs;
    const double wakeups = (run.atEnd.Sleeps - run.atStart.Sleeps) / seconds;
    if (i % 2 == 0) {
      const std::string log = ReadFile(run.copy.folder.File("LogFile.log"));
      if (log.find("Waiting ") == std::string::npos)
        throw std::runtime_error("Run was not pressed");
      if (log.find("Executing ") != std::string::npos) {
        throw std::runtime_error("an event came due while norvane was measured idle; run again");
      }
      samples.NorvaneCpuMs.push_back(cpu);
      samples.NorvaneWakeups.push_back(wakeups);
    } else {
      samples.BareCpuMs.push_back(cpu);
      samples.BareWakeups.push_back(wakeups);
    }
  }
  return samples;
}

}  // namespace norvane::bench
