#pragma once
// The Days window's "Sun" group: where the sun is reckoned, whether each range keeps its clock
// times or moves with the sunset or sunrise, and what that gives today and in three and six
// months. Its changes wait for the main window's Save, as the days' do.

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <array>
#include <string>

#include "Ports.h"
#include "SunRanges.h"
#include "SunSettings.h"

namespace norvane {

// The group's fields as the user left them: the coordinates as typed, so that one that does not
// read is refused at Save with its own text.
struct SunFields {
  // Both empty: the main city of the computer's zone.
  std::string Latitude;
  std::string Longitude;
  std::array<RangeMotion, 2> Ranges{RangeMotion::Clock, RangeMotion::Clock};

  bool operator==(const SunFields&) const = default;
};

SunFields FieldsOf(const SunSettings& sun);
// The settings the fields stand for, with the reference day kept; a coordinate that does not read
// throws UserError naming its key and its text.
SunSettings SunOfFields(const SunFields& fields, std::optional<DateTimeValue> referenceDay);

class SunModel {
 public:
  virtual ~SunModel() = default;
  // What the next Save will write.
  virtual SunFields ShownSun() const = 0;
  virtual void ChangeSun(const SunFields& sun) = 0;
  // The day as a Save of the shown settings and times would move it; throws UserError where they
  // do not read.
  virtual SunWindows ShownSunWindows(DateTimeValue day) const = 0;
};

class SunGroup : public QGroupBox {
  Q_OBJECT

 public:
  // How many months ahead each line of the moved windows stands: today, then two more.
  static constexpr std::array<int, 3> MonthsAhead{0, 3, 6};

  SunGroup(SunModel& model, const Clock& clock, QWidget* parent = nullptr);

  // The days shown follow the main window's fields.
  void ShowDays();

  QComboBox* PlaceList() const { return places_; }
  QLineEdit* LatitudeField() const { return latitude_; }
  QLineEdit* LongitudeField() const { return longitude_; }
  // Which place the sun is reckoned at, and whether it is the computer's zone's.
  QLabel* PlaceText() const { return placeText_; }
  QComboBox* RangeChoice(size_t range) const { return ranges_.at(range); }
  // Today's sunrise and sunset.
  QLabel* SunText() const { return sunText_; }
  // The moved windows of the day MonthsAhead[line] months from today.
  QLabel* WindowsText(size_t line) const { return windows_.at(line); }

 private:
  void ShowFields();
  // The city list's entry for coordinates as typed: the computer's zone for none, -1 for a place
  // that is no city's.
  int CityIndex(const SunFields& fields) const;
  void ChooseCity(int index);
  void TakeFields();
  QString DayLine(DateTimeValue day, const SunWindows& windows) const;

  SunModel& model_;
  const Clock& clock_;
  QComboBox* places_;
  QLineEdit* latitude_;
  QLineEdit* longitude_;
  QLabel* placeText_;
  std::array<QComboBox*, 2> ranges_{};
  QLabel* sunText_;
  std::array<QLabel*, MonthsAhead.size()> windows_{};
};

}  // namespace norvane
