#pragma once
// Group captions indented from the group's left edge, where the window's design expects them: the
// second-range check box sits just before its group's caption instead of over its first letter.
// The group's frame is an etched line, drawn directly: the base style's frame is a picture scaled
// to each group, and loading and scaling it cost 1.6 to 4.5 million more instructions of start-up
// (2 to 6% of a window showing one label).

#include <QProxyStyle>

namespace norvane {

class GroupCaptionStyle : public QProxyStyle {
  Q_OBJECT

 public:
  using QProxyStyle::QProxyStyle;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                       const QWidget* widget) const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace norvane
