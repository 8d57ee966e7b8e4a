#pragma once
// The middle of a set of samples and how far they spread: the median and the quartiles.

#include <vector>

namespace norvane::bench {

struct Spread {
  double Median = 0;
  double Low = 0;   // first quartile
  double High = 0;  // third quartile
};

// Not a number for no samples.
Spread SpreadOf(std::vector<double> samples);

// Element by element, a[i] / b[i]: the figures of paired runs.
std::vector<double> Ratios(const std::vector<double>& a, const std::vector<double>& b);

}  // namespace norvane::bench
