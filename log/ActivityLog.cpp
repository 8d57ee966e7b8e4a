/*
 * Keeps the log as lines in memory, passes appended ones to the observer, and saves them all by
 * replacing the file whole. A failed save becomes a UserError with a message for the user.
 */
#include "ActivityLog.h"

#include <filesystem>
#include <system_error>

#include "Files.h"
#include "UserError.h"

namespace norvane {

namespace {
constexpr std::string_view LineEnd = "\r\n";
}

// Keeps a reference, so the integer must outlive the log.
ActivityLog::ActivityLog(const int& debugLevel) : debugLevel_(debugLevel) {}

// "a\r\nb" adds two lines, "a\r\n" adds "a" and an empty one, and empty text adds one empty line.
// The observer is called once, after the last.
void ActivityLog::AddLine(std::string_view text) {
  const size_t first = lines_.size();
  for (;;) {
    const size_t end = text.find(LineEnd);
    lines_.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + LineEnd.size());
  }
  if (observer_) observer_(std::span<const std::string>(lines_).subspan(first));
}

void ActivityLog::Write(int minLevel, std::string_view text) {
  if (debugLevel_ >= minLevel) AddLine(text);
}

void ActivityLog::SaveLog(const std::string& path) const {
  size_t size = 0;
  for (const auto& line : lines_) size += line.size() + LineEnd.size();
  std::string bytes;
  bytes.reserve(size);
  for (const auto& line : lines_) {
    bytes += line;
    bytes += LineEnd;
  }
  try {
    ReplaceFileAtomically(FilePath(path), bytes);
  } catch (const std::system_error& error) {
    // Taken so that a failure to expand the path does not throw and hide the save's own error.
    std::error_code ignored;
    const auto expanded =
        PathText(std::filesystem::absolute(FilePath(path), ignored).lexically_normal());
    throw UserError("Cannot create file \"" + expanded + "\". " + SystemReason(error.code()));
  }
}

void ActivityLog::ReplaceLines(std::vector<std::string> lines) { lines_ = std::move(lines); }

}  // namespace norvane
