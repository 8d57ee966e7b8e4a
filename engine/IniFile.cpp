#include "IniFile.h"

// Debian ships the template implementation behind this switch; it is compiled here only.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <system_error>

#include "AtomicFile.h"
#include "UserError.h"

namespace norvane {

struct IniFile::Contents {
  // Keys and sections match without regard to case, one value per key, no multi-line values.
  CSimpleIniA ini{/*isUtf8=*/true, /*multiKey=*/false, /*multiLine=*/false};
};

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const int lower = std::tolower(static_cast<unsigned char>(c));
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return -1;
}

// The file's bytes; an unreadable or missing file gives none. A NUL byte would end the parse and
// drop the rest of the file, so it ends only its own line. Read through C's files: the program has
// no other use for C++ streams, whose set-up at start would cost more than this read.
std::string ReadIniText(const std::string& path) {
  std::string text;
  if (std::FILE* in = std::fopen(path.c_str(), "rb")) {
    char chunk[1 << 16];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, in)) > 0;) text.append(chunk, got);
    std::fclose(in);
  }
  std::replace(text.begin(), text.end(), '\0', '\n');
  return text;
}

}  // namespace

std::optional<int> ParseWholeNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  bool hex = false;
  if (!text.empty() && (text.front() == '$' || text.front() == 'x' || text.front() == 'X')) {
    hex = true;
    text.remove_prefix(1);
  } else if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    hex = true;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;

  // Hexadecimal may fill all 32 bits (FFFFFFFF is -1); decimal must fit a signed 32-bit number.
  const std::int64_t limit =
      hex ? std::numeric_limits<std::uint32_t>::max()
          : std::int64_t{std::numeric_limits<std::int32_t>::max()} + negative;
  std::int64_t value = 0;
  for (const char c : text) {
    const int digit =
        hex ? HexDigit(c) : (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : -1);
    if (digit < 0) return std::nullopt;
    value = value * (hex ? 16 : 10) + digit;
    if (value > limit) return std::nullopt;
  }
  if (negative) value = -value;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

IniFile::IniFile(std::string path)
    : path_(std::move(path)), contents_(std::make_unique<Contents>()) {
  contents_->ini.SetSpaces(false);
  const std::string text = ReadIniText(path_);
  if (contents_->ini.LoadData(text.data(), text.size()) < 0) contents_->ini.Reset();
}

IniFile::~IniFile() = default;

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
  const char* value =
      contents_->ini.GetValue(std::string(section).c_str(), std::string(key).c_str());
  std::string text(value ? std::string_view(value) : defaultValue);
  if (text.size() > MaxValueLength) text.resize(MaxValueLength);
  return text;
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const {
  return ParseWholeNumber(ReadString(section, key, "")).value_or(defaultValue);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  contents_->ini.SetValue(std::string(section).c_str(), std::string(key).c_str(),
                          std::string(value).c_str());
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void IniFile::UpdateFile() const {
  std::string text;
  try {
    if (contents_->ini.Save(text) < 0) throw UserError("Unable to write to " + path_);
    ReplaceFileAtomically(path_, text);
  } catch (const std::system_error&) {
    throw UserError("Unable to write to " + path_);
  } catch (const std::bad_alloc&) {
    throw UserError("Unable to write to " + path_);
  }
}

}  // namespace norvane
