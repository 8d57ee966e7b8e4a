#pragma once
// How a measured program ends. Start-up is over once the window is on the screen: at the first
// idle moment after the window's first paint the program reports its figures and closes its
// window. Built for the idle
// figure (NORVANE_BENCH_STAY_MS), it does `atFirstIdle` at that moment instead and closes the
// window that many milliseconds later.

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "SelfReport.h"

namespace norvane::bench {

class MeasuredEnd final : public QObject {
 public:
  // Owned by the window.
  explicit MeasuredEnd(
      QWidget& window, std::function<void()> atFirstIdle = [] {})
      : QObject(&window), window_(window), atFirstIdle_(std::move(atFirstIdle)) {
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      window_.removeEventFilter(this);
      // A zero timer runs once the paint and whatever else is queued are done.
      QTimer::singleShot(0, this, [this] { AtFirstIdle(); });
    }
    return false;
  }

 private:
  void AtFirstIdle() {
    ReportFirstIdle();
#ifdef NORVANE_BENCH_STAY_MS
    atFirstIdle_();
    QTimer::singleShot(NORVANE_BENCH_STAY_MS, &window_, &QWidget::close);
#else
    window_.close();
#endif
  }

  QWidget& window_;
  std::function<void()> atFirstIdle_;
};

}  // namespace norvane::bench
