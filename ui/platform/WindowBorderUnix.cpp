#include "WindowBorder.h"

namespace norvane {

// The window manager draws the border; the window undoes a drag of its edges itself.
void UseSingleBorder(QWidget& /*window*/) {}

}  // namespace norvane
