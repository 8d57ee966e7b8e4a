#pragma once
// The engine's only contact with the world. The window implements these on Qt; tests and the
// simulation implement them as fakes driven by a clock moved by hand.

#include <cstdint>

#include "DateTime.h"

namespace norvane {

class Clock {
 public:
  virtual ~Clock() = default;
  // Local date and time, with milliseconds.
  virtual DateTimeValue Now() const = 0;
  // A counter that only moves forward, for seeding.
  virtual std::uint64_t Counter() const = 0;
};

class Random {
 public:
  virtual ~Random() = default;
  virtual void Seed(std::uint64_t seed) = 0;
  // A uniformly drawn whole number in [0, n); 0 for n <= 0.
  virtual std::int64_t RandomBelow(std::int64_t n) = 0;
};

}  // namespace norvane
