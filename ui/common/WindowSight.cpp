/*
 * Reports a window's visibility once at construction and then as it flips: the loss at once, the
 * return through the event queue. eventFilter compares with the last state and lets every event
 * pass on.
 */
#include "WindowSight.h"

#include <QEvent>

namespace norvane {

WindowSight::WindowSight(QWidget& window, std::function<void(bool seen)> changed)
    : window_(window), changed_(std::move(changed)), seen_(Seen()) {
  changed_(seen_);
  window_.installEventFilter(this);
}

bool WindowSight::Seen() const { return window_.isVisible() && !window_.isMinimized(); }

// Only the window's events come here.
bool WindowSight::eventFilter(QObject* /*watched*/, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::WindowStateChange) {
    return false;
  }
  if (Seen() == seen_) return false;
  seen_ = !seen_;
  if (!seen_) {
    changed_(false);
  } else {
    QMetaObject::invokeMethod(
        this,
        [this] {
          // The window may have been hidden again before this queued call runs.
          if (seen_) changed_(true);
        },
        Qt::QueuedConnection);
  }
  return false;
}

}  // namespace norvane
