/*
 * Starts child processes and collects their ends through POSIX calls. Spawn hands back a pid that
 * must be reaped once, by WaitForExit or Stop; Ended may be asked repeatedly before that. OutputOf
 * keeps no pid: it runs a shell line and reads until its output ends.
 */
#include "Processes.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>

namespace norvane::bench {
namespace {

std::vector<std::string> ChangedEnvironment(const Environment& changes) {
  std::vector<std::string> result;
  const auto replaced = [&](const std::string& entry) {
    // The '=' stays in the name, so a change `PATH=/x` replaces `PATH=/bin` but leaves `PATH_X=1`
    // alone.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    return std::ranges::any_of(changes,
                               [&](const std::string& change) { return change.starts_with(name); });
  };
  for (char** entry = environ; *entry; ++entry) {
    if (!replaced(*entry)) result.emplace_back(*entry);
  }
  result.insert(result.end(), changes.begin(), changes.end());
  return result;
}

// The pointers borrow the strings' storage, so `strings` must outlive them unchanged; the null
// marks the list's end for posix_spawnp.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size() + 1);
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

pid_t Spawn(const std::vector<std::string>& command, const Environment& changes) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // Actions run in the order added, so stderr copies a stdout already on /dev/null.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  std::vector<std::string> arguments = command;
  std::vector<std::string> environment = ChangedEnvironment(changes);
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, command.front().c_str(), &actions, nullptr,
                                 Pointers(arguments).data(), Pointers(environment).data());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::runtime_error("cannot start " + command.front());
  return pid;
}

bool Ended(pid_t pid) {
  siginfo_t info{};
  // With WNOHANG, waitid also returns 0 while the child runs, leaving si_pid at 0; WNOWAIT keeps
  // an ended child reapable.
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == pid;
}

rusage WaitForExit(pid_t pid, const std::string& what) {
  int status = 0;
  rusage usage{};
  // Death by a signal fails WIFEXITED, so it throws too.
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(what + " did not exit cleanly");
  }
  return usage;
}

void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

std::string OutputOf(const std::string& command, const Environment& changes) {
  std::string line;
  for (const std::string& change : changes) line += change + ' ';
  // The shell parses the whole line, so values with spaces need their own quoting.
  FILE* pipe = popen(("env " + line + command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return {};
  std::string output;
  std::array<char, 256> buffer{};
  while (const size_t read = fread(buffer.data(), 1, buffer.size(), pipe)) {
    output.append(buffer.data(), read);
  }
  pclose(pipe);
  return output;
}

}  // namespace norvane::bench
