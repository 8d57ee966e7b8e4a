#pragma once
// The Timer port on a QTimer: precise, ticking on the thread that owns it (the UI thread), and
// holding intervals beyond QTimer's int range by arming it in chunks toward the due time.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include "Ports.h"

namespace norvane {

class QtTimer final : public QObject, public Timer {
 public:
  explicit QtTimer(QObject* parent = nullptr);

 protected:
  void Start(std::chrono::milliseconds interval) override;
  void Stop() override;

 private:
  std::chrono::milliseconds Elapsed() const;
  void ArmTowardDue();
  void OnTimeout();

  QTimer timer_{this};
  QElapsedTimer clock_;
  // When the next tick is due on clock_.
  std::chrono::milliseconds due_{0};
};

}  // namespace norvane
