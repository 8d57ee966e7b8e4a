#include "OnScreenTimer.h"

#include <QEvent>

namespace norvane {

OnScreenTimer::OnScreenTimer(Timer& timer, QWidget& window) : timer_(timer), window_(window) {
  timer_.SetTickHandler([this] { Tick(); });
  window_.installEventFilter(this);
}

bool OnScreenTimer::OnScreen() const { return window_.isVisible() && !window_.isMinimized(); }

void OnScreenTimer::Start(std::chrono::milliseconds interval) {
  timer_.SetInterval(interval);
  if (OnScreen()) timer_.SetEnabled(true);
}

void OnScreenTimer::Stop() { timer_.SetEnabled(false); }

// Only the window's events come here.
bool OnScreenTimer::eventFilter(QObject* /*watched*/, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::WindowStateChange) {
    return false;
  }
  const bool counting = Enabled() && OnScreen();
  if (counting == timer_.Enabled()) return false;
  timer_.SetEnabled(counting);
  // After the show, as the window's own start-up: a box the tick shows stands over the window.
  if (counting) {
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (timer_.Enabled()) Tick();
        },
        Qt::QueuedConnection);
  }
  return false;
}

}  // namespace norvane
