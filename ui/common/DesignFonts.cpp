#include "DesignFonts.h"

#include <QFontInfo>
#include <QStringList>

namespace norvane {
namespace {

// Text in a script that needs no shaping is set glyph by glyph, without kerning, as the bitmap
// font sets it; this spares the shaper every label, countdown and log line, while other scripts
// are still shaped.
QFont SansSerif(int pixels, bool bold) {
  QFont font;
  font.setStyleHint(QFont::SansSerif);
  font.setStyleStrategy(QFont::PreferNoShaping);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// Where MS Sans Serif is missing, DejaVu Sans Condensed comes closest to its widths, so the
// designed places of labels and fields still leave room for the texts. The system is asked once
// which of them it has: matching a list of families, the missing ones included, for every font
// the window uses would cost more than all the rest of its fonts.
const QString& DesignFamily() {
  static const QString family = [] {
    QFont font = SansSerif(16, true);
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Nimbus Sans")});
    return QFontInfo(font).family();
  }();
  return family;
}

}  // namespace

QFont DesignFont(int pixels, bool bold) {
  QFont font = SansSerif(pixels, bold);
  font.setFamily(DesignFamily());
  return font;
}

const QFont& CaptionFont() {
  static const QFont font = DesignFont(16, true);
  return font;
}

}  // namespace norvane
