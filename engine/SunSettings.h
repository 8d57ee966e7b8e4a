#pragma once
// SunSettings, whether each range keeps its clock times or moves with the sun, and where the sun
// is reckoned, as the settings file's section after [Days] holds them:
//   [Sun]
//   Latitude=52.5167
//   Longitude=13.3833
//   FirstRange=clock
//   SecondRange=sunset
//   ReferenceDay=2027-01-03
// A file without the section keeps every range on the clock.

#include <array>
#include <optional>
#include <string_view>

#include "DateTime.h"
#include "Settings.h"
#include "SunTimes.h"

namespace norvane {

class IniFile;

inline constexpr std::string_view SunSection = "Sun";

enum class RangeMotion { Clock, Sunset, Sunrise };

// "clock", "sunset", "sunrise", as the file writes them.
std::string_view MotionText(RangeMotion motion);

struct SunSettings {
  // None: the main city of the computer's time zone.
  std::optional<Place> Where;
  // The first range, then the second.
  std::array<RangeMotion, 2> Ranges{RangeMotion::Clock, RangeMotion::Clock};
  // The day a moving range's times, as typed and saved, hold for.
  std::optional<DateTimeValue> ReferenceDay;

  bool operator==(const SunSettings&) const = default;
  bool AnyMoves() const {
    return Ranges[0] != RangeMotion::Clock || Ranges[1] != RangeMotion::Clock;
  }
};

// The section as the file holds it. A value that does not read, a latitude or longitude out of
// range, or one of the two without the other throws UserError naming the key and the value.
SunSettings ReadSunSettings(const IniFile& ini);
// The same, or none where a value does not read.
std::optional<SunSettings> ReadableSunSettings(const IniFile& ini);

// What a Save writes: the reference day becomes `today` when a range's choice differs from the
// file's, or a moving range's times were changed (`changedTimes` against what the file read),
// and is kept otherwise, so that a Save in June of times typed in January does not move them.
SunSettings SunToSave(const SunSettings& sun, const SunSettings& onFile,
                      const SettingsOnFile& changedTimes, const ScheduleSettings& times,
                      DateTimeValue today);

// Writes each key whose value in the file does not already stand for `sun`; a file without the
// section gets one only where `sun` differs from the default.
void WriteSunSettings(IniFile& ini, const SunSettings& sun);

}  // namespace norvane
