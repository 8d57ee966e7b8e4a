#include "SystemFolder.h"

namespace norvane {

std::string System32() { return "/usr/bin"; }

}  // namespace norvane
