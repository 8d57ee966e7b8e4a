// make bench: every figure measured in one run, printed as tables, and one line per goal.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "DistantSchedule.h"
#include "HistoryFile.h"
#include "PlayedHistory.h"
#include "ProcessFigures.h"
#include "Program.h"
#include "QtClock.h"
#include "Statistics.h"
#include "WineSession.h"
#include "XServer.h"

namespace {

namespace fs = std::filesystem;
using namespace norvane::bench;
using norvane::HistoryDays;
using Run = benchmark::BenchmarkReporter::Run;

// One count serves four measurements: the start-ups under xcb and offscreen, the openings of the
// Plan window, and the start-ups under Wine. A change here lengthens or shortens all of them.
constexpr int StartupRounds = 21;
// Callgrind counts nearly the same every time; a few runs show that it did, and their median
// leaves out one that went astray, such as one that rebuilt the font cache.
constexpr int InstructionRuns = 3;
// Qt ends the helper threads of the first paint 30 s after their last job; the idle figure is what
// the program costs from then on, for as long as it waits. One program at a time (with its
// reference beside it), so that no other program's window takes the focus or the display from it.
constexpr std::chrono::milliseconds IdleSettle{32'000};
constexpr std::chrono::milliseconds IdleSpan{60'000};
// The two spans add up to 92 s and the comparison is strict, so NORVANE_BENCH_STAY_MS has to be
// above 92,000. Lengthening either span without raising it stops the build here, rather than
// letting a program exit while it is still being measured.
static_assert(IdleSettle + IdleSpan < std::chrono::milliseconds(NORVANE_BENCH_STAY_MS),
              "the idle builds must still run when the span ends");
constexpr double MiB = 1024.0 * 1024.0;

// Keeps the median of each benchmark's repetitions; prints nothing, the tables say it all.
class MedianCollector final : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context& /*context*/) override { return true; }
  // The library calls this with the repetitions of a benchmark and the aggregates computed from
  // them. Single runs, the mean and the deviation are passed over. A benchmark registered without
  // repetitions has no median aggregate and so leaves nothing here.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        // The key is the bare function name, without the suffixes the library adds for iterations,
        // repetitions or manual time, so "LongLog" finds its run whatever its registration says.
        // Two benchmarks sharing one function would overwrite each other, the later one staying.
        medians_.insert_or_assign(run.run_name.function_name, run);
      }
    }
  }
  // Throws std::out_of_range for a benchmark that did not run, as when a filter on the command
  // line left it out. The reference points into the map and holds as long as the collector lives.
  const Run& Of(const std::string& name) const { return medians_.at(name); }

 private:
  std::map<std::string, Run> medians_;
};

std::string Shown(const Spread& spread, const char* unit) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f (%.2f-%.2f) %s", spread.Median, spread.Low, spread.High,
                unit);
  return text;
}

// The widths are minimums: a longer cell is printed whole and pushes the rest of its row to the
// right. Headings go through here too, with an empty figure, so that they line up with the rows
// below them.
void PrintRow(const std::string& figure, const std::vector<std::string>& cells) {
  std::printf("  %-26s", figure.c_str());
  for (const std::string& cell : cells) std::printf(" %-27s", cell.c_str());
  std::printf("\n");
}

void PrintStartups(const std::string& platform, const StartupSamples& s) {
  std::printf("\nstart-up to the first idle moment, %s: median (quartiles) of %zu paired rounds\n",
              platform.c_str(), s.Later.size());
  PrintRow("", {"norvane, first start", "norvane, later start", "one-label window", "bare window"});
  // Each row names the function that picks its values out of the samples. The three need the same
  // signature, since the entries of a braced list must share one type.
  for (const auto& [figure, values, unit] :
       {std::tuple{"wall time", &WallMs, "ms"}, std::tuple{"CPU time", &CpuMs, "ms"},
        std::tuple{"peak memory", &PeakMiB, "MiB"}}) {
    PrintRow(figure,
             {Shown(SpreadOf(values(s.First)), unit), Shown(SpreadOf(values(s.Later)), unit),
              Shown(SpreadOf(values(s.Text)), unit), Shown(SpreadOf(values(s.Bare)), unit)});
  }
  // These ratios are formed from the sample lists and summarised afterwards, so their median need
  // not equal the quotient of the two medians printed above. The one-label window is the divisor,
  // hence the fixed "1" in its column.
  for (const auto& [figure, values] :
       {std::pair{"wall time", &WallMs}, std::pair{"CPU time", &CpuMs},
        std::pair{"peak memory", &PeakMiB}}) {
    PrintRow(std::string(figure) + ", ratio",
             {Shown(SpreadOf(Ratios(values(s.First), values(s.Text))), "x"),
              Shown(SpreadOf(Ratios(values(s.Later), values(s.Text))), "x"), "1", "-"});
  }
}

