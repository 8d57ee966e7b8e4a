#include "IniFile.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <new>
#include <system_error>
#include <vector>

#include "Files.h"
#include "TextEncoding.h"
#include "UserError.h"

namespace norvane {

// The file as lines, edited one line at a time, as the profile API edits it. No INI library does
// both of the API's rules that users' files rely on: the first of two sections of one name is the
// only one read, and everything a user wrote around the keys stays where it was.
struct IniFile::Contents {
  // Each with its own line end, which only the last line may lack.
  std::vector<std::string> lines;
  // The file's first line end, for the lines a save adds.
  std::string lineEnd;
  TextEncoding encoding = TextEncoding::Unmarked;
};

namespace {

// Ctrl-Z, the old end-of-file mark, is blank to the profile API as well.
constexpr std::string_view Blanks = " \t\n\v\f\r\x1A";

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(Blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// Case is ignored in the ASCII letters that section and key names are made of.
bool SameName(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The profile API keeps names and values as strings that end at a NUL, so a NUL cuts a name or a
// value short; one at the start of a line leaves its key no name, and one before a section's "["
// makes the line no section, whose keys then belong to the section before it.
std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

// The name of the section a line opens: from its "[" to its last "]".
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trimmed(line);
  if (!line.starts_with('[')) return std::nullopt;
  const size_t close = line.rfind(']');
  if (close == std::string_view::npos) return std::nullopt;
  return UpToNul(Trimmed(line.substr(1, close - 1)));
}

struct KeyLine {
  std::string_view name;
  // A line without "=" names a key that has no value.
  std::optional<std::string_view> value;
};

KeyLine KeyOf(std::string_view line) {
  line = Trimmed(line);
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return {UpToNul(line), std::nullopt};
  return {UpToNul(Trimmed(line.substr(0, equals))), UpToNul(Trimmed(line.substr(equals + 1)))};
}

bool IsQuoted(std::string_view value) {
  return value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
         value.back() == value.front();
}

// A value as it is written so that it reads back as it is: blanks at its ends, or a pair of quotes
// round it, would be taken off by the read without a pair of quotes of its own.
std::string Protected(std::string_view value) {
  const bool blankEnd = !value.empty() && (Blanks.find(value.front()) != std::string_view::npos ||
                                           Blanks.find(value.back()) != std::string_view::npos);
  if (!blankEnd && !IsQuoted(value)) return std::string(value);
  std::string quoted(1, '"');
  quoted.append(value).push_back('"');
  return quoted;
}

std::string KeyLineText(std::string_view name, std::string_view value) {
  return std::string(name).append("=").append(Protected(value));
}

struct LineSpan {
  size_t first;
  size_t end;
};

// The lines after the header of the first section of that name, up to the next header.
std::optional<LineSpan> SectionLines(const std::vector<std::string>& lines,
                                     std::string_view section) {
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::optional<std::string_view> name = SectionName(lines[i]);
    if (!name || !SameName(*name, section)) continue;
    size_t end = i + 1;
    while (end < lines.size() && !SectionName(lines[end])) ++end;
    return LineSpan{i + 1, end};
  }
  return std::nullopt;
}

std::optional<size_t> KeyLineIndex(const std::vector<std::string>& lines, std::string_view section,
                                   std::string_view key) {
  const std::optional<LineSpan> span = SectionLines(lines, section);
  if (!span) return std::nullopt;
  for (size_t i = span->first; i < span->end; ++i) {
    if (SameName(KeyOf(lines[i]).name, key)) return i;
  }
  return std::nullopt;
}

// The first line end in the text, or the platform's own for a text of one line.
std::string LineEndOf(std::string_view text) {
  const size_t first = text.find_first_of("\r\n");
  if (first == std::string_view::npos) return std::string(NativeLineEnd);
  if (text[first] == '\n') return "\n";
  return text.substr(first, 2) == "\r\n" ? "\r\n" : "\r";
}

// CR LF, LF and a lone CR each end a line, which keeps its end so that a save leaves a file of
// mixed line ends as it was; a NUL ends no line.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos) {
      lines.emplace_back(text);
      break;
    }
    end += text.substr(end, 2) == "\r\n" ? 2 : 1;
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(end);
  }
  return lines;
}

