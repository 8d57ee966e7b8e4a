#pragma once
// How far apart two colours are for the eye: the contrast ratio of their relative luminances, from
// 1 (the same) to 21 (black and white), on which text of normal size needs at least 4.5.

#include <QColor>

namespace norvane {

double ContrastRatio(const QColor& a, const QColor& b);

}  // namespace norvane
