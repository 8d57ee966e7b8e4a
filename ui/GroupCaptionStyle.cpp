#include "GroupCaptionStyle.h"

#include <qdrawutil.h>
#include <QGroupBox>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>

namespace norvane {

namespace {

constexpr int CaptionIndent = 10;
// Between the caption's line and the frame, as the base style leaves it.
constexpr int FrameBelowCaption = 3;

}  // namespace

QRect GroupCaptionStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                        SubControl part, const QWidget* widget) const {
  QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
  if (control == CC_GroupBox && part == SC_GroupBoxLabel) rect.translate(CaptionIndent, 0);
  return rect;
}

void GroupCaptionStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                      QPainter* painter, const QWidget* widget) const {
  if (element != PE_FrameGroupBox) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  // The frame starts below the caption's line, where the base style starts it.
  const auto* group = qobject_cast<const QGroupBox*>(widget);
  const bool captioned = group == nullptr || group->isCheckable() || !group->title().isEmpty();
  const int captionLine = captioned
                              ? std::max(pixelMetric(PM_ExclusiveIndicatorHeight, option, widget),
                                         option->fontMetrics.height())
                              : 0;
  const QRect frame = option->rect.adjusted(0, captionLine + FrameBelowCaption, 0, 0);
  qDrawShadeRect(painter, frame, option->palette, true, 1, 0);
}

}  // namespace norvane
