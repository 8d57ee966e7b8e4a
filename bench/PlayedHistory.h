#pragma once
// A long history written by the engine's own recorder: the default settings' schedule played on
// the tests' fakes, every file opening, day after day; and such a history put where a measured
// program keeps its own before it starts.

#include <filesystem>
#include <string>

#include "DateTime.h"

namespace norvane::bench {

// The history file's text after `days` days played up to `until`.
std::string PlayedHistory(DateTimeValue until, int days);

// Writes `history` beside the plan of the program at `executable`.
void WriteHistoryBeside(const std::filesystem::path& executable, const std::string& history);

}  // namespace norvane::bench
