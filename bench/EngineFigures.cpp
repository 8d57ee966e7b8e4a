// A year of scheduling: the engine alone on the fake clock, logging at "Detail"; the Plan
// window's forecast of the default settings; and an event's line appended to a history of 400
// days in a real file.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "FakeEngine.h"
#include "Forecast.h"
#include "HistoryFile.h"
#include "PlayedHistory.h"
#include "Statistics.h"
#include "TemporaryFolder.h"

namespace norvane::bench {
namespace {

// Only the event timer is in the loop: a year of countdown ticks would be 31 million calls that
// show a text nobody sees.
void PlayYear(testing::FakeEngine& fake) {
  fake.engine.Settings.DebugLevel = 3;
  const DateTimeValue end = fake.clock.Now() + 365;
  fake.cycle.Run();
  while (fake.clock.Now() < end) fake.events.Step();
}

void YearOfScheduling(benchmark::State& state) {
  for (auto _ : state) {
    testing::FakeEngine fake(testing::At(2026, 3, 10, 10, 0, 0, 250));
    PlayYear(fake);
    benchmark::DoNotOptimize(fake.engine.Log.Lines().data());
  }
}
BENCHMARK(YearOfScheduling)->Unit(benchmark::kMillisecond)->Repetitions(10);

void ForecastDraws(benchmark::State& state) {
  const ScheduleSettings settings = DefaultSettings("LogFile.log", "calc.exe");
  std::uint64_t seed = 1;
  for (auto _ : state) {
    const Forecast forecast = MakeForecast(settings, seed++);
    benchmark::DoNotOptimize(forecast.Inside);
  }
}
BENCHMARK(ForecastDraws)->Unit(benchmark::kMillisecond)->Repetitions(10);

constexpr int HistoryAppends = 200;

// Each append timed alone, on the disk of the temporary folder: the iteration's time is their
// median, and the longest is a counter.
void HistoryAppend(benchmark::State& state) {
  const DateTimeValue now = testing::At(2027, 3, 10, 12, 0, 0);
  static const std::string history = PlayedHistory(now, HistoryDays);
  for (auto _ : state) {
    const testing::TemporaryFolder folder;
    testing::FakeEngine fake(now);
    fake.engine.PlanPath = folder.File("norvane.plan");
    testing::WriteFile(HistoryPathBeside(fake.engine.PlanPath), history);
    HistoryRecorder recorder(fake.engine);
    std::vector<double> microseconds;
    for (int append = 0; append < HistoryAppends; ++append) {
      // A moment of its own, or the recorder takes it for one written already.
      fake.engine.Times.RndGenTimeFStart = now + append / 86400.0;
      const auto start = std::chrono::steady_clock::now();
      recorder.Event(EventKind::FirstStart, HistoryOutcome::Opened);
      microseconds.push_back(
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
              .count());
    }
    state.SetIterationTime(SpreadOf(microseconds).Median / 1e6);
    state.counters["appends"] = HistoryAppends;
    state.counters["longest_us"] = *std::max_element(microseconds.begin(), microseconds.end());
  }
}
BENCHMARK(HistoryAppend)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(10);

}  // namespace
}  // namespace norvane::bench
