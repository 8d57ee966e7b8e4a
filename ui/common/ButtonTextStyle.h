#pragma once
// Push buttons whose text is wider than the base style's margins leave room for, as the window's
// 17-pixel "..." buttons are, show it whole across the button, centred as the platform's own
// buttons show it, instead of cut at the margins.

#include <QProxyStyle>

namespace norvane {

class ButtonTextStyle : public QProxyStyle {
  Q_OBJECT

 public:
  using QProxyStyle::QProxyStyle;
  QRect subElementRect(SubElement element, const QStyleOption* option,
                       const QWidget* widget) const override;
};

}  // namespace norvane
