/*
 * Sends signals with POSIX kill, to the id QProcess reports.
 */
#include <csignal>

#include "StartedProgram.h"

namespace norvane::testing {

void StartedProgram::Send(int signal) const {
  ::kill(static_cast<pid_t>(process_.processId()), signal);
}

}  // namespace norvane::testing
