#pragma once
// The logs of earlier runs: a start that is to rewrite the log first keeps the one there as
// "LogFile.1.log", that one as "LogFile.2.log", and so on up to five.

#include <optional>
#include <string>

namespace norvane {

inline constexpr int KeptLogCount = 5;

// The name the log at `path` is kept under as the `number`th before it: the number goes before
// the extension, "LogFile.log" giving "LogFile.1.log" and "notes" "notes.1".
std::string KeptLogPath(const std::string& path, int number);

// Keeps a copy of the log at `path`, if there is one, as the first kept log, each kept one moving
// a number on and the fifth dropped; the log itself stays as it is. The line for the activity log
// that says where it was kept, or why it could not be; nothing when there was no log.
std::optional<std::string> KeepPreviousLog(const std::string& path);

}  // namespace norvane
