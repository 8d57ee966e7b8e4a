// Copies of the program started at one instant in one folder, over each state a lock file can be
// in: in every trial exactly one of them holds the folder while no running copy holds it, and none
// does while one does. The copies are norvane-lock-taker, which takes the lock with the programs'
// own code and does nothing else.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "FolderLock.h"
#include "TemporaryFolder.h"

namespace norvane {
namespace {

constexpr int Trials = 1000;

enum class Lock { None, Empty, DeadProcess, LiveProcess, HeldByACopy };

struct Race {
  int copies;
  Lock lock;
};

std::string NameOf(Lock lock) {
  switch (lock) {
    case Lock::None:
      return "NoLockFile";
    case Lock::Empty:
      return "EmptyLockFile";
    case Lock::DeadProcess:
      return "LockOfADeadProcess";
    case Lock::LiveProcess:
      return "LockOfALiveUnrelatedProcess";
    case Lock::HeldByACopy:
      return "LockHeldByARunningCopy";
  }
  return {};
}

// A lock file as Qt's QLockFile writes it, which earlier copies of the program left.
std::string LockNaming(pid_t process) { return std::to_string(process) + "\nnorvane\nlocalhost\n"; }

pid_t DeadProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

class Pipe {
 public:
  Pipe() {
    if (::pipe2(ends_.data(), O_CLOEXEC) != 0)
      throw std::system_error(errno, std::generic_category());
  }
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  int Read() const { return ends_[0]; }
  int Write() const { return ends_[1]; }
  void CloseRead() { Close(ends_[0]); }
  void CloseWrite() { Close(ends_[1]); }

 private:
  static void Close(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  std::array<int, 2> ends_{-1, -1};
};

// One trial: the copies started, waiting on one gate; the gate opened; their answers read; then all
// of them killed. Gives each copy's answer.
std::vector<std::string> RunTrial(const std::string& folder, int copies) {
  Pipe gate;
  Pipe answers;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, gate.Read(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, answers.Write(), STDOUT_FILENO);
  std::string taker = NORVANE_LOCK_TAKER;
  std::array<char*, 3> arguments{taker.data(), const_cast<char*>(folder.c_str()), nullptr};
  std::vector<pid_t> started;
  for (int n = 0; n < copies; ++n) {
    pid_t child = 0;
    if (posix_spawn(&child, taker.c_str(), &actions, nullptr, arguments.data(), environ) == 0) {
      started.push_back(child);
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  gate.CloseRead();
  answers.CloseWrite();
  gate.CloseWrite();

  std::string said;
  std::vector<std::string> lines;
  pollfd waiting{answers.Read(), POLLIN, 0};
  while (lines.size() < started.size() && ::poll(&waiting, 1, 10'000) > 0) {
    char chunk[512];
    const ssize_t got = ::read(answers.Read(), chunk, sizeof chunk);
    if (got <= 0) break;
    said.append(chunk, static_cast<size_t>(got));
    for (size_t end; (end = said.find('\n')) != std::string::npos; said.erase(0, end + 1)) {
      lines.push_back(said.substr(0, end));
    }
  }
  for (const pid_t child : started) ::kill(child, SIGKILL);
  for (const pid_t child : started) ::waitpid(child, nullptr, 0);
  if (started.size() < static_cast<size_t>(copies)) lines.emplace_back("error: not started");
  return lines;
}

class LockRace : public ::testing::TestWithParam<Race> {};

TEST_P(LockRace, OneCopyHoldsTheFolderInEveryTrial) {
  const Race race = GetParam();
  const testing::TemporaryFolder folder;
  const std::filesystem::path lockFile = FolderLockPath(folder.Path());
  const std::string dead = LockNaming(DeadProcess());
  const std::string live = LockNaming(::getpid());
  std::optional<FolderLock> running;
  if (race.lock == Lock::HeldByACopy) running.emplace(folder.Path());
  const int expected = race.lock == Lock::HeldByACopy ? 0 : 1;

  // Trials by the number of copies that held the folder.
  std::map<int, int> trials;
  for (int trial = 0; trial < Trials; ++trial) {
    if (race.lock != Lock::HeldByACopy) std::filesystem::remove(lockFile);
    if (race.lock == Lock::Empty) std::ofstream{lockFile};
    if (race.lock == Lock::DeadProcess) std::ofstream{lockFile} << dead;
    if (race.lock == Lock::LiveProcess) std::ofstream{lockFile} << live;

    const std::vector<std::string> answers = RunTrial(folder.Path().string(), race.copies);
    int held = 0;
    for (const std::string& answer : answers) {
      ASSERT_TRUE(answer == "held" || answer == "taken") << "trial " << trial << ": " << answer;
      held += answer == "held" ? 1 : 0;
    }
    ASSERT_EQ(answers.size(), static_cast<size_t>(race.copies)) << "trial " << trial;
    ++trials[held];
  }
  std::string tally;
  for (const auto& [held, count] : trials) {
    tally += " " + std::to_string(count) + " with " + std::to_string(held) + " held;";
  }
  std::cout << race.copies << " copies, " << NameOf(race.lock) << ", " << Trials
            << " trials:" << tally << "\n";
  EXPECT_EQ(trials[expected], Trials) << tally;
}

std::vector<Race> Races() {
  std::vector<Race> races;
  for (const int copies : {2, 20}) {
    for (const Lock lock :
         {Lock::None, Lock::Empty, Lock::DeadProcess, Lock::LiveProcess, Lock::HeldByACopy}) {
      races.push_back({copies, lock});
    }
  }
  return races;
}

std::string RaceName(const ::testing::TestParamInfo<Race>& race) {
  return std::to_string(race.param.copies) + "Copies_" + NameOf(race.param.lock);
}

INSTANTIATE_TEST_SUITE_P(Copies, LockRace, ::testing::ValuesIn(Races()), RaceName);

}  // namespace
}  // namespace norvane
