#pragma once
// Whole-process figures, taken from outside the measured programs: start-up runs of norvane and
// of the references, paired and alternated, their instruction counts, and what a program costs
// while it waits, one at a time.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Processes.h"

namespace norvane::bench {

// How the programs are started: on which display platform, directly or through Wine.
struct Launch {
  std::string Name;
  Environment Changes;
  std::vector<std::string> Through;
  // Through Wine, which hands the program its environment as it is, so that the report's path
  // must be one Windows reads, and which counts the program's CPU time in 10 ms ticks, so that it
  // is read from outside, at the program's report.
  bool Wine = false;
};

struct StartupRun {
  double WallMs = 0;  // from the start to the first idle moment
  double CpuMs = 0;   // to the first idle moment, all threads, in the scheduler's nanoseconds
  double PeakMiB = 0;
  double CpuToExitMs = 0;  // of the process started, to its exit: under Wine, Wine's own too
};

struct StartupSamples {
  std::vector<StartupRun> First, Later, Text, Bare;
};

std::vector<double> WallMs(const std::vector<StartupRun>& runs);
std::vector<double> CpuMs(const std::vector<StartupRun>& runs);
std::vector<double> PeakMiB(const std::vector<StartupRun>& runs);
std::vector<double> CpuToExitMs(const std::vector<StartupRun>& runs);

struct MeasuredPrograms {
  std::filesystem::path Norvane, Text, Bare;
};

// `rounds` times, each program once in the round, the order reversed every other round: norvane
// in an empty folder (a first start), the one-label window, norvane where its settings already
// are (a later start), the bare window. Each from a copy in a folder of its own.
StartupSamples MeasureStartups(const Launch& launch, const MeasuredPrograms& programs, int rounds);

// Writes what norvane reads at start into its folder.
using Preparation = std::function<void(const std::filesystem::path& program)>;

// Instructions to the first idle moment, counted by callgrind after a start that is not counted:
// a later start when `settled`, its folder made ready by `prepare` after the first; only those
// within the function `within` names, when given, as callgrind_annotate names it.
double Instructions(const Launch& launch, const std::filesystem::path& program, bool settled,
                    const Preparation& prepare = {}, const std::string& within = {});

struct PlanOpenings {
  std::vector<double> WallMs;
  double Instructions = 0;
};

// The Plan window opened once a later start is over, to the first idle moment after its first
// paint, in one folder for each preparation, made ready by it after the program's first start
// there: `rounds` times each for the time, the folders taking turns, then once each under
// callgrind for the instructions.
std::vector<PlanOpenings> MeasurePlanOpenings(const Launch& launch,
                                              const std::filesystem::path& program, int rounds,
                                              const std::vector<Preparation>& preparations);

// A program measured while it waits: started from a copy in a folder made ready for it, it
// presses the named buttons at its first idle moment and is then left alone. A reference, when
// given, runs beside it over the same span for comparison; it is started first, so that the
// measured program's window is the active one, as the user's is.
struct IdleScenario {
  std::string Name;
  std::filesystem::path Program;
  Preparation Prepare;
  // Object names of the buttons, pressed in this order.
  std::vector<std::string> Clicks;
  // Then minimised, out of anyone's sight.
  bool Minimised = false;
  // Its log must say that it waits for an event: Run was taken. In every scenario an event that
  // comes due spoils the figures.
  bool Waits = false;
  std::optional<std::filesystem::path> Reference;
};

// One program's figures over the span, thread by thread: CPU time (user and system, as the
// scheduler counts it in nanoseconds) and the times its threads were switched out, whether they
// went to sleep or were pre-empted.
struct IdleUsage {
  double CpuMs = 0;
  double WakeupsPerSecond = 0;
  int Threads = 0;  // at the span's end
  // Threads that came or went during the span: a settled program has none. The last part of one
  // that ended is not counted.
  int ThreadsStarted = 0;
  int ThreadsEnded = 0;
};

struct IdleFigures {
  IdleUsage Program;
  std::optional<IdleUsage> Reference;
  // From the program's log: how long it was to wait after Run.
  std::optional<double> WaitingHours;
  // Why the figures are not of a waiting program (Run not taken, an event came due); empty when
  // they are.
  std::string Spoilt;
};

// The scenario once, sampled from `settle` after each program's start for `span`.
IdleFigures MeasureIdle(const Launch& launch, const IdleScenario& scenario,
                        std::chrono::milliseconds settle, std::chrono::milliseconds span);

}  // namespace norvane::bench
