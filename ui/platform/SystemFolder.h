#pragma once
// The folder of the system's programs: the Windows system directory, /usr/bin elsewhere.

#include <string>

namespace norvane {

std::string System32();

}  // namespace norvane
