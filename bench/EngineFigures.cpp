// A year of scheduling: the engine alone on the fake clock, logging at "Detail"; and the Plan
// window's forecast of the default settings.

#include <benchmark/benchmark.h>

#include "FakeEngine.h"
#include "Forecast.h"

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

}  // namespace
}  // namespace norvane::bench
