#pragma once
// How readable a text is as the window drew it: the best contrast any colour in the text's area
// has against the colour most of that area is, the text's background.

#include <QGroupBox>
#include <QImage>
#include <QRect>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <algorithm>
#include <map>

#include "ColourContrast.h"

namespace norvane::testing {

inline double DrawnContrast(const QImage& window, const QRect& area) {
  std::map<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) ++counts[window.pixel(x, y)];
  }
  const auto background =
      std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
      })->first;
  double best = 1.0;
  for (const auto& [colour, count] : counts) {
    best = std::max(best, ContrastRatio(QColor::fromRgb(colour), QColor::fromRgb(background)));
  }
  return best;
}

// Where a group's caption is drawn, in the group's coordinates.
inline QRect GroupCaptionArea(const QGroupBox* group) {
  QStyleOptionGroupBox option;
  option.initFrom(group);
  option.text = group->title();
  option.textAlignment = group->alignment();
  option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
  return group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel,
                                        group);
}

}  // namespace norvane::testing
