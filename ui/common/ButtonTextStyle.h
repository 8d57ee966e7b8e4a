#pragma once
// Push buttons whose text is wider than the base style's margins leave room for, as the window's
// 17-pixel "..." buttons are, show it whole across the button, centred as the platform's own
// buttons show it, instead of cut at the margins. Every push button's text is set a character at
// a time at whole pixels of the screen, as Windows sets it, so that the dots of "..." look alike.

#include <QProxyStyle>

class QStyleOptionButton;

namespace norvane {

class ButtonTextStyle : public QProxyStyle {
  Q_OBJECT

 public:
  using QProxyStyle::QProxyStyle;
  QRect subElementRect(SubElement element, const QStyleOption* option,
                       const QWidget* widget) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;

 private:
  // The button's text is wider than the base style's contents.
  bool Squeezed(const QStyleOptionButton& button, const QWidget* widget) const;
};

}  // namespace norvane
