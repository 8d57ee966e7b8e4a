// norvane opening its Plan window once the start-up is over: the time and, under callgrind run
// with --collect-atstart=no, the instructions from the open to the first idle moment after the
// first paint of the Plan window's timeline, when its forecast is done. The time in nanoseconds
// goes to the file NORVANE_BENCH_REPORT names; then the program closes.

#include <valgrind/callgrind.h>

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "Program.h"
#include "TForm1.h"
#include "platform/SystemFolder.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// Calls `then` at the first idle moment after the widget's first paint.
class AfterFirstPaint final : public QObject {
 public:
  AfterFirstPaint(QWidget& widget, std::function<void()> then)
      : QObject(&widget), widget_(widget), then_(std::move(then)) {
    widget.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      widget_.removeEventFilter(this);
      QTimer::singleShot(0, this, then_);
    }
    return false;
  }

 private:
  QWidget& widget_;
  std::function<void()> then_;
};

}  // namespace

int main(int argc, char* argv[]) {
  return norvane::RunProgram(
      argc, argv, norvane::FullEdition(norvane::System32()), [](norvane::TForm1& window) {
        new AfterFirstPaint(window, [&window] {
          CALLGRIND_TOGGLE_COLLECT;
          const SteadyClock::time_point opened = SteadyClock::now();
          window.OpenPlan();
          // Its contents cover the window, which therefore paints nothing of its own.
          new AfterFirstPaint(*window.Plan()->Timeline(), [&window, opened] {
            CALLGRIND_TOGGLE_COLLECT;
            const auto took = std::chrono::nanoseconds(SteadyClock::now() - opened);
            if (const char* report = std::getenv("NORVANE_BENCH_REPORT")) {
              std::ofstream(report) << took.count() << '\n';
            }
            window.close();
          });
        });
      });
}
