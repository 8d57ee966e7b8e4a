#pragma once
// Which setting each control of the window shows: the one table that ShowSettings, the settings
// read back from the window and Save all work from.

#include <array>
#include <span>
#include <string>

#include "Settings.h"
#include "TForm1Design.h"

namespace norvane {

template <class Value, class Control>
struct Binding {
  Value ScheduleSettings::*Field;
  Control* Shown;
};
using TimeBinding = Binding<DateTimeValue, TimeField>;
using FlagBinding = Binding<bool, QCheckBox>;
using PathBinding = Binding<std::string, QLineEdit>;

struct SettingsMirror {
  // MaskEdit1 to MaskEdit10, so that each group's fields are a range of the table.
  std::array<TimeBinding, 10> Times;
  std::array<FlagBinding, 2> Flags;
  std::array<PathBinding, 3> Paths;

  std::span<const TimeBinding, 4> FirstRange() const { return std::span(Times).first<4>(); }
  std::span<const TimeBinding, 4> SecondRange() const { return std::span(Times).subspan<4, 4>(); }
  std::span<const TimeBinding, 2> Total() const { return std::span(Times).last<2>(); }
};

SettingsMirror MirrorOf(const TForm1Design& window);

}  // namespace norvane
