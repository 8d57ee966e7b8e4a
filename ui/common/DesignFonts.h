#pragma once
// The window's fonts: MS Sans Serif in the pixel sizes the design gives, or the font that stands
// in for it where it is missing.

#include <QFont>

namespace norvane {

QFont DesignFont(int pixels, bool bold);

// 16 pixels, bold: the captions, and the controls that take their group's font.
const QFont& CaptionFont();

}  // namespace norvane
