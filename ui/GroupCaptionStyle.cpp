#include "GroupCaptionStyle.h"

#include <QGroupBox>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <qdrawutil.h>

namespace norvane {

namespace {

constexpr int CaptionIndent = 10;
// Between the caption's line and the frame, as the base style leaves it.
constexpr int FrameBelowCaption = 3;

// Whether the area being painted, the painter's system clip in device pixels, meets the caption's
// band along the top of the group. Without a clip everything is painted.
bool ReachesCaption(const QStyleOptionGroupBox& group, const QPainter& painter) {
  const QRegion painted = painter.paintEngine()->systemClip();
  if (painted.isEmpty()) return true;
  // Twice the caption's height, to stay clear of every style's margins.
  const int band = 2 * group.fontMetrics.height();
  const QRect caption(group.rect.left(), group.rect.top(), group.rect.width(), band);
  return painted.intersects(painter.deviceTransform().mapRect(caption));
}

}  // namespace

QRect GroupCaptionStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                        SubControl part, const QWidget* widget) const {
  QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
  if (control == CC_GroupBox && part == SC_GroupBoxLabel) rect.translate(CaptionIndent, 0);
  return rect;
}

// A label repainted inside a group, such as the countdown's every second, repaints the group
// behind it; measuring and drawing the caption there, where it does not show, was most of that
// repaint's cost.
void GroupCaptionStyle::drawComplexControl(ComplexControl control,
                                           const QStyleOptionComplex* option, QPainter* painter,
                                           const QWidget* widget) const {
  const auto* group = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  if (control == CC_GroupBox && group && !ReachesCaption(*group, *painter)) {
    QStyleOptionGroupBox frameOnly(*group);
    frameOnly.text.clear();
    frameOnly.subControls &= ~(SC_GroupBoxLabel | SC_GroupBoxCheckBox);
    QProxyStyle::drawComplexControl(control, &frameOnly, painter, widget);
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
  const int captionLine =
      captioned ? std::max(pixelMetric(PM_ExclusiveIndicatorHeight, option, widget),
                           option->fontMetrics.height())
                : 0;
  const QRect frame = option->rect.adjusted(0, captionLine + FrameBelowCaption, 0, 0);
  qDrawShadeRect(painter, frame, option->palette, true, 1, 0);
}

}  // namespace norvane
