#include "SettingsMirror.h"

namespace norvane {

SettingsMirror MirrorOf(const TForm1Design& window) {
  const auto& fields = window.MaskEdits;
  using S = ScheduleSettings;
  return {{{{&S::StartFromDwn, fields[0]},
            {&S::StartFromUp, fields[1]},
            {&S::FinishFromDwn, fields[2]},
            {&S::FinishFromUp, fields[3]},
            {&S::SecondStartFromDwn, fields[4]},
            {&S::SecondStartFromUp, fields[5]},
            {&S::SecondFinishFromDwn, fields[6]},
            {&S::SecondFinishFromUp, fields[7]},
            {&S::NotLess, fields[8]},
            {&S::NotMore, fields[9]}}},
          {{{&S::SecondTime, window.CheckBox2}, {&S::AddRandom, window.CheckBox1}}},
          {{{&S::PathLogFile, window.Edit2},
            {&S::PathStartFile, window.Edit1},
            {&S::PathFinishFile, window.Edit3}}}};
}

}  // namespace norvane
