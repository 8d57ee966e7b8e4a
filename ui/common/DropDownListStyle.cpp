#include "DropDownListStyle.h"

#include <QStyleOptionComboBox>
#include <algorithm>

namespace norvane {

QRect DropDownListStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                        SubControl part, const QWidget* widget) const {
  QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
  const auto* list = qstyleoption_cast<const QStyleOptionComboBox*>(option);
  // Only a list that cannot be typed into, laid out left to right, as the window's is.
  if (control != CC_ComboBox || !list || list->editable || list->direction != Qt::LeftToRight) {
    return rect;
  }
  const QRect arrow = QProxyStyle::subControlRect(control, option, SC_ComboBoxArrow, widget);
  const int narrower = std::max(0, arrow.width() - pixelMetric(PM_ScrollBarExtent, option, widget));
  if (part == SC_ComboBoxArrow) return rect.adjusted(narrower, 0, 0, 0);
  if (part != SC_ComboBoxEditField) return rect;
  const int frame = pixelMetric(PM_ComboBoxFrameWidth, option, widget);
  rect.setLeft(std::min(rect.left(), option->rect.left() + 2 * frame));
  rect.setRight(rect.right() + narrower);
  return rect;
}

}  // namespace norvane
