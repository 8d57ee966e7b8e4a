#pragma once
// The window icon: the pictures rendered from the program's SVG at build time in the sizes window
// systems show a window's icon at, each decoded once as the PNG it is. None costs the program an
// SVG renderer, nor a look at what format a picture is in.

#include <QIcon>

namespace norvane {

QIcon ProgramIcon();

}  // namespace norvane