std::string_view EndOf(std::string_view line) {
  const size_t end = line.find_first_of("\r\n");
  return end == std::string_view::npos ? std::string_view() : line.substr(end);
}

}  // namespace

std::optional<int> ParseWholeNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (!text.empty() && (text.front() == '$' || text.front() == 'x' || text.front() == 'X')) {
    base = 16;
    text.remove_prefix(1);
  } else if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }

  // Read unsigned, so that from_chars takes no second sign; digits must run to the end.
  std::uint32_t magnitude = 0;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, magnitude, base);
  if (error != std::errc{} || stop != end) return std::nullopt;
  // Hexadecimal may fill all 32 bits (FFFFFFFF is -1); decimal must fit a signed 32-bit number.
  const std::uint32_t decimalLimit =
      std::uint32_t{std::numeric_limits<std::int32_t>::max()} + (negative ? 1U : 0U);
  if (base == 10 && magnitude > decimalLimit) return std::nullopt;
  return static_cast<std::int32_t>(negative ? 0U - magnitude : magnitude);
}

IniFile::IniFile(std::string path)
    : path_(std::move(path)), contents_(std::make_unique<Contents>()) {
  const DecodedText text = DecodeText(ReadWholeFile(FilePath(path_)).value_or(std::string()));
  contents_->lines = SplitLines(text.Utf8);
  contents_->lineEnd = LineEndOf(text.Utf8);
  contents_->encoding = text.Encoding;
}

IniFile::~IniFile() = default;

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
  const std::vector<std::string>& lines = contents_->lines;
  const std::optional<size_t> index = KeyLineIndex(lines, section, key);
  std::optional<std::string_view> value;
  if (index) value = KeyOf(lines[*index]).value;
  std::string_view text = value.value_or(defaultValue);
  if (value && IsQuoted(text)) text = text.substr(1, text.size() - 2);
  return std::string(text.substr(0, MaxValueLength));
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const {
  return ParseWholeNumber(ReadString(section, key, "")).value_or(defaultValue);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::HasKey(std::string_view section, std::string_view key) const {
  return KeyLineIndex(contents_->lines, section, key).has_value();
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  std::vector<std::string>& lines = contents_->lines;
  const std::string& lineEnd = contents_->lineEnd;
  if (const std::optional<size_t> index = KeyLineIndex(lines, section, key)) {
    // The key keeps the spelling and the line end the file gave it.
    std::string& old = lines[*index];
    old = KeyLineText(KeyOf(old).name, value).append(EndOf(old));
    return;
  }
  // Only the last line may lack an end; a line added after it ends it first.
  const auto endLastLine = [&] {
    if (!lines.empty() && EndOf(lines.back()).empty()) lines.back() += lineEnd;
  };
  std::string line = KeyLineText(key, value) + lineEnd;
  if (const std::optional<LineSpan> span = SectionLines(lines, section)) {
    size_t at = span->end;
    while (at > span->first && Trimmed(lines[at - 1]).empty()) --at;
    if (at == lines.size()) endLastLine();
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    return;
  }
  endLastLine();
  if (!lines.empty() && !Trimmed(lines.back()).empty()) lines.push_back(lineEnd);
  std::string header(1, '[');
  header.append(section).append("]").append(lineEnd);
  lines.push_back(std::move(header));
  lines.push_back(std::move(line));
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void IniFile::UpdateFile() const {
  try {
    std::string text;
    for (const std::string& line : contents_->lines) text += line;
    // The file's own encoding where it holds every value; else the code page, as the profile API
    // writes a new file; else UTF-16 with its mark, as the wide profile API keeps such files.
    for (const TextEncoding encoding :
         {contents_->encoding, TextEncoding::Unmarked, TextEncoding::Utf16LittleEndianWithMark}) {
      if (const std::optional<std::string> bytes = EncodeText(text, encoding)) {
        ReplaceFileAtomically(FilePath(path_), *bytes);
        return;
      }
    }
  } catch (const std::system_error&) {
  } catch (const std::bad_alloc&) {
  }
  throw UserError("Unable to write to " + path_);
}

}  // namespace norvane
