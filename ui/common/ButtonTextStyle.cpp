#include "ButtonTextStyle.h"

#include <QStyleOptionButton>

namespace norvane {

QRect ButtonTextStyle::subElementRect(SubElement element, const QStyleOption* option,
                                      const QWidget* widget) const {
  QRect rect = QProxyStyle::subElementRect(element, option, widget);
  const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
  if (element != SE_PushButtonContents || button == nullptr || !button->icon.isNull()) return rect;
  const int text = option->fontMetrics.horizontalAdvance(button->text);
  if (text <= rect.width()) return rect;
  // The button's whole width, centred as the base style centres its text: a narrow frame's
  // pixel is worth less than a dot of the text.
  rect.setLeft(option->rect.left());
  rect.setRight(option->rect.right());
  return rect;
}

}  // namespace norvane
