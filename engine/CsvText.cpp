#include "CsvText.h"

namespace norvane {

std::string CsvValue(std::string_view value) {
  if (value.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(value);
  std::string quoted = "\"";
  for (const char c : value) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

namespace {

// A quoted value from its opening quote at `at` to the quote that is not doubled: appended to
// `value`, and where the record goes on after it, or nothing when the line ends inside it.
std::optional<size_t> ReadQuoted(std::string_view line, size_t at, std::string& value) {
  for (++at; at < line.size(); ++at) {
    if (line[at] != '"') {
      value += line[at];
    } else if (at + 1 < line.size() && line[at + 1] == '"') {
      value += '"';
      ++at;
    } else {
      return at + 1;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<std::string>> CsvValues(std::string_view line) {
  std::vector<std::string> values(1);
  size_t at = 0;
  while (at < line.size()) {
    std::string& value = values.back();
    if (line[at] == ',') {
      values.emplace_back();
      ++at;
    } else if (line[at] == '"' && value.empty()) {
      const std::optional<size_t> after = ReadQuoted(line, at, value);
      if (!after || (*after < line.size() && line[*after] != ',')) return std::nullopt;
      at = *after;
    } else {
      const size_t end = line.find_first_of(",\"", at);
      const size_t stop = end == std::string_view::npos ? line.size() : end;
      if (stop < line.size() && line[stop] == '"') return std::nullopt;
      value.append(line.substr(at, stop - at));
      at = stop;
    }
  }
  return values;
}

}  // namespace norvane
