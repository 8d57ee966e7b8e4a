#include "StandardRandom.h"

namespace norvane {

void StandardRandom::Seed(std::uint64_t seed) { generator_.seed(seed); }

std::int64_t StandardRandom::RandomBelow(std::int64_t n) {
  if (n <= 0) return 0;
  // A distribution object is cheap; making one per draw keeps the generator the only state.
  return std::uniform_int_distribution<std::int64_t>(0, n - 1)(generator_);
}

}  // namespace norvane
