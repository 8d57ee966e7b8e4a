#pragma once
// Whole-process figures, taken from outside the measured programs: the start-up runs of norvane
// and of the bare window, alternated, and what each costs while it waits.

#include <chrono>
#include <filesystem>
#include <vector>

namespace norvane::bench {

// One sample per run, in milliseconds and MiB.
struct StartupSamples {
  std::vector<double> FirstMs, LaterMs, BareMs, TextMs;
  std::vector<double> FirstMiB, LaterMiB, BareMiB, TextMiB;
};

// `rounds` times: norvane in an empty folder, the bare window, norvane where its settings already
// are, the bare window again, the text reference. Each program runs to its exit from a copy beside
// its files.
StartupSamples MeasureStartups(const std::filesystem::path& norvane,
                               const std::filesystem::path& bare, const std::filesystem::path& text,
                               int rounds);

// Per run: CPU milliseconds and wake-ups per second over the span.
struct IdleSamples {
  std::vector<double> NorvaneCpuMs, NorvaneWakeups, BareCpuMs, BareWakeups;
};

// `runs` of each idle build at once: they sleep nearly all the time, so they hardly disturb one
// another, and the figure takes one span instead of many. Each is sampled from `settle` after its
// start for `span`; norvane must have pressed Run and have had nothing due meanwhile.
IdleSamples MeasureIdle(const std::filesystem::path& norvane, const std::filesystem::path& bare,
                        int runs, std::chrono::milliseconds settle, std::chrono::milliseconds span);

}  // namespace norvane::bench
