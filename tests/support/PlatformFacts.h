#pragma once
// What tests expect differently on the platform they run on: its line ends, its words for an error.

#include <string>

namespace norvane::testing {

extern const bool OnWindows;

// The line end of the settings file: the platform's own.
extern const char* const SettingsLineEnd;

// The system's reason, as the program reports it, when a folder on the way to a file is missing.
std::string MissingFolderReason();

// The Qt platform the real programs run on in the tests: offscreen on Linux, where the tests have
// no display; on Windows none is named, so the programs make real windows on the display that
// Wine's tests run on.
extern const char* const ProgramPlatform;

}  // namespace norvane::testing
