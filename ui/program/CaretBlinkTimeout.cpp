#include "CaretBlinkTimeout.h"

#include <QApplication>
#include <QEvent>
#include <QTimerEvent>
#include <algorithm>
#include <limits>

namespace norvane {

// Qt's edits (QLineEdit's and the text edits' controls) restart their blinking whenever the flash
// time changes, and a flash time of 0 leaves their cursor drawn with no timer behind it: the rest
// is that setting taken to 0 and back. In Qt 6 the setting is the application's own; the desktop's
// other programs keep theirs.
CaretBlinkTimeout::CaretBlinkTimeout(std::chrono::milliseconds timeout)
    // Longer than a timer takes (Windows' INFINITE) is as good as never.
    : timeoutMs_(static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(
          timeout.count(), 0, std::numeric_limits<int>::max()))) {
  QCoreApplication::instance()->installEventFilter(this);
  rest_.start(timeoutMs_, this);
}

CaretBlinkTimeout::~CaretBlinkTimeout() {
  if (resting_) QApplication::setCursorFlashTime(flashTime_);
}

bool CaretBlinkTimeout::eventFilter(QObject* /*watched*/, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:  // a key that a shortcut takes is not pressed into a widget
    case QEvent::MouseButtonPress:
    case QEvent::FocusIn:
      Wake();
      break;
    default:
      break;
  }
  return false;
}

void CaretBlinkTimeout::timerEvent(QTimerEvent* event) {
  if (event->timerId() != rest_.timerId()) {
    QObject::timerEvent(event);
    return;
  }
  rest_.stop();
  flashTime_ = QApplication::cursorFlashTime();
  resting_ = true;
  QApplication::setCursorFlashTime(0);
}

// Seen before the widget that the input is for, so a field taking the focus already blinks anew.
void CaretBlinkTimeout::Wake() {
  rest_.start(timeoutMs_, this);
  if (!resting_) return;
  resting_ = false;
  QApplication::setCursorFlashTime(flashTime_);
}

}  // namespace norvane
