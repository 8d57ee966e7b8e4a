#include "GroupCaptionStyle.h"

namespace norvane {

namespace {
constexpr int CaptionIndent = 10;
}

QRect GroupCaptionStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                        SubControl part, const QWidget* widget) const {
  QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
  if (control == CC_GroupBox && part == SC_GroupBoxLabel) rect.translate(CaptionIndent, 0);
  return rect;
}

}  // namespace norvane
