#include "GroupCaptionStyle.h"

#include <qdrawutil.h>
#include <QGroupBox>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <algorithm>

namespace norvane {

namespace {

constexpr int CaptionIndent = 10;
// Between the caption's line and the frame, as the base style leaves it.
constexpr int FrameBelowCaption = 3;

// Whether the area being painted, the painter's system clip in device pixels, meets `area`. Without
// a clip everything is painted.
bool Reaches(const QPainter& painter, const QRegion& area) {
  const QRegion painted = painter.paintEngine()->systemClip();
  return painted.isEmpty() || painted.intersects(painter.deviceTransform().map(area));
}

// The caption's band along the top of the group: twice the caption's height, to stay clear of
// every style's margins.
bool ReachesCaption(const QStyleOptionGroupBox& group, const QPainter& painter) {
  const int band = 2 * group.fontMetrics.height();
  return Reaches(painter, QRect(group.rect.left(), group.rect.top(), group.rect.width(), band));
}

}  // namespace

QRect GroupCaptionStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                        SubControl part, const QWidget* widget) const {
  QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
  if (control == CC_GroupBox && part == SC_GroupBoxLabel) rect.translate(CaptionIndent, 0);
  return rect;
}

// A label repainted inside a group, such as the countdown's every second, repaints the group
// behind it; measuring and laying out the caption there, where it does not show, was most of that
// repaint's cost. Away from the caption only the frame can show.
void GroupCaptionStyle::drawComplexControl(ComplexControl control,
                                           const QStyleOptionComplex* option, QPainter* painter,
                                           const QWidget* widget) const {
  const auto* group = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  if (control == CC_GroupBox && group && !ReachesCaption(*group, *painter)) {
    if (group->subControls & SC_GroupBoxFrame) {
      QStyleOptionFrame frame;
      frame.QStyleOption::operator=(*group);
      drawPrimitive(PE_FrameGroupBox, &frame, painter, widget);
    }
    return;
  }
  QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void GroupCaptionStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                      QPainter* painter, const QWidget* widget) const {
  if (element != PE_FrameGroupBox) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  // The frame starts below the caption's line, where the base style starts it.
  const auto* group = qobject_cast<const QGroupBox*>(widget);
  const bool captioned = !group || group->isCheckable() || !group->title().isEmpty();
  const int captionLine = captioned
                              ? std::max(pixelMetric(PM_ExclusiveIndicatorHeight, option, widget),
                                         option->fontMetrics.height())
                              : 0;
  const QRect frame = option->rect.adjusted(0, captionLine + FrameBelowCaption, 0, 0);
  // The etched line is two pixels wide; a repaint inside the group does not reach it.
  if (!Reaches(*painter, QRegion(frame).subtracted(frame.adjusted(2, 2, -2, -2)))) return;
  qDrawShadeRect(painter, frame, option->palette, true, 1, 0);
}

}  // namespace norvane
