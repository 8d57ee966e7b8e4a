// make bench: every figure measured in one run and printed as one table.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ProcessFigures.h"
#include "Program.h"

namespace {

using namespace norvane::bench;
using Run = benchmark::BenchmarkReporter::Run;

constexpr int StartupRounds = 15;
constexpr int IdleRuns = 10;
// Qt ends the helper threads of the first paint 30 s after their last job; the idle figure is what
// the program costs from then on, for as long as it waits.
constexpr std::chrono::milliseconds IdleSettle{32'000};
constexpr std::chrono::milliseconds IdleSpan{30'000};
static_assert(IdleSettle + IdleSpan < std::chrono::milliseconds(NORVANE_BENCH_STAY_MS),
              "the idle builds must still run when the span ends");

double Median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  const size_t middle = samples.size() / 2;
  return samples.size() % 2 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

// Keeps the median of each benchmark's repetitions; prints nothing, the table says it all.
class MedianCollector final : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians_.insert_or_assign(run.run_name.function_name, run);
      }
    }
  }
  const Run& Of(const std::string& name) const { return medians_.at(name); }

 private:
  std::map<std::string, Run> medians_;
};

enum class Goal { Ratio, Value };

struct Row {
  const char* Figure;
  double Norvane;
  std::optional<double> Baseline;
  const char* Unit;
  Goal On;
  // None for a row that is there for comparison only.
  std::optional<double> Limit;
};

void PrintTable(const std::vector<Row>& rows) {
  std::printf("%-34s %12s %12s %7s %14s  %s\n", "figure", "norvane", "baseline", "ratio", "goal",
              "met");
  for (const Row& row : rows) {
    char norvane[32], baseline[32] = "-", ratio[16] = "-", goal[32] = "-";
    std::snprintf(norvane, sizeof norvane, "%.2f %s", row.Norvane, row.Unit);
    std::optional<double> quotient;
    if (row.Baseline) {
      std::snprintf(baseline, sizeof baseline, "%.2f %s", *row.Baseline, row.Unit);
      if (*row.Baseline > 0) {
        quotient = row.Norvane / *row.Baseline;
        std::snprintf(ratio, sizeof ratio, "%.2f", *quotient);
      }
    }
    const char* met = "-";
    if (row.Limit) {
      if (row.On == Goal::Ratio) {
        std::snprintf(goal, sizeof goal, "ratio <= %.2f", *row.Limit);
      } else {
        std::snprintf(goal, sizeof goal, "<= %g %s", *row.Limit, row.Unit);
      }
      const double measured = row.On == Goal::Ratio ? quotient.value_or(1e9) : row.Norvane;
      met = measured <= *row.Limit ? "yes" : "NO";
    }
    std::printf("%-34s %12s %12s %7s %14s  %s\n", row.Figure, norvane, baseline, ratio, goal, met);
  }
}

std::string Load() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

}  // namespace

int main(int argc, char* argv[]) {
  // For the measured programs, which inherit it, and for the log box measured here.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  QApplication::setStyle(norvane::NewProgramStyle());
  benchmark::Initialize(&argc, argv);
  const std::string loadBefore = Load();

  std::fprintf(stderr, "start-up: %d alternating rounds\n", StartupRounds);
  const StartupSamples startup =
      MeasureStartups(MEASURED_NORVANE, BARE_WINDOW, BARE_TEXT_WINDOW, StartupRounds);
  std::fprintf(stderr, "idle: %d runs of each at once, %lld s\n", IdleRuns,
               static_cast<long long>(IdleSpan.count() / 1000));
  const IdleSamples idle =
      MeasureIdle(MEASURED_NORVANE_IDLE, BARE_WINDOW_IDLE, IdleRuns, IdleSettle, IdleSpan);
  std::fprintf(stderr, "engine and log benchmarks\n");
  MedianCollector medians;
  benchmark::RunSpecifiedBenchmarks(&medians);
  const Run& longLog = medians.Of("LongLog");

  PrintTable({
      {"start-up, first start", Median(startup.FirstMs), Median(startup.BareMs), "ms", Goal::Ratio,
       1.3},
      {"start-up, later start", Median(startup.LaterMs), Median(startup.BareMs), "ms", Goal::Ratio,
       1.3},
      {"peak memory, first start", Median(startup.FirstMiB), Median(startup.BareMiB), "MiB",
       Goal::Ratio, 1.15},
      {"peak memory, later start", Median(startup.LaterMiB), Median(startup.BareMiB), "MiB",
       Goal::Ratio, 1.15},
      {"idle after Run: CPU in 30 s", Median(idle.NorvaneCpuMs), Median(idle.BareCpuMs), "ms",
       Goal::Value, 10},
      {"idle after Run: wake-ups", Median(idle.NorvaneWakeups), Median(idle.BareWakeups), "/s",
       Goal::Value, 2},
      {"a year of scheduling",
       medians.Of("YearOfScheduling").GetAdjustedRealTime(),
       {},
       "ms",
       Goal::Value,
       20},
      {"long log: append 100,000 lines",
       longLog.GetAdjustedRealTime(),
       {},
       "ms",
       Goal::Value,
       1000},
      {"long log: longest turn",
       longLog.counters.at("longest_turn_ms").value,
       {},
       "ms",
       Goal::Value,
       50},
      {"long log: SaveLog", longLog.counters.at("save_ms").value, {}, "ms", Goal::Value, 100},
  });
  // The floor once a window shows any text: the font set-up that the first line costs.
  std::printf("\nfor comparison, the bare window showing one label in norvane's caption font:\n");
  PrintTable({
      {"start-up, first start",
       Median(startup.FirstMs),
       Median(startup.TextMs),
       "ms",
       Goal::Ratio,
       {}},
      {"start-up, later start",
       Median(startup.LaterMs),
       Median(startup.TextMs),
       "ms",
       Goal::Ratio,
       {}},
      {"peak memory, first start",
       Median(startup.FirstMiB),
       Median(startup.TextMiB),
       "MiB",
       Goal::Ratio,
       {}},
      {"peak memory, later start",
       Median(startup.LaterMiB),
       Median(startup.TextMiB),
       "MiB",
       Goal::Ratio,
       {}},
  });
  std::printf(
      "medians of %d runs (bare window: %d) for start-up and memory, %d for idle, 10 for "
      "the benchmarks; load average %s before, %s after, %u cores\n",
      StartupRounds, 2 * StartupRounds, IdleRuns, loadBefore.c_str(), Load().c_str(),
      std::thread::hardware_concurrency());
  return 0;
}
