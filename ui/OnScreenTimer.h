#pragma once
// A timer that counts only while its window is on the screen, shown and not minimised: its owner
// turns it on and off as ever, but where no one can see what its ticks show, they do not wake
// the program. As the window comes back it ticks once at once, so what it shows is right before
// the next count is up.

#include <QObject>
#include <QWidget>

#include "Ports.h"

namespace norvane {

class OnScreenTimer final : public QObject, public Timer {
  Q_OBJECT

 public:
  // `timer` does the counting, while the window is on the screen; this sets its tick handler.
  OnScreenTimer(Timer& timer, QWidget& window);

 protected:
  void Start(std::chrono::milliseconds interval) override;
  void Stop() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool OnScreen() const;

  Timer& timer_;
  QWidget& window_;
};

}  // namespace norvane