// Each goal is an upper limit. The unit is printed straight after the number, so it brings its own
// leading space where one is wanted (" ms"), and exactly "x" marks a ratio.
struct Goal {
  std::string Name;
  double Measured;
  double Limit;
  const char* Unit;
};

void PrintGoals(const std::vector<Goal>& goals) {
  std::printf("\n");
  for (const Goal& goal : goals) {
    // Ratios to three places, so that one just over its limit does not read as the limit itself.
    const int places = std::string_view(goal.Unit) == "x" ? 3 : 2;
    // A figure equal to its limit is met. Not-a-number compares false with everything, so a goal
    // whose figure was spoilt reads as missed without a case of its own.
    std::printf("goal %s: %.*f%s (limit %.*f%s) %s\n", goal.Name.c_str(), places, goal.Measured,
                goal.Unit, places, goal.Limit, goal.Unit,
                goal.Measured <= goal.Limit ? "met" : "missed");
  }
}

// The two lists run in parallel: figures[i] must be the result of scenarios[i], as main builds
// them, because the names and program paths come from one and the numbers from the other.
void PrintIdle(const std::vector<IdleScenario>& scenarios,
               const std::vector<IdleFigures>& figures) {
  std::printf(
      "\nidle under xcb, one scenario at a time: per-thread figures over %lld s from %lld s after "
      "the start\n",
      static_cast<long long>(IdleSpan.count() / 1000),
      static_cast<long long>(IdleSettle.count() / 1000));
  PrintRow("", {"CPU time", "wake-ups", "threads (came, went)"});
  const auto row = [](const std::filesystem::path& program, const IdleUsage& usage) {
    char threads[64];
    std::snprintf(threads, sizeof threads, "%d (%d, %d)", usage.Threads, usage.ThreadsStarted,
                  usage.ThreadsEnded);
    char cpu[32];
    char wakeups[32];
    std::snprintf(cpu, sizeof cpu, "%.2f ms", usage.CpuMs);
    std::snprintf(wakeups, sizeof wakeups, "%.2f /s", usage.WakeupsPerSecond);
    PrintRow("  " + program.stem().string(), {cpu, wakeups, threads});
  };
  for (size_t i = 0; i < scenarios.size(); ++i) {
    const IdleFigures& f = figures[i];
    std::printf("  %s", scenarios[i].Name.c_str());
    if (f.WaitingHours) std::printf("; its first event %.2f hours away", *f.WaitingHours);
    if (!f.Spoilt.empty()) std::printf("; left out: %s", f.Spoilt.c_str());
    std::printf("\n");
    row(scenarios[i].Program, f.Program);
    // The reference's numbers come from the figures and its path from the scenario, so figures may
    // hold a reference just where their scenario names one.
    if (f.Reference) row(*scenarios[i].Reference, *f.Reference);
  }
}

// Not a number when the figures are spoilt, so that their goals read as missed.
double Valid(const IdleFigures& figures, double value) {
  // Not-a-number fails the "at most the limit" test in PrintGoals, whereas a zero would pass it.
  return figures.Spoilt.empty() ? value : std::nan("");
}

