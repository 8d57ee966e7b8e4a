// A long log: lines appended through the engine's log to the window's log box, then saved.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>

#include "Dialogs.h"
#include "QtClock.h"
#include "QtTimer.h"
#include "StandardRandom.h"
#include "TForm1.h"
#include "TemporaryFolder.h"
#include "platform/FileOpener.h"

namespace norvane::bench {
namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

constexpr int LogLines = 100'000;
// The engine writes a few lines per handler and the loop turns in between; a hundred at a time
// is a busier writer than any handler.
constexpr int LinesPerTurn = 100;

// The program's window on its real ports, shown, in a folder of its own.
struct ShownWindow {
  ShownWindow() {
    form.show();
    QCoreApplication::processEvents();
  }

  testing::TemporaryFolder folder;
  QtClock clock;
  StandardRandom random;
  QtDialogs dialogs{QStringLiteral("Norvane")};
  SystemFileOpener opener;
  QtTimer eventTimer;
  QtTimer countdownTimer;
  TForm1 form{{clock, random, dialogs, opener, eventTimer, countdownTimer},
              FullEdition("/usr/bin"),
              PlacesBeside(folder.File("norvane"), FullEdition("/usr/bin").DefaultScheduledFile)};
};

// Returns the longest turn: the time the window could not answer.
double AppendLines(ShownWindow& window) {
  ActivityLog& log = window.form.engine().Log;
  double longest = 0;
  for (int first = 0; first < LogLines; first += LinesPerTurn) {
    const auto start = Clock::now();
    for (int line = first; line < first + LinesPerTurn; ++line) {
      log.AddLine("10:00:00 Executing Start File, line " + std::to_string(line));
    }
    QCoreApplication::processEvents();
    longest = std::max(longest, MillisecondsSince(start));
  }
  return longest;
}

// The time of the iteration is the appending; the save and the longest turn are counters.
void LongLog(benchmark::State& state) {
  for (auto _ : state) {
    ShownWindow window;
    const auto start = Clock::now();
    const double longestTurn = AppendLines(window);
    state.SetIterationTime(MillisecondsSince(start) / 1000.0);

    const auto saveStart = Clock::now();
    window.form.engine().Log.SaveLog(window.folder.File("Long.log"));
    state.counters["save_ms"] = MillisecondsSince(saveStart);
    state.counters["longest_turn_ms"] = longestTurn;
  }
}
BENCHMARK(LongLog)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(10);

}  // namespace
}  // namespace norvane::bench
