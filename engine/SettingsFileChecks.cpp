/*
 * Sorts a settings path by what stands there before its contents are trusted to be values. The
 * throwing checks build on one another: ReadReadable calls RequireReadable, which calls
 * RequireRegularFile, and a failure leaves as a UserError made by CannotOpen. FileExists and
 * ValueIfReadable answer false or empty instead, so a caller can ask without catching.
 */
#include "SettingsFileChecks.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "Files.h"
#include "IniFile.h"
#include "UserError.h"

namespace norvane {
namespace {

UserError CannotOpen(const std::string& path, const std::error_code& reason) {
  return UserError("Cannot open file \"" + path + "\". " + SystemReason(reason));
}

// Reads errno as it stands, so call it straight after the failed open or read, before another
// library call can overwrite it.
std::error_code LastError() { return {errno, std::generic_category()}; }

}  // namespace

bool FileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(FilePath(path), error);
}

void RequireRegularFile(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(FilePath(path), error)) {
    throw CannotOpen(path, std::make_error_code(std::errc::is_a_directory));
  }
}

void RequireReadable(const std::string& path) {
  // Comes before the open, because opening a pipe for reading can block until something writes to
  // it.
  RequireRegularFile(path);
  std::FILE* file = OpenForReading(FilePath(path));
  if (!file) throw CannotOpen(path, LastError());
  std::fclose(file);
}

std::string ReadReadable(const std::string& path) {
  RequireReadable(path);
  std::optional<std::string> bytes = ReadWholeFile(FilePath(path));
  if (!bytes) throw CannotOpen(path, LastError());
  return std::move(*bytes);
}

std::string ValueIfReadable(const std::string& path, std::string_view section,
                            std::string_view key) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(FilePath(path), error)) return {};
  return IniFile(path).ReadString(section, key, "");
}

}  // namespace norvane
