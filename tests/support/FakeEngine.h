#pragma once
// The engine and its event cycle on fake ports, the event timer driven by a fake event loop, with
// the default settings: what the cycle's tests, the simulations and the benchmarks start from.

#include "EventCycle.h"
#include "FakeClock.h"
#include "FakeFileOpener.h"
#include "FakeRandom.h"
#include "FakeScheduleView.h"
#include "FakeTimer.h"

namespace norvane::testing {

struct FakeEngine {
  explicit FakeEngine(DateTimeValue now) : clock(now) {
    engine.Settings = DefaultSettings("LogFile.log", "unused");
    eventTimer.SetTickHandler([this] { cycle.EventTimerTick(); });
    countdownTimer.SetTickHandler([this] { cycle.CountdownTick(); });
  }
  FakeEngine(const FakeEngine&) = delete;
  FakeEngine& operator=(const FakeEngine&) = delete;

  FakeClock clock;
  FakeRandom random;
  Engine engine{{clock, random}};
  FakeTimer eventTimer{clock};
  FakeTimer countdownTimer{clock};
  // The countdown is left out of the loop: it ticks every second, and tests fire it by hand.
  FakeEventLoop events{clock, {&eventTimer}};
  FakeFileOpener opener;
  FakeScheduleView view;
  EventCycle cycle{engine, eventTimer, countdownTimer, opener, view};
};

}  // namespace norvane::testing
