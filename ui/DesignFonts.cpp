#include "DesignFonts.h"

#include <QStringList>

namespace norvane {

// Where MS Sans Serif is missing, DejaVu Sans Condensed comes closest to its widths, so the
// designed places of labels and fields still leave room for the texts. Text in a script that needs
// no shaping is set glyph by glyph, without kerning, as the bitmap font sets it; this spares the
// shaper every label, countdown and log line, while other scripts are still shaped.
QFont DesignFont(int pixels, bool bold) {
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                    QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Nimbus Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setStyleStrategy(QFont::PreferNoShaping);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

const QFont& CaptionFont() {
  static const QFont font = DesignFont(16, true);
  return font;
}

}  // namespace norvane
