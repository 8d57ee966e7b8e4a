#include "GroupCaptionStyle.h"

#include <QPaintEngine>
#include <QPainter>
#include <QStyleOptionGroupBox>

namespace norvane {

namespace {

constexpr int CaptionIndent = 10;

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

}  // namespace norvane
