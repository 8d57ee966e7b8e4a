#pragma once
// Whether the desktop shows a high-contrast theme, in which the window's fixed black and grey
// texts give way to the theme's own text colours.

#include <QPalette>

namespace norvane {

// `theme` is the application's palette, which tells where the platform has no such setting.
bool HighContrastTheme(const QPalette& theme);

}  // namespace norvane
