#pragma once
// The window icon: the pictures rendered from the program's SVG at build time, each read from the
// resources only when the window system first asks for its size. A window system that shows no
// icon costs the program nothing, and none costs it an SVG renderer.

#include <QIcon>

namespace norvane {

QIcon ProgramIcon();

}  // namespace norvane
