#include "ProcessFigures.h"

#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "TemporaryFolder.h"

namespace norvane::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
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
  // Has to stay above Path: members are initialised in order of declaration, and Path is built
  // from the folder.
  TemporaryFolder folder;
  fs::path Path;
};

std::vector<std::string> Command(const Launch& launch, const fs::path& program) {
  std::vector<std::string> command = launch.Through;
  command.push_back(program.string());
  return command;
}

std::string ReportSetting(const Launch& launch, const fs::path& report) {
  return std::string("NORVANE_BENCH_REPORT=") + (launch.Wine ? "Z:" : "") + report.string();
}

// One thread's CPU time and the times it was switched out, so far.
struct ThreadUsage {
  double CpuMs = 0;
  double Switches = 0;
};

// By thread id.
using ThreadUsages = std::map<std::string, ThreadUsage>;

// A thread that ends while it is read is left out, as if it had ended just before. Its CPU time
// is the scheduler's own count in nanoseconds: the 10 ms ticks of its stat file read two equal
// costs of a few ticks as twice one another. The same for a program under Wine, whose Windows
// threads are this system's threads.
ThreadUsages UsageOf(pid_t pid) {
  ThreadUsages usages;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
    std::ifstream schedule(task.path() / "schedstat");
    double runNs = 0;
    if (!(schedule >> runNs)) {
      if (fs::exists(task.path())) {
        throw std::runtime_error("no run time in " + (task.path() / "schedstat").string());
      }
      continue;
    }
    ThreadUsage usage{runNs / 1e6, 0};
    std::ifstream status(task.path() / "status");
    for (std::string entry; std::getline(status, entry);) {
      for (const std::string_view key :
           {"voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:"}) {
        if (entry.starts_with(key)) usage.Switches += std::stod(entry.substr(key.size()));
      }
    }
    usages.emplace(task.path().filename().string(), usage);
  }
  return usages;
}

double CpuMsOf(pid_t pid) {
  double ms = 0;
  for (const auto& [thread, usage] : UsageOf(pid)) ms += usage.CpuMs;
  return ms;
}

// Runs the program to its end as `launch` starts it and reads what it reported at its first idle
// moment. Under Wine the program waits once it has reported, until its CPU time is read and its
// report taken away.
StartupRun RunToFirstIdle(const Launch& launch, const fs::path& program) {
  const fs::path report = program.parent_path() / "first-idle.txt";
  fs::remove(report);
  Environment changes = launch.Changes;
  changes.push_back(ReportSetting(launch, report));
  const auto start = Clock::now();
  const pid_t pid = Spawn(Command(launch, program), changes);
  std::optional<double> cpuMs;
  std::string reported;
  if (launch.Wine) {
    while (!fs::exists(report) && !Ended(pid)) std::this_thread::sleep_for(1ms);
    if (fs::exists(report)) {
      cpuMs = CpuMsOf(pid);
      reported = ReadFile(report.string());
      fs::remove(report);
    }
  }
  const rusage usage = WaitForExit(pid, program.string());
  const auto end = Clock::now();
  if (!launch.Wine && fs::exists(report)) reported = ReadFile(report.string());

  std::istringstream in(reported);
  long long steadyNs = 0;
  long long cpuNs = 0;
  long long peakKiB = 0;
  if (!(in >> steadyNs >> cpuNs >> peakKiB)) {
    throw std::runtime_error(program.string() + " reported no first idle moment");
  }
  StartupRun run;
  // A Windows program's counter starts elsewhere; under Wine the wall figure is to the exit.
  run.WallMs = steadyNs
                   ? Milliseconds(Clock::time_point(std::chrono::nanoseconds(steadyNs)) - start)
                   : Milliseconds(end - start);
  run.CpuMs = launch.Wine ? *cpuMs : static_cast<double>(cpuNs) / 1e6;
  run.PeakMiB = static_cast<double>(peakKiB) / 1024.0;
  run.CpuToExitMs = Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime);
  return run;
}

template <class Figure>
std::vector<double> Each(const std::vector<StartupRun>& runs, Figure figure) {
  std::vector<double> values;
  values.reserve(runs.size());
  for (const StartupRun& run : runs) values.push_back(run.*figure);
  return values;
}

