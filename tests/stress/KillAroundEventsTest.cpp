// The real program killed with SIGKILL at a random moment 0-50 ms after an event's moment, around
// the opening of its file, and started again: in every trial no file is opened twice and none
// before its moment, and an event that was not opened at all is one the next start's log explains.
// The files are copies of norvane-record-run, which notes when each run of it began.
//
// Each trial: norvane-run-pressed (norvane-lite pressing Run) in a folder of its own, with the
// first start at S, its finish at S+1 s, the second start at S+2 s and its finish at S+3 s; killed
// around the first start or the first finish; started again; the event after the killed one
// awaited, which the next start opens at its moment. Trials run in a few lanes at once, since each
// mostly waits for its moments. NORVANE_KILL_TRIALS sets how many, for a long run by hand.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Files.h"
#include "PlatformFacts.h"
#include "TemporaryFolder.h"

namespace norvane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int DefaultTrials = 40;
constexpr int Lanes = 4;
// Ahead of the first moment when the program starts: it is up in some tens of milliseconds.
constexpr auto Lead = 1500ms;
constexpr auto Generous = 15s;

// The next whole second at least `Lead` ahead, such that the schedule stays inside one day.
std::time_t FirstMoment() {
  const auto earliest = std::chrono::system_clock::now() + Lead;
  std::time_t second =
      std::chrono::system_clock::to_time_t(std::chrono::ceil<std::chrono::seconds>(earliest));
  std::tm first{};
  std::tm last{};
  const std::time_t end = second + 3;
  localtime_r(&second, &first);
  localtime_r(&end, &last);
  if (first.tm_mday != last.tm_mday) {
    last.tm_hour = last.tm_min = 0;
    last.tm_sec = 1;
    last.tm_isdst = -1;
    second = std::mktime(&last);
  }
  return second;
}

std::string LocalText(std::time_t second, const char* format) {
  std::tm local{};
  localtime_r(&second, &local);
  std::array<char, 32> text{};
  return std::string(text.data(), std::strftime(text.data(), text.size(), format, &local));
}

std::string Settings(std::time_t s, const std::string& folder) {
  const auto time = [&](int after) { return LocalText(s + after, "%H:%M:%S"); };
  const auto window = [&](const char* key, int after) {
    return std::string(key) + "FromDwn=" + time(after) + "\n" + key + "FromUp=" + time(after) +
           "\n";
  };
  return "[Settings]\nDebugLevel=3\n[First time range]\n" + window("Start", 0) +
         window("Finish", 1) + "[Second time range]\nSecondTime=1\n" + window("SecondStart", 2) +
         window("SecondFinish", 3) +
         "[Total estimate time]\nNotLess=00:00:00\nNotMore=12:00:00\nAddRandom=0\n[Files]\n"
         "PathLogFile=" +
         folder + "/LogFile.log\nPathStartFile=" + folder + "/start-run\nPathFinishFile=" + folder +
         "/finish-run\n";
}

std::string ReadText(const fs::path& path) {
  std::error_code error;
  if (!fs::exists(path, error)) return {};
  return testing::ReadFile(PathText(path));
}

// When each run of a recorder copy began, in milliseconds since 1970, in order.
std::vector<long long> RunsOf(const fs::path& copy) {
  std::vector<long long> runs;
  const std::string text = ReadText(fs::path(copy) += ".ran");
  for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    runs.push_back(std::stoll(text.substr(at, end - at)));
  }
  return runs;
}

// A program copied while another lane starts one would be held open in that one, and could not be
// started itself ("Text file busy"): copies and starts take turns.
std::mutex copyingOrStarting;

void CopyProgram(const fs::path& from, const fs::path& to) {
  const std::lock_guard<std::mutex> turn(copyingOrStarting);
  fs::copy_file(from, to);
}

