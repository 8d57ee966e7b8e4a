#pragma once
// The settings file as the start-up and Save find it: told apart from a missing one, and refused
// with the system's reason when it is there but no file that can be read.

#include <string>
#include <string_view>

namespace norvane {

bool FileExists(const std::string& path);

// A folder, say, standing in the file's place can be neither read nor kept: throws UserError
// "Cannot open file "<path>". <reason>".
void RequireRegularFile(const std::string& path);
// A settings file that is there but cannot be read would read as one whose keys are all
// missing, and fail at its first time as "'' is not a valid time"; the user is told why instead,
// with the same UserError.
void RequireReadable(const std::string& path);
// The whole file, read as RequireReadable allows it, or the same UserError.
std::string ReadReadable(const std::string& path);
// A value of the settings file, as far as the file can be read: empty where it is not there, is no
// regular file (a pipe would hold the start-up for good) or cannot be read.
std::string ValueIfReadable(const std::string& path, std::string_view section,
                            std::string_view key);

}  // namespace norvane
