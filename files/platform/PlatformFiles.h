#pragma once
// The platform's part of replacing a file whole; Files.cpp builds the rest on it.

#include <filesystem>
#include <string_view>

namespace norvane {

// Replaces `file`, no link, as ReplaceFileAtomically promises; errors name `shown`.
void ReplaceWholeFile(const std::filesystem::path& file, std::string_view bytes,
                      const std::filesystem::path& shown);

}  // namespace norvane
