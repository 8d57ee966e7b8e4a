/*
 * Turns the settings file's sun section into a SunSettings value and back. Reading is strict: the
 * first value that does not parse ends it with a UserError raised in Refuse. Writing reads the
 * section again through ReadableSunSettings, so that keys already standing for the same value keep
 * the text the user gave them. SunToSave touches no file; it only settles which reference day the
 * value to be written carries.
 */
#include "SunSettings.h"

#include <charconv>
#include <cmath>
#include <string>

#include "DaysSettings.h"
#include "EventKind.h"
#include "IniFile.h"
#include "UserError.h"

namespace norvane {
namespace {

constexpr std::string_view LatitudeKey = "Latitude";
constexpr std::string_view LongitudeKey = "Longitude";
constexpr std::array<std::string_view, 2> RangeKeys = {"FirstRange", "SecondRange"};
constexpr std::string_view ReferenceDayKey = "ReferenceDay";
constexpr std::array<RangeMotion, 3> Motions = {RangeMotion::Clock, RangeMotion::Sunset,
                                                RangeMotion::Sunrise};

std::string_view Blankless(std::string_view text) {
  // The result is a view into the caller's text, which must outlive it. Text of blanks alone gives
  // an empty view.
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

[[noreturn]] void Refuse(std::string_view key, std::string_view value, std::string_view why) {
  throw UserError("The value \"" + std::string(value) + "\" of " + std::string(key) + " in [" +
                  std::string(SunSection) + "] cannot be read: " + std::string(why));
}

double ReadDegrees(const IniFile& ini, std::string_view key, double limit) {
  const std::string value = ini.ReadString(SunSection, key, "");
  const std::string_view text = Blankless(value);
  double degrees = 0;
  // from_chars ignores the locale and stops at the first character that does not fit, so the end
  // is compared too: "52,5" stops at the comma and is refused instead of read as 52.
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), degrees);
  if (text.empty() || failure != std::errc() || end != text.data() + text.size()) {
    Refuse(key, value, "it is no number of degrees such as 52.5167");
  }
  // Negated so that "nan", which from_chars accepts, is refused as well: each comparison with it
  // is false.
  if (!(std::fabs(degrees) <= limit)) {
    Refuse(key, value, "it lies beyond " + std::to_string(static_cast<int>(limit)) + " degrees");
  }
  return degrees;
}

RangeMotion ReadMotion(const IniFile& ini, std::string_view key) {
  const std::string value = ini.ReadString(SunSection, key, "clock");
  // Matched against the words MotionText writes, case included: "Sunset" is refused. A missing key
  // counts as clock.
  for (const RangeMotion motion : Motions) {
    if (Blankless(value) == MotionText(motion)) return motion;
  }
  Refuse(key, value, "it is none of clock, sunset and sunrise");
}

std::string DegreesText(double degrees) {
  char text[32];
  // The shortest digits that read back as the same double, so a saved place compares equal when
  // read again. No terminator is written; the end comes from the returned pointer.
  const auto written = std::to_chars(std::begin(text), std::end(text), degrees);
  return {std::begin(text), written.ptr};
}

// The range's four times differ from both what the file read and what the window showed then.
bool TimesChanged(size_t range, const SettingsOnFile& file, const ScheduleSettings& times) {
  const EventKind kinds[2][2] = {{EventKind::FirstStart, EventKind::FirstFinish},
                                 {EventKind::SecondStart, EventKind::SecondFinish}};
  for (const EventKind kind : kinds[range]) {
    const EventKindFacts& facts = FactsOf(kind);
    for (const auto bound : {facts.Dwn, facts.Up}) {
      // Matching either one counts as unchanged: with 20:00 read and 20:07 shown, both of these
      // pass and 20:15 is a change.
      if (times.*bound != file.Read.*bound && times.*bound != file.Shown.*bound) return true;
    }
  }
  return false;
}

}  // namespace

std::string_view MotionText(RangeMotion motion) {
  switch (motion) {
    case RangeMotion::Sunset:
      return "sunset";
    case RangeMotion::Sunrise:
      return "sunrise";
    case RangeMotion::Clock:
      break;
  }
  return "clock";
}

