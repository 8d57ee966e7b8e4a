#pragma once
// Whole-process figures, taken from outside the measured programs: start-up runs of norvane and
// of the references, paired and alternated, their instruction counts, and what each costs while
// it waits.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Processes.h"

namespace norvane::bench {

// How the programs are started: on which display platform, directly or through Wine.
struct Launch {
  std::string Name;
  Environment Changes;
  std::vector<std::string> Through;
  // Wine hands the program its environment as it is, so the report's path must be one Windows
  // reads.
  bool WindowsPaths = false;
};

struct StartupRun {
  double WallMs = 0;  // from the start to the first idle moment
  double CpuMs = 0;   // to the first idle moment, all threads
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

// Instructions to the first idle moment, counted by callgrind: a later start when `settled`.
double Instructions(const Launch& launch, const std::filesystem::path& program, bool settled);

struct PlanOpenings {
  std::vector<double> WallMs;
  double Instructions = 0;
};

// The Plan window opened once a later start is over, to the first idle moment after its first
// paint: `rounds` times for the time, then once under callgrind for the instructions.
PlanOpenings MeasurePlanOpening(const Launch& launch, const std::filesystem::path& program,
                                int rounds);

struct IdleSamples {
  std::vector<double> NorvaneCpuMs, NorvaneWakeups, BareCpuMs, BareWakeups;
  // From norvane's log: how long it was to wait after Run.
  std::vector<double> WaitingHours;
  // Runs of norvane that left the figures: Run not taken, or an event came due after all.
  int Dropped = 0;
};

// Writes what norvane reads at start into its folder.
using Preparation = std::function<void(const std::filesystem::path& program)>;

// `runs` of each idle build at once: they sleep nearly all the time, so they hardly disturb one
// another, and the figure takes one span instead of many. Each is sampled from `settle` after its
// start for `span`.
IdleSamples MeasureIdle(const Launch& launch, const std::filesystem::path& norvane,
                        const Preparation& prepare, const std::filesystem::path& bare, int runs,
                        std::chrono::milliseconds settle, std::chrono::milliseconds span);

}  // namespace norvane::bench
