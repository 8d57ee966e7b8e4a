// A year of scheduling: the engine alone on the fake clock, logging at "Detail".

#include <benchmark/benchmark.h>

#include "EventCycle.h"
#include "FakeClock.h"
#include "FakeFileOpener.h"
#include "FakeRandom.h"
#include "FakeScheduleView.h"
#include "FakeTimer.h"

namespace norvane::bench {
namespace {

// Only the event timer is in the loop: a year of countdown ticks would be 31 million calls that
// show a text nobody sees.
struct Year {
  Year() {
    engine.Settings = DefaultSettings("LogFile.log", "start");
    engine.Settings.DebugLevel = 3;
    eventTimer.SetTickHandler([this] { cycle.EventTimerTick(); });
  }

  void Play() {
    const DateTimeValue end = clock.Now() + 365;
    cycle.Run();
    while (clock.Now() < end) events.Step();
  }

  testing::FakeClock clock{testing::At(2026, 3, 10, 10, 0, 0, 250)};
  testing::FakeRandom random;
  Engine engine{{clock, random}};
  testing::FakeTimer eventTimer{clock};
  testing::FakeTimer countdownTimer{clock};
  testing::FakeEventLoop events{clock, {&eventTimer}};
  testing::FakeFileOpener opener;
  testing::FakeScheduleView view;
  EventCycle cycle{engine, eventTimer, countdownTimer, opener, view};
};

void YearOfScheduling(benchmark::State& state) {
  for (auto _ : state) {
    Year year;
    year.Play();
    benchmark::DoNotOptimize(year.engine.Log.Lines().data());
  }
}
BENCHMARK(YearOfScheduling)->Unit(benchmark::kMillisecond)->Repetitions(10);

}  // namespace
}  // namespace norvane::bench