// Takes the first three fields of the line, the load averages over 1, 5 and 15 minutes, and
// ignores the rest. If the file cannot be read the strings stay empty and the result is two
// spaces.
std::string Load() {
  std::ifstream in("/proc/loadavg");
  std::string one;
  std::string five;
  std::string fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

double Median(const std::vector<double>& values) { return SpreadOf(values).Median; }

// Callgrind's counts to the first idle moment, under `launch`, `runs` times each.
struct InstructionCounts {
  std::vector<double> Later, Text, First, Bare;
};

// First and later starts run the same program; the flag passed to Instructions is what tells them
// apart. The four kinds take turns within each round, so a change in the machine's state during
// the runs touches all four lists rather than one.
InstructionCounts CountInstructions(const Launch& launch, const MeasuredPrograms& programs,
                                    int runs) {
  InstructionCounts counts;
  for (int i = 0; i < runs; ++i) {
    counts.Later.push_back(Instructions(launch, programs.Norvane, true));
    counts.Text.push_back(Instructions(launch, programs.Text, false));
    counts.First.push_back(Instructions(launch, programs.Norvane, false));
    counts.Bare.push_back(Instructions(launch, programs.Bare, false));
  }
  return counts;
}

// In millions: the median, and the lowest and highest count, which show a run that went astray.
std::string Millions(const std::vector<double>& counts) {
  // The iterators are dereferenced below, so the list must hold at least one count. A median of
  // 1,234,567,890 instructions is shown as 1234.6.
  const auto [low, high] = std::minmax_element(counts.begin(), counts.end());
  char text[64];
  std::snprintf(text, sizeof text, "%.1f (%.1f-%.1f)", Median(counts) / 1e6, *low / 1e6,
                *high / 1e6);
  return text;
}

void PrintInstructions(const std::string& platform, const InstructionCounts& c) {
  std::printf(
      "\ninstructions to the first idle moment, %s, callgrind (millions; median, lowest and "
      "highest of %zu)\n",
      platform.c_str(), c.Later.size());
  // This ratio is the quotient of the two medians, unlike those of PrintStartups. The goal for
  // start-up instructions uses the same quotient under xcb and shows it to three places.
  std::printf("  norvane, later start %s   one-label window %s   ratio %.2f\n",
              Millions(c.Later).c_str(), Millions(c.Text).c_str(),
              Median(c.Later) / Median(c.Text));
  std::printf("  norvane, first start %s   bare window %s\n", Millions(c.First).c_str(),
              Millions(c.Bare).c_str());
}

// A later start taking up a plan, and the instructions within the resume itself.
struct Resume {
  std::string Files;
  Preparation Prepare;
  // Filled in by main once the start has been measured; the list is first written with files and
  // preparations alone.
  double Instructions = 0;
};

// The temporary folders' path and the mount that holds them: whether the history's appends went to
// a disk or to memory (tmpfs).
std::string TemporaryFoldersPlace() {
  // Symbolic links are resolved first, because the mounts are compared with the folder as text. A
  // missing temporary folder throws.
  const std::string folder = fs::canonical(fs::temp_directory_path()).string();
  std::ifstream mounts("/proc/self/mounts");
  std::string place = "an unknown file system";
  size_t longest = 0;
  std::string device;
  std::string point;
  std::string type;
  std::string rest;
  // Three words are read from each line, the device, the mount point and the type, and getline
  // then takes the options, so that the next pass begins on a new line.
  while (mounts >> device >> point >> type && std::getline(mounts, rest)) {
    // The added slash keeps a mount at /tmp from claiming a folder named /tmpfiles. The root
    // already ends in one, and a second would match nothing.
    const bool holds = folder == point || folder.starts_with(point == "/" ? point : point + "/");
    // The deepest mount holding the folder wins: for /tmp, a tmpfs at /tmp (4 characters) replaces
    // the disk at / (1 character). On equal length the later line wins, since a mount made over
    // the same point covers the earlier one.
    if (holds && point.size() >= longest) {
      longest = point.size();
      place = type;
      place.append(" (").append(device).append(" at ").append(point).append(")");
    }
  }
  return folder + " on " + place;
}

// Whole later starts taking up a plan, with a long history beside it and with none.
struct HistoryStarts {
  std::vector<double> None, Long;
};

// Both kinds take up a plan, so the history has to be the one difference between them: withHistory
// must write the same plan as WriteDistantPlan and then add the history.
HistoryStarts CountHistoryStarts(const Launch& launch, const Preparation& withHistory, int runs) {
  HistoryStarts counts;
  for (int i = 0; i < runs; ++i) {
    counts.None.push_back(Instructions(launch, MEASURED_NORVANE, true, WriteDistantPlan));
    counts.Long.push_back(Instructions(launch, MEASURED_NORVANE, true, withHistory));
  }
  return counts;
}

// Medians of 1,010 and 1,000 million give 1.0. The result is negative when the starts with a
// history took fewer instructions.
double PercentMore(const HistoryStarts& counts) {
  return 100 * (Median(counts.Long) / Median(counts.None) - 1);
}

void PrintHistoryStarts(const std::string& platform, const HistoryStarts& counts) {
  std::printf("  %s: no history %s   %d days %s   %.2f %% more\n", platform.c_str(),
              Millions(counts.None).c_str(), HistoryDays, Millions(counts.Long).c_str(),
              PercentMore(counts));
}

// The Windows builds' folder when make bench built them.
std::optional<fs::path> FolderFromEnvironment(const char* name) {
  // An unset variable and an empty one both mean that no folder was given. Whether the folder
  // exists is not checked here.
  const char* folder = std::getenv(name);
  if (!folder || !*folder) return std::nullopt;
  return fs::path(folder);
}

}  // namespace

