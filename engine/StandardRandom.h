#pragma once
// The Random port on the standard library's 64-bit Mersenne Twister.

#include <random>

#include "Ports.h"

namespace norvane {

class StandardRandom final : public Random {
 public:
  void Seed(std::uint64_t seed) override;
  std::int64_t RandomBelow(std::int64_t n) override;

 private:
  std::mt19937_64 generator_;
};

}  // namespace norvane
