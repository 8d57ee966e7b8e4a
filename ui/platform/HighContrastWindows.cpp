#include <windows.h>

#include "HighContrast.h"

namespace norvane {

// Windows' own setting; Qt's palette then carries the theme's colours.
bool HighContrastTheme(const QPalette& /*theme*/) {
  HIGHCONTRASTW setting{};
  setting.cbSize = sizeof setting;
  return SystemParametersInfoW(SPI_GETHIGHCONTRAST, setting.cbSize, &setting, 0) != FALSE &&
         (setting.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

}  // namespace norvane
