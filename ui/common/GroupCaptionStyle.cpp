#include "GroupCaptionStyle.h"

#include <qdrawutil.h>
#include <QPainter>
#include <QStyleOption>

namespace norvane {

namespace {

constexpr int CaptionIndent = 10;
// The gap the frame's line leaves on each side of the caption.
constexpr int CaptionGap = 2;

}  // namespace

QRect GroupCaptionStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                        SubControl part, const QWidget* widget) const {
  QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
  if (control == CC_GroupBox && part == SC_GroupBoxLabel) rect.translate(CaptionIndent, 0);
  return rect;
}

void GroupCaptionStyle::drawComplexControl(ComplexControl control,
                                           const QStyleOptionComplex* option, QPainter* painter,
                                           const QWidget* widget) const {
  const auto* group = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  if (control != CC_GroupBox || group == nullptr ||
      !group->subControls.testFlag(SC_GroupBoxFrame)) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  // The frame's top line runs through the middle of the caption, and stops short of it.
  QRect frame = group->rect;
  QRegion outside(group->rect);
  if (!group->text.isEmpty() || group->subControls.testFlag(SC_GroupBoxCheckBox)) {
    const QRect label = subControlRect(CC_GroupBox, group, SC_GroupBoxLabel, widget);
    frame.setTop(label.center().y());
    outside -= label.adjusted(-CaptionGap, 0, CaptionGap, 0);
    if (group->subControls.testFlag(SC_GroupBoxCheckBox)) {
      outside -= subControlRect(CC_GroupBox, group, SC_GroupBoxCheckBox, widget);
    }
  }
  painter->save();
  // Within what the paint is for: a repaint behind a label draws no more than before.
  painter->setClipRegion(outside, Qt::IntersectClip);
  qDrawShadeRect(painter, frame, group->palette, true, 1, 0);
  painter->restore();

  QStyleOptionGroupBox caption = *group;
  caption.subControls &= ~SC_GroupBoxFrame;
  QProxyStyle::drawComplexControl(control, &caption, painter, widget);
}

}  // namespace norvane
