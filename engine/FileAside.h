#pragma once
// What the program does with something at the path of a file of its own that is no such file: it
// says what it is, and moves it aside rather than read or write through it.

#include <string>
#include <string_view>

#include "ActivityLog.h"
#include "Files.h"

namespace norvane {

// Why what stands at a path is no file of the program's, in words for the log: a link, a folder,
// a pipe, a device, a socket, or a file that cannot be read. Empty for a regular file, one too
// large and none.
std::string NotAFileOfOurs(const SmallFile& file);

// Moves what stands at `path` aside as "<path>.bad", in place of an earlier one, and logs at level
// 1 that `what` ("The plan") was set aside and why, or why it could not be.
void SetAside(const std::string& path, std::string_view what, const std::string& reason,
              ActivityLog& log);

}  // namespace norvane
