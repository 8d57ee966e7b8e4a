#pragma once
// Where the windows stand and how large the main one is: its frame in the middle of the screen
// until the user moves it, and its designed size whenever it is not maximised; a second window
// beside it. Every frame stays inside the screen's available area, or where it is larger, keeps
// its title bar and left edge there, so that it can be dragged.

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

// Places `window`, not yet shown, beside `main` on the side of the screen with more room, narrowed
// down to its minimum size hint where that lets it stand clear of `main`, and otherwise against
// that side's edge of the screen, over `main` as little as it can be.
void PlaceBeside(QWidget& window, const QWidget& main);

}  // namespace norvane
