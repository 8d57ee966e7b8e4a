#pragma once
// Where the window stands and how large it is: its frame in the middle of the screen until the
// user moves it, and its designed size whenever it is not maximised. The frame stays inside the
// screen's available area, or where it is larger, keeps its title bar and left edge there, so that
// it can be dragged.

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace norvane {

class WindowPlacement final : public QObject {
  Q_OBJECT

 public:
  // Places `window`, already at its designed size, and keeps it so from here on.
  WindowPlacement(QWidget& window, QSize designSize);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CentreFrame();
  void KeepDesignSize();

  QWidget& window_;
  const QSize designSize_;
  // Where the window was last placed, and whether the user has moved it since.
  QPoint placed_;
  bool userPlaced_ = false;
  bool shown_ = false;
};

// `frame` moved into `area`: wholly where it fits, else with its top left corner inside.
QRect KeptInside(QRect frame, const QRect& area);

}  // namespace norvane