// A thread started during the span counts from nothing.
IdleUsage Between(const ThreadUsages& start, const ThreadUsages& end, double seconds) {
  IdleUsage idle;
  idle.Threads = static_cast<int>(end.size());
  // A thread at 40 ms and then 70 ms adds 30; one first seen at the end with 20 ms adds 20. Twelve
  // more switches over 60 s make 0.2 wake-ups per second.
  for (const auto& [thread, usage] : end) {
    const auto before = start.find(thread);
    const ThreadUsage from = before == start.end() ? ThreadUsage{} : before->second;
    if (before == start.end()) ++idle.ThreadsStarted;
    idle.CpuMs += usage.CpuMs - from.CpuMs;
    idle.WakeupsPerSecond += (usage.Switches - from.Switches) / seconds;
  }
  // Ended threads are merely counted: their use within the span is in neither sum, and one that
  // came and went between the samples is not seen at all.
  for (const auto& [thread, usage] : start) {
    if (!end.contains(thread)) ++idle.ThreadsEnded;
  }
  return idle;
}

// A program started for the idle figure, sampled at the span's start and end.
struct IdleRun {
  IdleRun(const Launch& launch, const fs::path& program, const Preparation& prepare,
          const Environment& changes)
      : copy(program) {
    if (prepare) prepare(copy.Path);
    Environment environment = launch.Changes;
    environment.insert(environment.end(), changes.begin(), changes.end());
    started = Clock::now();
    pid = Spawn(Command(launch, copy.Path), environment);
  }
  ThreadUsages SampleAt(std::chrono::milliseconds since) const {
    // Sleeping until a fixed moment rather than for a length of time keeps the second sample from
    // slipping by however long the first took. A moment already past returns at once.
    std::this_thread::sleep_until(started + since);
    return UsageOf(pid);
  }
  IdleUsage Usage(std::chrono::milliseconds span) const {
    return Between(atStart, atEnd, std::chrono::duration<double>(span).count());
  }

  ProgramCopy copy;
  Clock::time_point started;
  pid_t pid = 0;
  ThreadUsages atStart;
  ThreadUsages atEnd;
};

// What the program's log says of its wait, or why its figures are not of a waiting program.
void ReadLog(const IdleScenario& scenario, const fs::path& log, IdleFigures& figures) {
  // A program that had nothing to log may leave no log.
  const std::string text = fs::exists(log) ? ReadFile(log.string()) : std::string();
  std::smatch wait;
  // "Waiting 12600000 miliseconds" gives 3.5 hours. The pattern has to follow the program's
  // spelling, and the first wait in the log is the one taken.
  if (std::regex_search(text, wait, std::regex(R"(Waiting (\d+) miliseconds)"))) {
    figures.WaitingHours = std::stod(wait[1]) / 3.6e6;
  }
  if (text.find("Executing ") != std::string::npos) {
    figures.Spoilt = "an event came due";
  } else if (scenario.Waits && !figures.WaitingHours) {
    figures.Spoilt = "Run not taken";
  }
}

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
  // A first start needs a copy without settings, so it makes a new one each time; that temporary
  // lives until the statement ends, hence through the whole run.
  const std::vector<std::function<void()>> round{
      [&] { samples.First.push_back(RunToFirstIdle(launch, ProgramCopy(programs.Norvane).Path)); },
      [&] { samples.Text.push_back(RunToFirstIdle(launch, text.Path)); },
      [&] { samples.Later.push_back(RunToFirstIdle(launch, settled.Path)); },
      [&] { samples.Bare.push_back(RunToFirstIdle(launch, bare.Path)); },
  };
  for (int r = 0; r < rounds; ++r) {
    // Even rounds go First, Text, Later, Bare and odd ones backwards, so that a slow drift of the
    // machine does not favour one kind. Either way a round adds one value to each list, which
    // keeps equal indices paired.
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

// The instructions within the function and all it called, as callgrind_annotate adds them up.
// (callgrind's own --toggle-collect went on counting past the function's end here, into the
// program's teardown.)
double CallgrindInclusive(const fs::path& counts, const std::string& function) {
  // The threshold of 100 keeps functions with a tiny share in the table.
  const std::string table =
      OutputOf("callgrind_annotate --inclusive=yes --threshold=100 " + counts.string(), {});
  std::istringstream lines(table);
  for (std::string line; std::getline(lines, line);) {
    // The colon before and the bracket after pin the whole name, so that a longer one containing
    // it does not match.
    if (line.find(":" + function + " [") == std::string::npos) continue;
    std::string digits;
    // Gathers the count in front of the percentage: "12,345,678 (1.23%)" gives 12345678.
    for (const char c : line.substr(0, line.find('('))) {
      if (c >= '0' && c <= '9') digits += c;
    }
    if (!digits.empty()) return std::stod(digits);
  }
  throw std::runtime_error("callgrind counted nothing within " + function);
}

}  // namespace

