#pragma once
// Groups drawn as Windows draws them: the caption indented from the group's left edge, standing on
// the frame's top line, which is broken behind it; the second-range check box sits just before
// its group's caption instead of over its first letter. The frame is an etched line, drawn
// directly: the base style's frame is a picture scaled to each group, and loading and scaling it
// cost 1.6 to 4.5 million more instructions of start-up (2 to 6% of a window showing one label).

#include <QProxyStyle>

namespace norvane {

class GroupCaptionStyle : public QProxyStyle {
  Q_OBJECT

 public:
  using QProxyStyle::QProxyStyle;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                       const QWidget* widget) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget = nullptr) const override;
};

}  // namespace norvane
