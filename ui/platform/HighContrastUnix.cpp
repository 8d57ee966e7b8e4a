#include "ColourContrast.h"
#include "HighContrast.h"

namespace norvane {

// The desktops have no one high-contrast setting that Qt 6.4 reports, so the palette tells: a
// high-contrast theme sets its text on its window in black and white (21:1) or yellow on black
// (19.6:1), at 19.5:1 or more. The usual light themes draw on a grey face (Qt's own palette
// 18.3:1, GNOME's Adwaita 19.3:1), dark ones lower still (KDE's Breeze Dark 13.3:1).
bool HighContrastTheme(const QPalette& theme) {
  return ContrastRatio(theme.color(QPalette::Active, QPalette::WindowText),
                       theme.color(QPalette::Active, QPalette::Window)) >= 19.5;
}

}  // namespace norvane
