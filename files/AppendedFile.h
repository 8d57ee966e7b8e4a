#pragma once
// A file the program adds to line by line: its last bytes read without the rest, and bytes added
// at its end, on the disk before the call returns.

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "Files.h"

namespace norvane {

// The last `most` bytes of a regular file (all of a shorter one), or what stands at the path
// instead, as ReadSmallFile tells it: a link is not followed, a pipe or a device is not read.
SmallFile ReadFileTail(const std::filesystem::path& path, size_t most);

// Adds the bytes at the end of the regular file at `path`, made when missing, and flushes them to
// the disk. A link, a folder, a pipe or a device at the path is not written. Throws
// std::system_error; a failure may leave part of the bytes at the end.
void AppendToFile(const std::filesystem::path& path, std::string_view bytes);

// What starts a UTF-8 text file for the platform's own programs to read it as UTF-8: on Windows a
// spreadsheet takes a file without the byte-order mark for the ANSI code page.
extern const std::string_view NativeTextMark;

}  // namespace norvane
