#pragma once
// The Days window: the weekdays, the first and last day, the dates to skip and the sun's settings
// that the next Save writes, the pause and the skip of the running schedule, and when it runs
// next. One at a time, beside the main window, which it asks and tells through DaysModel.

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "DaysSettings.h"
#include "Ports.h"
#include "SunGroup.h"

namespace norvane {

// The sun's settings wait for the same Save as the days.
class DaysModel : public SunModel {
 public:
  // What the next Save will write.
  virtual DaysSettings ShownDays() const = 0;
  // The user changed a day setting.
  virtual void ChangeDays(const DaysSettings& days) = 0;
  virtual bool SkipsNextRun() const = 0;
  virtual void SkipNextRun(bool skip) = 0;
  virtual std::optional<DateTimeValue> PausedUntil() const = 0;
  virtual void PauseUntil(DateTimeValue until) = 0;
  virtual void GoOnNow() = 0;
  virtual std::string NextRunText() const = 0;
};

class DaysWindow : public QWidget {
  Q_OBJECT

 public:
  // `clock` gives the day the empty date fields start from.
  DaysWindow(DaysModel& model, const Clock& clock, QWidget* parent = nullptr);

  // The pause, the skip or the next run changed elsewhere: the tray, a command line, an event.
  void StateChanged();
  // Puts the focus on the pause's field, as the notification area's "Pause until..." asks.
  void FocusPause();

  // The box of a weekday, Monday first as DaysSettings counts them.
  QCheckBox* Weekday(int mondayFirst) const { return weekdays_.at(mondayFirst); }
  QCheckBox* FromBox() const { return fromBox_; }
  QDateEdit* FirstDayField() const { return firstDay_; }
  QCheckBox* UntilBox() const { return untilBox_; }
  QDateEdit* LastDayField() const { return lastDay_; }
  QListWidget* SkipList() const { return skipList_; }
  QDateEdit* SkipDateField() const { return skipDate_; }
  QPushButton* AddButton() const { return add_; }
  QPushButton* RemoveButton() const { return remove_; }
  QDateTimeEdit* PauseField() const { return pauseField_; }
  QPushButton* PauseButton() const { return pause_; }
  QPushButton* GoOnButton() const { return goOn_; }
  QLabel* PauseState() const { return pauseState_; }
  QCheckBox* SkipBox() const { return skip_; }
  QLabel* NextRun() const { return nextRun_; }
  SunGroup* Sun() const { return sun_; }

 private:
  QWidget* NewWeekdays();
  QWidget* NewLimits();
  QWidget* NewSkipDates();
  QWidget* NewPauseAndSkip();
  void ShowDays();
  // The dates to skip as the model shows them, the one at `selected` (or the last) current.
  void ShowSkipDates(int selected);
  // Applies `change` to the days the model shows and hands them back.
  void ChangeDays(const std::function<void(DaysSettings&)>& change);
  void AddSkipDate();
  void RemoveSkipDates();

  DaysModel& model_;
  const Clock& clock_;
  std::array<QCheckBox*, 7> weekdays_{};
  QCheckBox* fromBox_;
  QDateEdit* firstDay_;
  QCheckBox* untilBox_;
  QDateEdit* lastDay_;
  QListWidget* skipList_;
  QDateEdit* skipDate_;
  QPushButton* add_;
  QPushButton* remove_;
  QDateTimeEdit* pauseField_;
  QPushButton* pause_;
  QPushButton* goOn_;
  QLabel* pauseState_;
  QCheckBox* skip_;
  QLabel* nextRun_;
  SunGroup* sun_;
  // The pause the field last showed: a state told again leaves the user's edit alone.
  std::optional<DateTimeValue> shownPause_;
};

}  // namespace norvane
