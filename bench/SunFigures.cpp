// The day's sun: sunrise and sunset and the windows moved with them, as the cycle asks for them
// at each draw.

#include <benchmark/benchmark.h>

#include "FakeEngine.h"
#include "SunRanges.h"

namespace norvane::bench {
namespace {

void DaySun(benchmark::State& state) {
  testing::FakeEngine fake(testing::At(2027, 1, 3, 5, 0));
  fake.engine.Sun.Where = Place{52.5167, 13.3833};
  fake.engine.Sun.Ranges = {RangeMotion::Sunrise, RangeMotion::Sunset};
  fake.engine.Sun.ReferenceDay = testing::At(2027, 1, 3);
  DateTimeValue day = testing::At(2027, 1, 4);
  for (auto _ : state) {
    const SunWindows windows = SunWindowsOn(fake.engine, day);
    benchmark::DoNotOptimize(windows.Moved.StartFromDwn);
    day = day + 1;
  }
}
BENCHMARK(DaySun)->Unit(benchmark::kMicrosecond)->Repetitions(10);

}  // namespace
}  // namespace norvane::bench
