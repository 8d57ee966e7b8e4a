#include "ButtonTextStyle.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QWidget>
#include <cmath>

namespace norvane {

bool ButtonTextStyle::Squeezed(const QStyleOptionButton& button, const QWidget* widget) const {
  if (!button.icon.isNull()) return false;
  QStyleOptionButton whole = button;
  if (widget) whole.rect = widget->rect();
  const QRect contents = QProxyStyle::subElementRect(SE_PushButtonContents, &whole, widget);
  return button.fontMetrics.horizontalAdvance(button.text) > contents.width();
}

QRect ButtonTextStyle::subElementRect(SubElement element, const QStyleOption* option,
                                      const QWidget* widget) const {
  QRect rect = QProxyStyle::subElementRect(element, option, widget);
  const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
  if (element != SE_PushButtonContents || button == nullptr || !Squeezed(*button, widget)) {
    return rect;
  }
  // The button's whole width, centred as the base style centres its text: a narrow frame's
  // pixel is worth less than a dot of the text.
  rect.setLeft(option->rect.left());
  rect.setRight(option->rect.right());
  return rect;
}

void ButtonTextStyle::drawControl(ControlElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const {
  const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
  // A text with a shortcut's underline is left to the base style.
  if (element != CE_PushButtonLabel || button == nullptr || !button->icon.isNull() ||
      button->text.contains(u'&')) {
    QProxyStyle::drawControl(element, option, painter, widget);
    return;
  }
  // Set between pixels, each dot of "..." came out in another grey, one of them too faint to see.
  const qreal ratio = painter->device()->devicePixelRatioF();
  const auto whole = [ratio](qreal at) { return std::round(at * ratio) / ratio; };
  const QFontMetrics& metrics = option->fontMetrics;
  const QRect& area = option->rect;
  qreal x = area.left() + (area.width() - metrics.horizontalAdvance(button->text)) / 2.0;
  const qreal baseline =
      whole(area.top() + (area.height() - metrics.height()) / 2.0 + metrics.ascent());
  painter->save();
  painter->setPen(option->state & State_Enabled
                      ? option->palette.color(QPalette::ButtonText)
                      : option->palette.color(QPalette::Disabled, QPalette::ButtonText));
  for (const QChar character : button->text) {
    painter->drawText(QPointF(whole(x), baseline), QString(character));
    x += metrics.horizontalAdvance(character);
  }
  painter->restore();
}

}  // namespace norvane