SunSettings ReadSunSettings(const IniFile& ini) {
  SunSettings sun;
  // Empty or missing, both: the computer's zone decides.
  const auto given = [&](std::string_view key) {
    return !Blankless(ini.ReadString(SunSection, key, "")).empty();
  };
  const bool latitude = given(LatitudeKey);
  const bool longitude = given(LongitudeKey);
  if (latitude != longitude) {
    // Names the coordinate that was given, as the other has no value to quote.
    const std::string_view key = latitude ? LatitudeKey : LongitudeKey;
    Refuse(key, ini.ReadString(SunSection, key, ""), "a place needs both Latitude and Longitude");
  }
  if (latitude) {
    sun.Where = Place{ReadDegrees(ini, LatitudeKey, 90), ReadDegrees(ini, LongitudeKey, 180)};
  }
  for (size_t range = 0; range < RangeKeys.size(); ++range) {
    sun.Ranges[range] = ReadMotion(ini, RangeKeys[range]);
  }
  const std::string day = ini.ReadString(SunSection, ReferenceDayKey, "");
  if (!Blankless(day).empty()) {
    sun.ReferenceDay = ParseDay(Blankless(day));
    if (!sun.ReferenceDay) Refuse(ReferenceDayKey, day, "it is no date of the form yyyy-mm-dd");
  }
  return sun;
}

SunSettings SunToSave(const SunSettings& sun, const SunSettings& onFile,
                      const SettingsOnFile& changedTimes, const ScheduleSettings& times,
                      DateTimeValue today) {
  SunSettings saved = sun;
  bool renewed = false;
  for (size_t range = 0; range < sun.Ranges.size(); ++range) {
    // A clock range's times do not depend on the reference day, so changing them alone leaves it
    // as it is.
    renewed = renewed || sun.Ranges[range] != onFile.Ranges[range] ||
              (sun.Ranges[range] != RangeMotion::Clock && TimesChanged(range, changedTimes, times));
  }
  // When the last moving range goes back to the clock, the old day stays.
  if (renewed && sun.AnyMoves()) saved.ReferenceDay = DatePart(today);
  return saved;
}

std::optional<SunSettings> ReadableSunSettings(const IniFile& ini) {
  try {
    return ReadSunSettings(ini);
  } catch (const UserError&) {
    return std::nullopt;
  }
}

void WriteSunSettings(IniFile& ini, const SunSettings& sun) {
  // Must be read before the first write below, since each key is compared with what the file held.
  const std::optional<SunSettings> onFile = ReadableSunSettings(ini);
  const bool sectionThere =
      ini.HasKey(SunSection, LatitudeKey) || ini.HasKey(SunSection, LongitudeKey) ||
      ini.HasKey(SunSection, RangeKeys[0]) || ini.HasKey(SunSection, RangeKeys[1]) ||
      ini.HasKey(SunSection, ReferenceDayKey);
  if (!sectionThere && sun == SunSettings{}) return;
  const auto write = [&](std::string_view key, bool same, const std::string& text) {
    // A new section, or one with any unreadable value, gets all five keys written, so no bad value
    // survives beside good ones.
    if (sectionThere && onFile && same) return;
    ini.WriteString(SunSection, key, text);
  };
  // Latitude and longitude count as one value: a change in either writes both.
  const bool samePlace = onFile && onFile->Where == sun.Where;
  // Without a place both keys become empty, which ReadSunSettings takes as not given.
  write(LatitudeKey, samePlace, sun.Where ? DegreesText(sun.Where->Latitude) : "");
  write(LongitudeKey, samePlace, sun.Where ? DegreesText(sun.Where->Longitude) : "");
  for (size_t range = 0; range < RangeKeys.size(); ++range) {
    write(RangeKeys[range], onFile && onFile->Ranges[range] == sun.Ranges[range],
          std::string(MotionText(sun.Ranges[range])));
  }
  write(ReferenceDayKey, onFile && onFile->ReferenceDay == sun.ReferenceDay,
        sun.ReferenceDay ? DayText(*sun.ReferenceDay) : "");
}

}  // namespace norvane
