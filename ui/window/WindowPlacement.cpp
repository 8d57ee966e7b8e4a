#include "WindowPlacement.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace norvane {

QRect KeptInside(QRect frame, const QRect& area) {
  frame.moveLeft(std::max(std::min(frame.left(), area.right() + 1 - frame.width()), area.left()));
  frame.moveTop(std::max(std::min(frame.top(), area.bottom() + 1 - frame.height()), area.top()));
  return frame;
}

void PlaceBeside(QWidget& window, const QWidget& main) {
  const QRect screen = main.screen()->availableGeometry();
  const QRect beside = main.frameGeometry();
  const int gap = 8;
  QRect frame = window.frameGeometry();
  const QSize border = frame.size() - window.size();
  const int rightRoom = screen.right() - beside.right() - gap;
  const int leftRoom = beside.left() - screen.left() - gap;
  const bool right = rightRoom >= leftRoom;
  const int room = std::max(rightRoom, leftRoom);
  const int narrowest = window.minimumSizeHint().width() + border.width();
  if (frame.width() > room && narrowest <= room) {
    window.resize(room - border.width(), window.height());
    frame.setWidth(room);
  }
  if (frame.width() <= room) {
    frame.moveLeft(right ? beside.right() + 1 + gap : beside.left() - gap - frame.width());
  } else {
    frame.moveLeft(right ? screen.right() + 1 - frame.width() : screen.left());
  }
  frame.moveTop(beside.top());
  window.move(KeptInside(frame, screen).topLeft());
}

WindowPlacement::WindowPlacement(QWidget& window, QSize designSize)
    : QObject(&window), window_(window), designSize_(designSize) {
  // The client area in the middle until the frame is known; CentreFrame then centres the frame.
  if (const QScreen* screen = window.screen()) {
    QRect client = window.rect();
    client.moveCenter(screen->availableGeometry().center());
    placed_ = KeptInside(client, screen->availableGeometry()).topLeft();
    window.move(placed_);
  }
  window.installEventFilter(this);
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &window_) return false;
  switch (event->type()) {
    case QEvent::Show:
      if (!shown_) {
        shown_ = true;
        QMetaObject::invokeMethod(this, &WindowPlacement::CentreFrame, Qt::QueuedConnection);
      }
      break;
    case QEvent::Move:
      CentreFrame();
      break;
    case QEvent::Resize:
      // The window manager tells a maximise by the window's state, which may come after its size.
      if (window_.size() != designSize_) {
        QMetaObject::invokeMethod(this, &WindowPlacement::KeepDesignSize, Qt::QueuedConnection);
      }
      break;
    default:
      break;
  }
  return false;
}

void WindowPlacement::KeepDesignSize() {
  if (!(window_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) &&
      window_.size() != designSize_) {
    window_.resize(designSize_);
  }
}

// Where the window system adds a frame, its size is known only once the window is shown; until
// then the window stands where a window without one would be centred. The frame is then moved to
// the middle of the screen, as often as the window system's own placing moves it away, until the
// user moves the window.
void WindowPlacement::CentreFrame() {
  const QScreen* screen = window_.screen();
  const QRect frame = window_.frameGeometry();
  // Not before the window is shown: a frame placed earlier is placed again by the show.
  if (!shown_ || userPlaced_ || !screen || !window_.windowHandle() || frame == window_.geometry()) {
    return;
  }
  if (frame.topLeft() != placed_ && window_.geometry().topLeft() != placed_) {
    userPlaced_ = true;
    return;
  }
  QRect centred = frame;
  centred.moveCenter(screen->availableGeometry().center());
  centred = KeptInside(centred, screen->availableGeometry());
  if (centred.topLeft() == frame.topLeft()) return;
  placed_ = centred.topLeft();
  window_.windowHandle()->setFramePosition(placed_);
}

}  // namespace norvane
