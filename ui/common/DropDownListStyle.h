#pragma once
// Drop-down lists with the arrow as wide as a scroll bar and the text a frame's width inside the
// frame, as the platform's own lists lay them out: the base style's wider arrow and margins leave
// the level list's designed 81 pixels too narrow for "Disable" in its font.

#include <QProxyStyle>

namespace norvane {

class DropDownListStyle : public QProxyStyle {
  Q_OBJECT

 public:
  using QProxyStyle::QProxyStyle;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                       const QWidget* widget) const override;
};

}  // namespace norvane