double Instructions(const Launch& launch, const fs::path& program, bool settled,
                    const Preparation& prepare, const std::string& within) {
  const ProgramCopy copy(program);
  // Each count comes after a start of the program that is not counted: its own first start, or a
  // copy's, so that what the system keeps for every program is ready, as it is for the user's
  // starts. A font cache found stale is rebuilt there.
  RunToFirstIdle(launch, settled ? copy.Path : ProgramCopy(program).Path);
  if (prepare) prepare(copy.Path);
  const fs::path counts = copy.folder.Path() / "callgrind.out";
  Launch counted = launch;
  counted.Through.insert(counted.Through.begin(), {"valgrind", "--tool=callgrind",
                                                   "--callgrind-out-file=" + counts.string()});
  RunToFirstIdle(counted, copy.Path);
  return within.empty() ? CallgrindTotal(counts, program) : CallgrindInclusive(counts, within);
}

std::vector<PlanOpenings> MeasurePlanOpenings(const Launch& launch, const fs::path& program,
                                              int rounds,
                                              const std::vector<Preparation>& preparations) {
  const auto openOnce = [&](const ProgramCopy& copy, const std::vector<std::string>& through) {
    const fs::path report = copy.folder.Path() / "plan-opening.txt";
    fs::remove(report);
    Environment changes = launch.Changes;
    changes.push_back(ReportSetting(launch, report));
    Launch counted = launch;
    counted.Through.insert(counted.Through.begin(), through.begin(), through.end());
    WaitForExit(Spawn(Command(counted, copy.Path), changes), copy.Path.string());
    std::ifstream in(report);
    long long ns = 0;
    if (!(in >> ns)) throw std::runtime_error(program.string() + " reported no opening");
    return static_cast<double>(ns) / 1e6;
  };
  std::vector<std::unique_ptr<ProgramCopy>> copies;
  for (const Preparation& prepare : preparations) {
    copies.push_back(std::make_unique<ProgramCopy>(program));
    openOnce(*copies.back(), {});  // its first start writes the settings the later starts read
    if (prepare) prepare(copies.back()->Path);
  }
  std::vector<PlanOpenings> openings(copies.size());
  for (int r = 0; r < rounds; ++r) {
    for (size_t turn = 0; turn < copies.size(); ++turn) {
      // Every other round in the reverse order, so that no folder always comes first.
      const size_t i = r % 2 == 0 ? turn : copies.size() - 1 - turn;
      openings[i].WallMs.push_back(openOnce(*copies[i], {}));
    }
  }
  for (size_t i = 0; i < copies.size(); ++i) {
    const fs::path counts = copies[i]->folder.Path() / "callgrind.out";
    openOnce(*copies[i], {"valgrind", "--tool=callgrind", "--collect-atstart=no",
                          "--callgrind-out-file=" + counts.string()});
    openings[i].Instructions = CallgrindTotal(counts, program);
  }
  return openings;
}

IdleFigures MeasureIdle(const Launch& launch, const IdleScenario& scenario,
                        std::chrono::milliseconds settle, std::chrono::milliseconds span) {
  std::optional<IdleRun> reference;
  if (scenario.Reference) {
    reference.emplace(launch, *scenario.Reference, Preparation{}, Environment{});
  }
  // Set even with no clicks, giving an empty value that the program splits into no names.
  std::string clicks = "NORVANE_BENCH_CLICKS=";
  for (const std::string& name : scenario.Clicks) clicks += name + ' ';
  Environment changes{clicks};
  // The program asks just whether the variable is set, not what it holds, so it must be absent for
  // a window that stays up.
  if (scenario.Minimised) changes.emplace_back("NORVANE_BENCH_MINIMISE=1");
  IdleRun program(launch, scenario.Program, scenario.Prepare, changes);
  // Each program is sampled relative to its own start. The reference was started first, so its
  // moment comes first in both pairs.
  if (reference) reference->atStart = reference->SampleAt(settle);
  program.atStart = program.SampleAt(settle);
  if (reference) reference->atEnd = reference->SampleAt(settle + span);
  program.atEnd = program.SampleAt(settle + span);

  IdleFigures figures;
  if (reference) {
    WaitForExit(reference->pid, reference->copy.Path.string());
    figures.Reference = reference->Usage(span);
  }
  // The exit is awaited before the log is read, so that the log is complete.
  WaitForExit(program.pid, program.copy.Path.string());
  figures.Program = program.Usage(span);
  ReadLog(scenario, program.copy.folder.File("LogFile.log"), figures);
  return figures;
}

}  // namespace norvane::bench