bool WaitUntil(auto ready) {
  const auto until = std::chrono::steady_clock::now() + Generous;
  while (!ready()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

// One start of the program copy, its standard output read through a pipe.
class Started {
 public:
  // What it writes to standard error goes to `errors`.
  Started(const fs::path& program, const fs::path& errors) {
    std::array<int, 2> pipe{-1, -1};
    if (::pipe2(pipe.data(), O_CLOEXEC) != 0) return;
    output_ = pipe[0];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    std::vector<std::string> variables{std::string("QT_QPA_PLATFORM=") + testing::ProgramPlatform};
    for (char** variable = environ; *variable; ++variable) {
      if (!std::string(*variable).starts_with("QT_QPA_PLATFORM="))
        variables.emplace_back(*variable);
    }
    std::vector<char*> environment;
    environment.reserve(variables.size() + 1);
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);
    std::string path = program.string();
    std::array<char*, 2> arguments{path.data(), nullptr};
    const std::lock_guard<std::mutex> turn(copyingOrStarting);
    if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, arguments.data(), environment.data()) !=
        0) {
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
  }
  ~Started() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) ::close(output_);
  }
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;

  // The first of the lines it said, or nothing when it said none of them in time.
  std::optional<std::string> SaysOneOf(const std::vector<std::string>& lines) {
    const auto until = std::chrono::steady_clock::now() + Generous;
    for (;;) {
      for (const std::string& line : lines) {
        if (said_.find(line + "\n") != std::string::npos) return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          until - std::chrono::steady_clock::now());
      pollfd waiting{output_, POLLIN, 0};
      if (left <= 0ms || ::poll(&waiting, 1, static_cast<int>(left.count())) <= 0) return {};
      std::array<char, 256> chunk{};
      const ssize_t got = ::read(output_, chunk.data(), chunk.size());
      if (got <= 0) return {};
      said_.append(chunk.data(), static_cast<size_t>(got));
    }
  }
  // Sends the signal, if any, and waits for the program to end: true when it ended of itself.
  bool EndBy(int signal) {
    if (signal != 0) ::kill(pid_, signal);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status);
  }
  bool Running() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  std::string said_;
};

enum class Target { Start, Finish };
enum class Became { OpenedByTheKilled, OpenedByTheNext, NotOpened };

struct Trial {
  Target target;
  std::chrono::microseconds delay;
};

struct TrialResult {
  std::string failure;  // empty when the trial held
  Became became = Became::NotOpened;
  int gaveWay = 0;
};

std::string NameOf(Target target) { return target == Target::Start ? "start" : "finish"; }

// A child that the killed copy forked to open a file holds the folder's lock until it has started
// the file: a copy started in that millisecond gives way to it as to a running copy (and would
// show the running one's window), so it is started again once it has ended. False when it never
// resumed; `gaveWay` counts the copies that gave way.
bool StartUntilResumed(std::optional<Started>& next, const fs::path& program,
                       const fs::path& errors, int& gaveWay) {
  for (;;) {
    fs::remove(errors);
    next.emplace(program, errors);
    const std::optional<std::string> said = next->SaysOneOf({"Run pressed", "Resumed"});
    if (said == "Resumed") return true;
    if (said || !next->EndBy(0) ||
        ReadText(errors).find("Norvane is already running.") == std::string::npos ||
        ++gaveWay > 3) {
      return false;
    }
  }
}

// What became of the killed event, from what each file recorded of its runs, given each file's
// moments (in milliseconds) up to the awaited event; or why the trial failed.
TrialResult Judged(const std::map<fs::path, std::vector<long long>>& events,
                   const fs::path& targetFile, const fs::path& log, long long restartedAt) {
  TrialResult result;
  for (const auto& [file, moments] : events) {
    const std::vector<long long> runs = RunsOf(file);
    const std::string name = PathText(file.filename());
    if (runs.size() > moments.size()) return {name + " opened twice"};
    // Only the killed event may be missing, and it is the first of its file's.
    const bool missed = runs.size() < moments.size();
    if (missed && (file != targetFile || runs.size() + 1 < moments.size())) {
      return {name + " not opened"};
    }
    for (size_t i = 0; i < runs.size(); ++i) {
      const long long moment = moments[i + (missed ? 1 : 0)];
      if (runs[i] < moment) {
        return {name + " opened " + std::to_string(moment - runs[i]) + " ms before its moment"};
      }
    }
    if (file != targetFile) continue;
    if (!missed) {
      result.became = runs[0] < restartedAt ? Became::OpenedByTheKilled : Became::OpenedByTheNext;
    } else if (ReadText(log).find("The program ended while opening ") == std::string::npos) {
      return {name + " not opened, and the log does not say why"};
    }
  }
  return result;
}

