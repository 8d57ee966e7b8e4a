#pragma once
// Comma-separated values as RFC 4180 writes them, one record to a line.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norvane {

// The value as written in a record: in quotes, with its quotes doubled, when it holds a comma, a
// quote or a line break; as it is otherwise.
std::string CsvValue(std::string_view value);

// The values of a record written on one line, without its line end; nothing when the line is no
// such record: a quote left open, or text after a closing quote.
std::optional<std::vector<std::string>> CsvValues(std::string_view line);

}  // namespace norvane
