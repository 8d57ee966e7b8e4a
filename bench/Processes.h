#pragma once
// Starting the bench's programs: a command line, the bench's environment with some variables set
// or replaced, and nothing of what they print shown.

#include <sys/resource.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace norvane::bench {

// "NAME=value" entries that replace the bench's own or are added to them.
using Environment = std::vector<std::string>;

pid_t Spawn(const std::vector<std::string>& command, const Environment& changes = {});

// Whether the program has ended, leaving its end for WaitForExit to take.
bool Ended(pid_t pid);

// Waits for the end; throws unless the program exited with 0.
rusage WaitForExit(pid_t pid, const std::string& what);

// Ends a program the bench started and no longer needs.
void Stop(pid_t pid);

// What the command prints, with its environment changed.
std::string OutputOf(const std::string& command, const Environment& changes);

}  // namespace norvane::bench
