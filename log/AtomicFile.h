#pragma once
// Replaces a file's contents so that readers see either the old file or the new one, never a part.

#include <filesystem>
#include <string_view>
#include <system_error>

namespace norvane {

// Writes the bytes to a temporary file beside `path`, flushes it to disk and renames it over
// `path`. A read-only target is refused like a direct write would refuse it. Throws
// std::system_error; on failure the old file is untouched and no temporary file is left behind.
void ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace norvane
