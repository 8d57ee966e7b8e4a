#pragma once
// Which setting each control shows, and when what the user does to it takes effect: the one table
// that showing the settings, reading them back from the controls, Save and the edits that take
// effect at once all work from. It takes any number of each kind of control, of any window.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <QString>
#include <span>
#include <string>
#include <vector>

#include "FormatSettings.h"
#include "Settings.h"
#include "TForm1Design.h"
#include "TimeField.h"

namespace norvane {

// When a change the user makes to a control reaches the settings.
enum class Takes {
  // Save takes what the control shows. Times are taken so: a time field's text is no time until
  // the field is left whole.
  AtSave,
  // Each change the user types or chooses takes effect as it is made, and so does a picked file.
  AtOnce,
  // Only a file picked with the field's button takes effect, at once; typing changes nothing.
  WhenPicked,
};

template <class Value, class Control>
struct Binding {
  Value ScheduleSettings::*Field;
  Control* Shown;
  Takes Effect;
};
using TimeBinding = Binding<DateTimeValue, TimeField>;
using PathBinding = Binding<std::string, QLineEdit>;
using FlagBinding = Binding<bool, QCheckBox>;
using LevelBinding = Binding<int, QComboBox>;

struct SettingsMirror {
  // Shown in this order, kind by kind.
  std::vector<TimeBinding> Times;
  std::vector<PathBinding> Paths;
  std::vector<FlagBinding> Flags;
  std::vector<LevelBinding> Levels;

  // Each control shows its setting: a time as "hh:nn", a path from its start, a level beyond the
  // list as no item. A control whose shown value changes raises its change event, as the user's
  // change would, but nothing is taken back into the settings.
  void Show(const ScheduleSettings& settings, const FormatSettings& formats) const;
  // What the controls show, as settings; throws UserError for a time field that holds no time.
  ScheduleSettings Shown(const FormatSettings& formats) const;
  // From now on each change the user makes to a control taken at once goes into `settings`.
  void TakeAtOnce(ScheduleSettings& settings, QObject& context) const;
  // What the rows taken at Save show goes into `settings`; throws UserError at the first time
  // field that holds no time, those before it taken.
  static void TakeAtSave(std::span<const TimeBinding> times, ScheduleSettings& settings,
                         const FormatSettings& formats);
  // The same for every row but the times, which Save takes range by range.
  void TakeAtSave(ScheduleSettings& settings) const;
  // A file picked for a path field: the field shows it and the setting takes it.
  void TakePicked(const QLineEdit* field, const QString& file, ScheduleSettings& settings) const;

  // The main window's ranges, MaskEdit1 to MaskEdit10 in this order.
  std::span<const TimeBinding> FirstRange() const { return std::span(Times).subspan(0, 4); }
  std::span<const TimeBinding> SecondRange() const { return std::span(Times).subspan(4, 4); }
  std::span<const TimeBinding> Total() const { return std::span(Times).subspan(8, 2); }
};

// The main window's table.
SettingsMirror MirrorOf(const TForm1Design& window);

}  // namespace norvane
