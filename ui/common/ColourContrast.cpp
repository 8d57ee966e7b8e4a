#include "ColourContrast.h"

#include <algorithm>
#include <cmath>

namespace norvane {
namespace {

// The share of light each sRGB channel gives, weighed as the eye weighs red, green and blue.
double RelativeLuminance(const QColor& colour) {
  const auto linear = [](float channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  const QColor rgb = colour.toRgb();
  return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double first = RelativeLuminance(a);
  const double second = RelativeLuminance(b);
  return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

}  // namespace norvane
