#pragma once
// Save's write of the settings file, keeping first a file that the start-up could not read.

#include <string>

#include "Engine.h"

namespace norvane {

// Save's write of the settings. A file that the start-up could not read is first kept beside it
// under the first free name of "<name>.ini.bak", "<name>.ini.bak2", ..., so that the user's values
// are not lost with it: copied where it can be read, moved there where it cannot. Throws
// UserError, and leaves the file as it was, when either cannot be written.
void SaveSettingsFile(Engine& engine, const std::string& iniPath);

}  // namespace norvane
