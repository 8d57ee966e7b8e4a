#pragma once
// A check box whose caption wraps onto several lines inside its width; Qt's own does not wrap.

#include <QCheckBox>

namespace norvane {

class WordWrapCheckBox : public QCheckBox {
  Q_OBJECT

 public:
  using QCheckBox::QCheckBox;

 protected:
  void paintEvent(QPaintEvent* event) override;
  // The whole box answers the mouse, the wrapped caption included.
  bool hitButton(const QPoint& pos) const override;
};

}  // namespace norvane
