#pragma once
// The text cursor stops blinking once the user has pressed no key and clicked nowhere for a
// while, as the desktops' own edits do, so that a program left alone sleeps instead of redrawing
// its cursor twice a second. The cursor stays shown, and blinks again at the next key or click.

#include <QBasicTimer>
#include <QObject>
#include <chrono>

namespace norvane {

class CaretBlinkTimeout final : public QObject {
 public:
  // Watches the application's input from now until it is destroyed; the blinking stops `timeout`
  // after the last key, click or change of focus.
  explicit CaretBlinkTimeout(std::chrono::milliseconds timeout);
  ~CaretBlinkTimeout() override;
  CaretBlinkTimeout(const CaretBlinkTimeout&) = delete;
  CaretBlinkTimeout& operator=(const CaretBlinkTimeout&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  void Wake();

  int timeoutMs_;
  // One single-shot wait, restarted by input: nothing here wakes the program on its own.
  QBasicTimer rest_;
  // The flash time the blinking had when it stopped, given back at the next input.
  int flashTime_ = 0;
  bool resting_ = false;
};

}  // namespace norvane
