#pragma once
// The platform's part of replacing a file whole; Files.cpp builds the rest on it.

#include <filesystem>
#include <string_view>

namespace norvane {

// Replaces `path`, no link, as ReplaceFileAtomically promises; errors name `shown`.
void ReplaceWholeFile(const std::filesystem::path& path, std::string_view bytes,
                      const std::filesystem::path& shown);

}  // namespace norvane
