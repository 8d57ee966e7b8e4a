#pragma once
// The window icon: the pictures rendered from the program's SVG at build time in the two sizes
// Windows asks a window for, each decoded once as the PNG it is. None costs the program an
// SVG renderer, nor a look at what format a picture is in.

#include <QIcon>

namespace norvane {

QIcon ProgramIcon();

}  // namespace norvane
