#pragma once
// What a measured program says of itself at its first idle moment, when start-up is over: the
// wall clock, the CPU time of all its threads so far and its peak memory, one line written to the
// file the environment names in NORVANE_BENCH_REPORT. Under callgrind the instruction count also
// stops there, so that neither the idle wait nor the teardown counts.
//
// The line: <steady clock, ns> <CPU time, ns> <peak resident memory, KiB>
//
// A Windows program, run under Wine, leaves the clock and the CPU time at 0 for the bench to take
// from outside, and waits until the bench has taken its report away.

namespace norvane::bench {

void ReportFirstIdle();

}  // namespace norvane::bench
