#pragma once
// The program's files by their names as the program holds them, UTF-8 text: turned into the
// platform's own paths, read whole, and replaced whole so that readers see either the old file or
// the new one, never a part.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace norvane {

// The path a UTF-8 name stands for; on Windows every letter survives, not only the code page's.
std::filesystem::path FilePath(std::string_view name);
// A path as the user sees it: UTF-8, with the platform's own separators.
std::string PathText(const std::filesystem::path& path);

// The whole file's bytes, or nothing when it cannot be opened for reading.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Writes the bytes to a temporary file beside `path` (beside the file a link points to), flushes
// it to disk and renames it over that file. A read-only target is refused like a direct write
// would refuse it. Throws std::system_error; on failure the old file is untouched and no
// temporary file is left behind.
void ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Removes the temporary files that ReplaceFileAtomically left beside `path` (beside the file a link
// points to) when its process was killed in the middle: files with the names it makes for that
// file, and nothing else. Call it only while holding the folder's lock, so that no other copy is
// saving the file then; a leftover that cannot be removed stays.
void RemoveLeftoverTemporaries(const std::filesystem::path& path);

// The system's own words for an error from ReplaceFileAtomically, in UTF-8, without a closing
// full stop.
std::string SystemReason(const std::error_code& error);

// The platform's open for reading, by path; errno says why when it gives none.
std::FILE* OpenForReading(const std::filesystem::path& path);

// What stands at a path where the program expects a small file of its own.
enum class FoundFile { Regular, Missing, Link, Folder, Pipe, Device, Socket, TooLarge, Unreadable };

struct SmallFile {
  FoundFile Found = FoundFile::Missing;
  // A regular file's bytes.
  std::string Bytes{};
  // Why an unreadable one could not be read.
  std::error_code Error{};
};

// A regular file of at most `limit` bytes, read whole, or what stands there instead. A link is not
// followed, a pipe or a device is neither waited on nor read, and no more than `limit` + 1 bytes
// are read of a file however large it is, so that nothing at the path can hang or fill a start.
SmallFile ReadSmallFile(const std::filesystem::path& path, size_t limit);

// Text in the system's legacy code page as UTF-8; where the system's text is UTF-8 already, the
// text as it is.
std::string SystemCodePageToUtf8(std::string_view text);
// UTF-8 in the system's legacy code page; nothing when a character has no place in it. Where the
// system's text is UTF-8 already, the text as it is.
std::optional<std::string> Utf8ToSystemCodePage(std::string_view text);

// The line end of text files the platform's own tools write.
extern const std::string_view NativeLineEnd;

// Writes the bytes to a new file, flushed to the disk. False, and nothing written, when the name
// is taken; throws std::system_error when the file cannot be made or written, leaving none.
bool CreateNewFile(const std::filesystem::path& path, std::string_view bytes);
// Renames a file to a name that no file has. False, and nothing moved, when the name is taken;
// throws std::system_error when the rename fails otherwise.
bool RenameToFreeName(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace norvane
