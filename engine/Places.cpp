/*
 * Turns the built-in zone table into a list of cities with their coordinates. ReadTable walks the
 * text line by line, splits each at its tabs, and takes the coordinates from the second column and
 * the zone name from the third. A line that does not give both is passed over without a word, so
 * one bad line costs only its own city. ZoneCities holds the one parsed list, and CityOfZone
 * searches it.
 */
#include "Places.h"

#include <algorithm>
#include <cstdlib>

namespace norvane {
namespace {

// "+4230" or "+423012" for degrees and minutes (and seconds) of latitude, three digits of degrees
// for longitude; none where the text is not of that form.
std::optional<double> Degrees(std::string_view text, size_t degreeDigits) {
  if (text.size() != degreeDigits + 3 && text.size() != degreeDigits + 5) return std::nullopt;
  if (text[0] != '+' && text[0] != '-') return std::nullopt;
  if (!std::all_of(text.begin() + 1, text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  const auto number = [&](size_t from, size_t length) {
    return std::atoi(std::string(text.substr(from, length)).c_str());
  };
  // The sign is applied last, to the whole sum: "-0030" has zero degrees, yet must give -0.5.
  double degrees = number(1, degreeDigits) + number(1 + degreeDigits, 2) / 60.0;
  if (text.size() == degreeDigits + 5) degrees += number(3 + degreeDigits, 2) / 3600.0;
  return text[0] == '-' ? -degrees : degrees;
}

std::optional<Place> PlaceOfCoordinates(std::string_view text) {
  // The search starts at 1 to step over the latitude's own sign: "+4230+00131" splits at 5 into
  // "+4230" and "+00131".
  const size_t split = text.find_first_of("+-", 1);
  if (split == std::string_view::npos) return std::nullopt;
  const std::optional<double> latitude = Degrees(text.substr(0, split), 2);
  const std::optional<double> longitude = Degrees(text.substr(split), 3);
  if (!latitude || !longitude) return std::nullopt;
  return Place{*latitude, *longitude};
}

std::string CityName(std::string_view zone) {
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept.
  std::string city(zone.substr(zone.rfind('/') + 1));
  std::ranges::replace(city, '_', ' ');
  return city;
}

std::vector<std::string_view> Columns(std::string_view line) {
  std::vector<std::string_view> columns;
  for (size_t tab = 0; tab != std::string_view::npos;) {
    tab = line.find('\t');
    columns.push_back(line.substr(0, tab));
    if (tab != std::string_view::npos) line.remove_prefix(tab + 1);
  }
  return columns;
}

std::vector<ZoneCity> ReadTable(std::string_view text) {
  std::vector<ZoneCity> cities;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    const std::vector<std::string_view> columns = Columns(line);
    if (columns.size() < 3) continue;
    if (const std::optional<Place> where = PlaceOfCoordinates(columns[1])) {
      cities.push_back({std::string(columns[2]), CityName(columns[2]), *where});
    }
  }
  return cities;
}

}  // namespace

const std::vector<ZoneCity>& ZoneCities() {
  // Parsed at the first call and kept until the program ends, so the reference stays good for
  // callers.
  static const std::vector<ZoneCity> cities = ReadTable(ZoneTableText());
  return cities;
}

std::optional<ZoneCity> CityOfZone(std::string_view zone) {
  const std::vector<ZoneCity>& cities = ZoneCities();
  const auto found = std::ranges::find(cities, zone, &ZoneCity::Zone);
  if (found == cities.end()) return std::nullopt;
  return *found;
}

}  // namespace norvane
