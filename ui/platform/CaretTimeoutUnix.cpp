#include "CaretTimeout.h"

namespace norvane {

// Qt 6.4 reports no desktop's setting for it (GTK's is its own cursor-blink-timeout, 10 s), so
// Windows' default.
std::chrono::milliseconds CaretTimeout() { return std::chrono::seconds(5); }

}  // namespace norvane