TrialResult RunTrial(const Trial& trial) {
  const testing::TemporaryFolder folder;
  const fs::path program = folder.Path() / "norvane-run-pressed";
  const fs::path startFile = folder.Path() / "start-run";
  const fs::path finishFile = folder.Path() / "finish-run";
  CopyProgram(NORVANE_RUN_PRESSED_EXECUTABLE, program);
  CopyProgram(NORVANE_RECORD_RUN_EXECUTABLE, startFile);
  CopyProgram(NORVANE_RECORD_RUN_EXECUTABLE, finishFile);
  const std::time_t s = FirstMoment();
  testing::WriteFile(PathText(folder.Path() / "norvane-run-pressed.ini"),
                     Settings(s, PathText(folder.Path())));
  const std::string what =
      "killed " + std::to_string(trial.delay.count()) + " us after the " + NameOf(trial.target);
  const fs::path killedErrors = folder.Path() / "killed.stderr";
  const fs::path nextErrors = folder.Path() / "next.stderr";
  const auto failed = [&](const std::string& why) {
    return TrialResult{what + ": " + why + "\nstandard error:\n" + ReadText(killedErrors) +
                       ReadText(nextErrors) + "log:\n" + ReadText(folder.Path() / "LogFile.log")};
  };

  {
    Started killed(program, killedErrors);
    if (killed.SaysOneOf({"Run pressed", "Resumed"}) != "Run pressed") return failed("no Run");
    const std::string plan = ReadText(folder.Path() / "norvane-run-pressed.plan");
    if (plan.find("\nFirstStart=" + LocalText(s, "%Y-%m-%d %H:%M:%S") + ".000") ==
        std::string::npos) {
      return failed("Run came too late for the first start:\n" + plan);
    }
    const int after = trial.target == Target::Start ? 0 : 1;
    std::this_thread::sleep_until(std::chrono::system_clock::from_time_t(s + after) + trial.delay);
    killed.EndBy(SIGKILL);
  }
  const long long restartedAt = std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count();
  int gaveWay = 0;
  std::optional<Started> next;
  if (!StartUntilResumed(next, program, nextErrors, gaveWay)) return failed("not resumed");
  // The event after the killed one, opened at its moment by the next start.
  const bool awaited = WaitUntil([&] {
    return trial.target == Target::Start ? !RunsOf(finishFile).empty()
                                         : RunsOf(startFile).size() >= 2;
  });
  if (!awaited) return failed("the event after it never came");
  if (!next->EndBy(SIGTERM)) return failed("the next start did not end of itself");

  const long long ms = static_cast<long long>(s) * 1000;
  const std::map<fs::path, std::vector<long long>> events{
      {startFile, trial.target == Target::Start ? std::vector{ms} : std::vector{ms, ms + 2000}},
      {finishFile, {ms + 1000}}};
  TrialResult result = Judged(events, trial.target == Target::Start ? startFile : finishFile,
                              folder.Path() / "LogFile.log", restartedAt);
  if (!result.failure.empty()) return failed(result.failure);
  result.gaveWay = gaveWay;
  return result;
}

int TrialsToRun() {
  const char* given = std::getenv("NORVANE_KILL_TRIALS");
  return given ? std::atoi(given) : DefaultTrials;
}

TEST(KillAroundEvents, NoFileIsOpenedTwiceNorBeforeItsMoment) {
  const int trials = TrialsToRun();
  std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<long> delay(0, 50'000);
  std::vector<Trial> planned;
  planned.reserve(static_cast<size_t>(trials));
  for (int n = 0; n < trials; ++n) {
    planned.push_back(
        {n % 2 == 0 ? Target::Start : Target::Finish, std::chrono::microseconds(delay(random))});
  }

  std::mutex taken;
  size_t next = 0;
  std::vector<TrialResult> results(planned.size());
  std::vector<std::thread> lanes;
  lanes.reserve(Lanes);
  for (int lane = 0; lane < Lanes; ++lane) {
    lanes.emplace_back([&] {
      for (;;) {
        size_t mine = 0;
        {
          const std::lock_guard<std::mutex> lock(taken);
          if (next == planned.size()) return;
          mine = next++;
        }
        results[mine] = RunTrial(planned[mine]);
      }
    });
  }
  for (std::thread& lane : lanes) lane.join();

  std::map<std::pair<Target, Became>, int> tally;
  int failures = 0;
  int gaveWay = 0;
  for (size_t n = 0; n < planned.size(); ++n) {
    if (!results[n].failure.empty()) {
      ++failures;
      ADD_FAILURE() << "trial " << n << ", " << results[n].failure;
      continue;
    }
    ++tally[{planned[n].target, results[n].became}];
    gaveWay += results[n].gaveWay;
  }
  for (const Target target : {Target::Start, Target::Finish}) {
    std::cout << NameOf(target) << ": opened by the killed program "
              << tally[{target, Became::OpenedByTheKilled}] << ", by the next start "
              << tally[{target, Became::OpenedByTheNext}] << ", not opened "
              << tally[{target, Became::NotOpened}] << "\n";
  }
  std::cout << trials << " trials, " << failures << " failed; " << gaveWay
            << " next starts gave way to a child of the killed copy and were started again\n";
}

}  // namespace
}  // namespace norvane
