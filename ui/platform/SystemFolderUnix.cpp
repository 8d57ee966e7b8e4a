#include "SystemFolder.h"

namespace norvane {

// Linux has no system directory; the system's programs live here, calc.exe never among them.
std::string System32() { return "/usr/bin"; }

}  // namespace norvane
