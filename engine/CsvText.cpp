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

std::optional<std::vector<std::string>> CsvValues(std::string_view line) {
  std::vector<std::string> values(1);
  size_t at = 0;
  while (at < line.size()) {
    std::string& value = values.back();
    if (line[at] == ',') {
      values.emplace_back();
      ++at;
    } else if (line[at] == '"' && value.empty()) {
      // A quoted value runs to the quote that is not doubled, and the record goes on after it.
      for (++at;; ++at) {
        if (at == line.size()) return std::nullopt;
        if (line[at] != '"') {
          value += line[at];
        } else if (at + 1 < line.size() && line[at + 1] == '"') {
          value += '"';
          ++at;
        } else {
          break;
        }
      }
      ++at;
      if (at < line.size() && line[at] != ',') return std::nullopt;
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
