#include "IniFile.h"

// Debian ships the template implementation behind this switch; it is compiled here only.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

#include "Files.h"
#include "UserError.h"

namespace norvane {

struct IniFile::Contents {
  // Keys and sections match without regard to case, one value per key, no multi-line values.
  CSimpleIniA ini{/*isUtf8=*/true, /*multiKey=*/false, /*multiLine=*/false};
};

namespace {

// Whether the bytes are well-formed UTF-8: no stray continuation byte, no overlong form, no
// surrogate and nothing beyond U+10FFFF.
bool IsUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    size_t length = 0;
    std::uint32_t least = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    if ((lead & 0xE0) == 0xC0) {
      length = 2, least = 0x80, code = lead & 0x1FU;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, least = 0x800, code = lead & 0x0FU;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, least = 0x10000, code = lead & 0x07U;
    } else {
      return false;
    }
    if (i + length > bytes.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3FU);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

// The file's text; an unreadable or missing file gives none. A file that is no UTF-8 was written
// in the system's code page, as the Windows profile API writes. A NUL byte would end the parse and
// drop the rest of the file, so it ends only its own line.
std::string ReadIniText(const std::string& path) {
  std::string text = ReadWholeFile(FilePath(path)).value_or(std::string());
  if (!IsUtf8(text)) text = SystemCodePageToUtf8(text);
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
    ReplaceFileAtomically(FilePath(path_), text);
  } catch (const std::system_error&) {
    throw UserError("Unable to write to " + path_);
  } catch (const std::bad_alloc&) {
    throw UserError("Unable to write to " + path_);
  }
}

}  // namespace norvane
