#pragma once
// A random source that answers from a script, then from a fixed-seed generator; it records every
// request so tests can check which draws were made.

#include <deque>
#include <random>
#include <vector>

#include "Ports.h"

namespace norvane::testing {

class FakeRandom final : public Random {
 public:
  void Seed(std::uint64_t seed) override { seeds.push_back(seed); }
  std::int64_t RandomBelow(std::int64_t n) override {
    requests.push_back(n);
    if (n <= 0) return 0;
    if (!script.empty()) {
      const std::int64_t value = script.front();
      script.pop_front();
      return value % n;
    }
    return std::uniform_int_distribution<std::int64_t>(0, n - 1)(generator);
  }

  std::deque<std::int64_t> script;
  std::vector<std::int64_t> requests;
  std::vector<std::uint64_t> seeds;
  std::mt19937_64 generator{20261222};
};

}  // namespace norvane::testing
