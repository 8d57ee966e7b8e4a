#include "Console.h"

namespace norvane {

void UseParentConsole() {}

}  // namespace norvane