// Everything is measured first and the tables are printed afterwards; progress goes to stderr and
// the results to stdout, so the output can be redirected without the progress lines. Missed goals
// change the printed text, not the exit code.
int main(int argc, char* argv[]) {
  // The bench's own window, for the log box measured here; every measured program is told its
  // platform.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Qt takes its own options out of argc and argv here, before the benchmark library reads what is
  // left. The object has to outlive the benchmarks run below, since LongLog creates widgets in
  // this process.
  QApplication app(argc, argv);
  QApplication::setStyle(norvane::NewProgramStyle());
  // Options such as a filter act on the benchmarks registered in this program, not on the
  // start-up, idle or callgrind measurements. The tables and goals below look benchmarks up by
  // name, so a filter must keep every one they name.
  benchmark::Initialize(&argc, argv);
  const std::string loadBefore = Load();

  // Declared ahead of the launches that carry its display name and kept until main returns: the
  // xcb measurements and the Wine ones both use this display.
  const XServer display;
  const Launch xcb{
      "xcb (Xvfb with openbox)", {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display.Display()}, {}};
  const Launch offscreen{"offscreen", {"QT_QPA_PLATFORM=offscreen"}, {}};
  const MeasuredPrograms programs{MEASURED_NORVANE, BARE_TEXT_WINDOW, BARE_WINDOW};

  std::fprintf(stderr, "start-up: %d rounds under xcb, then offscreen\n", StartupRounds);
  const StartupSamples onX = MeasureStartups(xcb, programs, StartupRounds);
  const StartupSamples offScreen = MeasureStartups(offscreen, programs, StartupRounds);
  std::fprintf(stderr, "instructions: callgrind under xcb, then offscreen\n");
  const InstructionCounts xcbInstructions = CountInstructions(xcb, programs, InstructionRuns);
  const InstructionCounts offscreenInstructions =
      CountInstructions(offscreen, programs, InstructionRuns);

  // Played by the engine's recorder up to now, so that the Plan window shows its last days.
  std::fprintf(stderr, "%d days of history played\n", HistoryDays);
  // Played once and kept as text, so each preparation that wants a history writes the same one.
  const std::string history = PlayedHistory(norvane::QtClock().Now(), HistoryDays);
  // Holds the history by reference, and planAndHistory below holds this preparation by reference
  // in turn. All three must stay in the same scope for as long as any start is prepared.
  const Preparation beside = [&history](const fs::path& program) {
    WriteHistoryBeside(program, history);
  };

  std::fprintf(stderr,
               "the Plan window opened under xcb, with no history and with %d days: %d rounds "
               "and once under callgrind\n",
               HistoryDays, StartupRounds);
  // The results are read by position: the first belongs to the empty preparation, the second to
  // the history. Reordering the list swaps the two figures in the tables and goals.
  const std::vector<PlanOpenings> planOpenings =
      MeasurePlanOpenings(xcb, MEASURED_PLAN, StartupRounds, {Preparation{}, beside});
  const PlanOpenings& plan = planOpenings[0];
  const PlanOpenings& planWithHistory = planOpenings[1];

  // Each waits with its first event hours away.
  const std::vector<IdleScenario> idleScenarios{
      {"after Run",
       MEASURED_NORVANE_IDLE,
       WriteDistantSchedule,
       {"Button2", "Button3"},
       false,
       true,
       BARE_WINDOW_IDLE},
      {"visible window before Run, once the cursor has stopped",
       MEASURED_NORVANE_IDLE,
       WriteDistantSchedule,
       {},
       false,
       false,
       std::nullopt},
      {"after Run, minimised",
       MEASURED_NORVANE_IDLE,
       WriteDistantSchedule,
       {"Button2", "Button3"},
       true,
       true,
       BARE_WINDOW_IDLE},
  };
  std::vector<IdleFigures> idle;
  // Each pass takes at least 92 s, so the three scenarios account for more than four and a half
  // minutes of the run.
  for (const IdleScenario& scenario : idleScenarios) {
    std::fprintf(stderr, "idle under xcb, %s: %lld s\n", scenario.Name.c_str(),
                 static_cast<long long>((IdleSettle + IdleSpan).count() / 1000));
    idle.push_back(MeasureIdle(xcb, scenario, IdleSettle, IdleSpan));
  }
  // These names are tied to the order of idleScenarios. A scenario inserted anywhere but at the
  // end shifts them, and the goals would then judge the wrong figures.
  const IdleFigures& afterRun = idle[0];
  const IdleFigures& beforeRun = idle[1];
  const IdleFigures& minimised = idle[2];

  // What taking up a plan adds: the instructions within the resume itself, against the whole
  // later start. (Two whole starts, with and without a plan, differ by more than that from run
  // to run: the first idle moment falls a little earlier or later among the window system's
  // events.) The plan's start and finish files there or missing, as on Linux by default: a
  // missing one is marked in its field.
  std::fprintf(stderr, "a later start taking up a plan: callgrind under xcb\n");
  const Preparation planAndHistory = [&beside](const fs::path& program) {
    WriteDistantPlan(program.string());
    beside(program);
  };
  // The first field is used twice, in the printed list of resumes and in the name of the goal made
  // for each, so it has to read well in both.
  std::vector<Resume> resumes{
      {"files there", WriteDistantPlan},
      {"files missing", WriteDistantPlanOfMissingFiles},
      {"files there, " + std::to_string(HistoryDays) + " days of history", planAndHistory}};
  for (Resume& resume : resumes) {
    // The last argument names the function whose instructions are wanted. It is plain text that
    // the compiler does not check, so renaming the method or changing its parameters means
    // changing it here as well. Each preparation is counted in a single run, not as a median.
    resume.Instructions =
        Instructions(xcb, MEASURED_NORVANE, true, resume.Prepare, "norvane::EventCycle::Resume()");
  }
  // The divisor for the resume goals: the median later start under xcb, measured without one of
  // the plan preparations.
  const double laterStart = Median(xcbInstructions.Later);

  std::fprintf(stderr,
               "later starts taking up a plan, with no history and with %d days: callgrind under "
               "xcb, then offscreen\n",
               HistoryDays);
  // The xcb counts also feed a goal; the offscreen ones are just printed.
  const HistoryStarts xcbHistoryStarts = CountHistoryStarts(xcb, planAndHistory, InstructionRuns);
  const HistoryStarts offscreenHistoryStarts =
      CountHistoryStarts(offscreen, planAndHistory, InstructionRuns);

  std::fprintf(stderr, "engine and log benchmarks\n");
  MedianCollector medians;
  // Runs the benchmarks registered across the program's source files and returns when all are
  // done. The collector has nothing to look up before this call.
  benchmark::RunSpecifiedBenchmarks(&medians);
  const Run& longLog = medians.Of("LongLog");
  const Run& historyAppend = medians.Of("HistoryAppend");

  // Stays empty when no Windows builds are given; the Wine table and its goal are then left out.
  std::optional<StartupSamples> onWine;
  const auto windowsBuilds = FolderFromEnvironment("NORVANE_BENCH_WINDOWS");
  if (windowsBuilds) {
    std::fprintf(stderr, "Windows start-up under Wine: %d rounds\n", StartupRounds);
    // WINEDEBUG=-all silences Wine's debug messages. The override with nothing after the equals
    // sign disables mscoree and mshtml, which keeps Wine from offering to install Mono and Gecko
    // when it sets up its folder.
    const Launch wine{
        "Wine (Xvfb with openbox)",
        {"DISPLAY=" + display.Display(), "WINEDEBUG=-all", "WINEDLLOVERRIDES=mscoree,mshtml="},
        {"wine"},
        true};
    // Made with the same environment changes as the launches, and kept until the block ends, after
    // the last round.
    const WineSession session(wine.Changes);
    // The programs go in the order used for the native ones: norvane, the one-label window, the
    // bare window. All three are paths, so a swap would compile and mislabel the columns.
    onWine = MeasureStartups(
        wine,
        {*windowsBuilds / "measured-norvane.exe", *windowsBuilds / "bare-text-window.exe",
         *windowsBuilds / "bare-window.exe"},
        StartupRounds);
  }

  PrintStartups(xcb.Name, onX);
  PrintStartups(offscreen.Name, offScreen);
  PrintInstructions(xcb.Name, xcbInstructions);
  PrintInstructions(offscreen.Name, offscreenInstructions);

  std::printf(
      "\nthe Plan window opened in a later start under xcb, to its first idle moment with the "
      "forecast done: %s; %.2f M instructions\n",
      Shown(SpreadOf(plan.WallMs), "ms").c_str(), plan.Instructions / 1e6);
  std::printf("  the same with %d days of history beside the plan: %s; %.2f M instructions\n",
              HistoryDays, Shown(SpreadOf(planWithHistory.WallMs), "ms").c_str(),
              planWithHistory.Instructions / 1e6);

  PrintIdle(idleScenarios, idle);
  std::printf("\ntaking up a plan at a later start under xcb, callgrind:");
  for (const Resume& resume : resumes) {
    std::printf(" %s %.3f M instructions;", resume.Files.c_str(), resume.Instructions / 1e6);
  }
  std::printf(" the later start %.1f M\n", laterStart / 1e6);
  std::printf(
      "\na later start taking up a plan, with no history and with %d days of it, to the first "
      "idle moment, callgrind (millions; median, lowest and highest of %zu)\n",
      HistoryDays, xcbHistoryStarts.None.size());
  PrintHistoryStarts(xcb.Name, xcbHistoryStarts);
  PrintHistoryStarts(offscreen.Name, offscreenHistoryStarts);

  // The 10 is written out here and has to follow the Repetitions(10) of the benchmarks.
  std::printf("\nengine and log, medians of 10\n");
  // The times come in the unit each benchmark was registered with, so changing a registration's
  // unit makes the "ms" here wrong. The counters are medians over the repetitions as well: the
  // longest turn shown is the median of ten longest turns, not the longest of all.
  std::printf(
      "  a simulated year %.2f ms; 10,000 forecast draws %.2f ms; 100,000 log lines appended %.0f "
      "ms"
      " (longest turn %.1f ms), SaveLog %.1f ms\n",
      medians.Of("YearOfScheduling").GetAdjustedRealTime(),
      medians.Of("ForecastDraws").GetAdjustedRealTime(), longLog.GetAdjustedRealTime(),
      longLog.counters.at("longest_turn_ms").value, longLog.counters.at("save_ms").value);
  // The time is a median of medians: each repetition reports the median of its 200 appends, and
  // the collector keeps the median of those. The count of appends is the same in each repetition,
  // so its median is that count.
  std::printf(
      "  an event's line appended to %d days of history %.1f us, the median of %.0f (longest "
      "%.1f us), in %s\n",
      HistoryDays, historyAppend.GetAdjustedRealTime(), historyAppend.counters.at("appends").value,
      historyAppend.counters.at("longest_us").value, TemporaryFoldersPlace().c_str());

  // Ratios of instructions divide one median by another, while wall time and memory take the
  // median of the ratios. For example, 1,300 million instructions against 1,000 million give
  // 1.300, within the limit of 1.35. The limits for plain times are in the unit of the benchmark's
  // registration, which the unit text must match.
  std::vector<Goal> goals{
      {"start-up instructions", Median(xcbInstructions.Later) / Median(xcbInstructions.Text), 1.35,
       "x"},
      {"start-up wall time", Median(Ratios(WallMs(onX.Later), WallMs(onX.Text))), 1.25, "x"},
      {"peak memory", Median(Ratios(PeakMiB(onX.Later), PeakMiB(onX.Text))), 1.10, "x"},
      {"idle CPU in 60 s", Valid(afterRun, afterRun.Program.CpuMs / afterRun.Reference->CpuMs), 1.1,
       "x"},
      {"idle wake-ups per second",
       Valid(afterRun, afterRun.Program.WakeupsPerSecond / afterRun.Reference->WakeupsPerSecond),
       1.1, "x"},
      {"wake-ups per second, visible window before Run, once the cursor has stopped",
       Valid(beforeRun, beforeRun.Program.WakeupsPerSecond), 0.1, " /s"},
      {"wake-ups per second, minimised after Run",
       Valid(minimised, minimised.Program.WakeupsPerSecond), 0.05, " /s"},
      {"CPU minimised after Run, against the bare window's visible idle",
       Valid(minimised, minimised.Program.CpuMs / minimised.Reference->CpuMs), 0.1, "x"},
      {"a simulated year", medians.Of("YearOfScheduling").GetAdjustedRealTime(), 20, " ms"},
      {"10,000 forecast draws", medians.Of("ForecastDraws").GetAdjustedRealTime(), 20, " ms"},
      {"the day's sun computation", medians.Of("DaySun").GetAdjustedRealTime(), 50, " us"},
      {"Plan window to its first paint", Median(plan.WallMs), 100, " ms"},
      {"Plan window instructions", plan.Instructions / Median(xcbInstructions.Later), 1.5, "x"},
      {"100,000 log lines appended", longLog.GetAdjustedRealTime(), 1000, " ms"},
      {"100,000 log lines saved", longLog.counters.at("save_ms").value, 100, " ms"},
      {"an event's history append", historyAppend.GetAdjustedRealTime(), 1000, " us"},
      {"start-up instructions with " + std::to_string(HistoryDays) +
           " days of history, against none (xcb)",
       PercentMore(xcbHistoryStarts), 1, " %"},
      {"Plan window to its first paint with " + std::to_string(HistoryDays) +
           " days of history, against none",
       Median(Ratios(planWithHistory.WallMs, plan.WallMs)), 1.5, "x"},
  };
  // A resume of 15 million instructions against a later start of 1,000 million gives 1.5 %, within
  // the limit of 2.
  for (const Resume& resume : resumes) {
    goals.push_back({"instructions a resume adds to a later start, " + resume.Files,
                     100 * resume.Instructions / laterStart, 2, " %"});
  }
  if (onWine) {
    PrintStartups("Wine (Xvfb with openbox; wall time to the exit)", *onWine);
    std::printf(
        "  CPU time of the whole process to its exit, Wine's start and end included: "
        "norvane %s, one-label window %s\n",
        Shown(SpreadOf(CpuToExitMs(onWine->Later)), "ms").c_str(),
        Shown(SpreadOf(CpuToExitMs(onWine->Text)), "ms").c_str());
    goals.push_back({"Windows start-up CPU time",
                     Median(Ratios(CpuMs(onWine->Later), CpuMs(onWine->Text))), 1.35, "x"});
  }
  // Independent of the builds measured under Wine: either variable can be set without the other. A
  // folder that does not exist throws here, before the goals are printed.
  if (const auto dist = FolderFromEnvironment("NORVANE_BENCH_WINDOWS_DIST")) {
    for (const auto& entry : fs::directory_iterator(*dist)) {
      // The comparison is case-sensitive, so a file ending in ".EXE" is passed over. The directory
      // is listed in no particular order, and the size goals follow that order.
      if (entry.path().extension() != ".exe") continue;
      // The cast and the floating-point divisor keep the fraction: 12,976,128 bytes become 12.38
      // MiB.
      goals.push_back({"Windows program size " + entry.path().filename().string(),
                       static_cast<double>(entry.file_size()) / MiB, 15, " MiB"});
    }
  }
  // Load is called a second time here, after all measuring, to set beside the value read at the
  // start. A core count of 0 means the system could not tell.
  std::printf("\nload average %s before, %s after, %u cores%s\n", loadBefore.c_str(),
              Load().c_str(), std::thread::hardware_concurrency(),
              windowsBuilds ? "" : "; no Windows builds given, so no Windows figures");
  // Comes last because the resume, Wine and program size goals are added to the list along the
  // way.
  PrintGoals(goals);
  return 0;
}
