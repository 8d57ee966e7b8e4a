#pragma once
// The platform's part of replacing a file whole; Files.cpp builds the rest on it.

#include <filesystem>
#include <string_view>

namespace norvane {

// Replaces `path`, no link, as ReplaceFileAtomically promises; errors name `shown`.
void ReplaceWholeFile(const std::filesystem::path& path, std::string_view bytes,
                      const std::filesystem::path& shown);

// A temporary file is named after its target, a mark that no other program uses and six letters
// or digits, `LogFile.log.norvane-tmp-a8Xk2Q`, so that the program can tell its own leftovers from
// every other file. This is the name up to the letters.
std::filesystem::path TemporaryPrefixOf(const std::filesystem::path& target);
inline constexpr int TemporaryLetters = 6;

}  // namespace norvane
