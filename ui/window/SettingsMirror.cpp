/*
 * Moves values between ScheduleSettings and the controls, using rows that pair a pointer to a
 * settings member with a control. Overloads of ShowIn, ValueOf and UserChange, chosen by the
 * control's type, do the converting, so the row templates serve each kind alike. MirrorOf builds
 * the table; Show, Shown and the Take methods walk it. Rows hold plain pointers, so the controls
 * must outlive any use of the mirror.
 */
#include "SettingsMirror.h"

#include <algorithm>
#include <stdexcept>

#include "TimeText.h"

namespace norvane {
namespace {

// Every kind of control is shown and read with the user's formats, which only a time needs.
void ShowIn(TimeField& field, DateTimeValue time, const FormatSettings& formats) {
  field.SetText(QString::fromStdString(FormatDateTime(PatternHourMinute, time, formats)));
}
// A path shows from its start, as a single-line edit shows a text it was given; Qt's edit would
// put the cursor after the text and show its end.
void ShowIn(QLineEdit& edit, const std::string& path, const FormatSettings& /*formats*/) {
  edit.setText(QString::fromStdString(path));
  edit.setCursorPosition(0);
}
void ShowIn(QCheckBox& box, bool flag, const FormatSettings& /*formats*/) { box.setChecked(flag); }
void ShowIn(QComboBox& list, int level, const FormatSettings& /*formats*/) {
  // In a list of four items, levels 0 to 3 select one; 4 or -2 becomes -1, which clears the
  // choice, and ValueOf then reads back -1, not the level that was shown.
  list.setCurrentIndex(level >= 0 && level < list.count() ? level : -1);
}

DateTimeValue ValueOf(const TimeField& field, const FormatSettings& formats) {
  return ParseTime(field.Text().toStdString(), formats);
}
std::string ValueOf(const QLineEdit& edit, const FormatSettings& /*formats*/) {
  return edit.text().toStdString();
}
bool ValueOf(const QCheckBox& box, const FormatSettings& /*formats*/) { return box.isChecked(); }
int ValueOf(const QComboBox& list, const FormatSettings& /*formats*/) {
  return list.currentIndex();
}

// The signal of a change by the user's own hand; a value shown by the window raises none.
auto UserChange(const QLineEdit* /*edit*/) { return &QLineEdit::textEdited; }
// setChecked raises toggled but not clicked, and setCurrentIndex does not raise activated.
auto UserChange(const QCheckBox* /*box*/) { return &QCheckBox::clicked; }
auto UserChange(const QComboBox* /*list*/) { return &QComboBox::activated; }

template <class Each>
void ForEachRow(const SettingsMirror& mirror, Each&& each) {
  for (const auto& row : mirror.Times) each(row);
  for (const auto& row : mirror.Paths) each(row);
  for (const auto& row : mirror.Flags) each(row);
  for (const auto& row : mirror.Levels) each(row);
}

template <class Row>
void TakeEachAtSave(std::span<const Row> rows, ScheduleSettings& settings,
                    const FormatSettings& formats) {
  for (const Row& row : rows) {
    // ValueOf runs before the assignment, so a field whose text is refused leaves its setting as
    // it was.
    if (row.Effect == Takes::AtSave) settings.*row.Field = ValueOf(*row.Shown, formats);
  }
}

template <class Row>
void TakeEachAtOnce(const std::vector<Row>& rows, ScheduleSettings& settings, QObject& context) {
  for (const Row& row : rows) {
    if (row.Effect != Takes::AtOnce) continue;
    // The row is copied into the handler, so the connection does not depend on the vector;
    // `settings` is held by reference and must live as long as the connection, which ends with
    // `context` or the control.
    QObject::connect(row.Shown, UserChange(row.Shown), &context,
                     [row, &settings] { settings.*row.Field = ValueOf(*row.Shown, {}); });
  }
}

}  // namespace

void SettingsMirror::Show(const ScheduleSettings& settings, const FormatSettings& formats) const {
  ForEachRow(*this, [&](const auto& row) { ShowIn(*row.Shown, settings.*row.Field, formats); });
}

ScheduleSettings SettingsMirror::Shown(const FormatSettings& formats) const {
  // A setting without a row keeps the value a default ScheduleSettings gives it.
  ScheduleSettings shown;
  ForEachRow(*this, [&](const auto& row) { shown.*row.Field = ValueOf(*row.Shown, formats); });
  return shown;
}

void SettingsMirror::TakeAtOnce(ScheduleSettings& settings, QObject& context) const {
  // Times are left out, since the handlers read with empty formats: a time row marked AtOnce would
  // get no connection here.
  TakeEachAtOnce(Paths, settings, context);
  TakeEachAtOnce(Flags, settings, context);
  TakeEachAtOnce(Levels, settings, context);
}

void SettingsMirror::TakeAtSave(std::span<const TimeBinding> times, ScheduleSettings& settings,
                                const FormatSettings& formats) {
  TakeEachAtSave(times, settings, formats);
}

void SettingsMirror::TakeAtSave(ScheduleSettings& settings) const {
  // The spans are spelled out because template deduction does not turn a vector into one.
  TakeEachAtSave(std::span(Paths), settings, {});
  TakeEachAtSave(std::span(Flags), settings, {});
  TakeEachAtSave(std::span(Levels), settings, {});
}

void SettingsMirror::TakePicked(const QLineEdit* field, const QString& file,
                                ScheduleSettings& settings) const {
  const auto row = std::find_if(Paths.begin(), Paths.end(),
                                [&](const PathBinding& path) { return path.Shown == field; });
  // Rows are matched by the control's address, so a field from outside the table is a programming
  // error, not a UserError.
  if (row == Paths.end()) throw std::logic_error("no setting is shown in that field");
  ShowIn(*row->Shown, file.toStdString(), {});
  // Setting the text in code raises no textEdited, so the handlers from TakeAtOnce stay silent and
  // the setting is written here, whatever the row's Effect.
  settings.*row->Field = file.toStdString();
}

SettingsMirror MirrorOf(const TForm1Design& window) {
  // The order of the time rows matters: the ranges are cut at indexes 0, 4 and 8, so a row
  // inserted at index 2 would push FinishFromUp into the second range.
  const auto& fields = window.MaskEdits;
  using S = ScheduleSettings;
  constexpr Takes AtSave = Takes::AtSave;
  // With these rows TakeAtSave without times takes just the two flags, and the log path changes
  // only through TakePicked.
  return {
      .Times = {{&S::StartFromDwn, fields[0], AtSave},
                {&S::StartFromUp, fields[1], AtSave},
                {&S::FinishFromDwn, fields[2], AtSave},
                {&S::FinishFromUp, fields[3], AtSave},
                {&S::SecondStartFromDwn, fields[4], AtSave},
                {&S::SecondStartFromUp, fields[5], AtSave},
                {&S::SecondFinishFromDwn, fields[6], AtSave},
                {&S::SecondFinishFromUp, fields[7], AtSave},
                {&S::NotLess, fields[8], AtSave},
                {&S::NotMore, fields[9], AtSave}},
      .Paths = {{&S::PathLogFile, window.Edit2, Takes::WhenPicked},
                {&S::PathStartFile, window.Edit1, Takes::AtOnce},
                {&S::PathFinishFile, window.Edit3, Takes::AtOnce}},
      .Flags = {{&S::SecondTime, window.CheckBox2, AtSave},
                {&S::AddRandom, window.CheckBox1, AtSave}},
      .Levels = {{&S::DebugLevel, window.ComboBox1, Takes::AtOnce}},
  };
}

}  // namespace norvane
