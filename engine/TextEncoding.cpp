/*
 * Turns the bytes of a settings file into UTF-8 and back, with the byte-order mark deciding the
 * form. DecodeText looks for a mark, strips it and converts what follows; without one it tests for
 * well-formed UTF-8 before falling back to the system code page. EncodeText runs the other way,
 * then decodes its own result and gives nothing unless the same text and encoding come back.
 * NextUtf8 serves both directions, as the test for unmarked bytes and as the reader for UTF-16
 * output.
 */
#include "TextEncoding.h"

#include <cstdint>

#include "Files.h"

namespace norvane {
namespace {

// Hand-written: the standard library's only UTF-16 conversion, std::codecvt_utf8_utf16, is
// deprecated.

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view Utf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view Utf16BigEndianMark = "\xFE\xFF";
constexpr char32_t Replacement = 0xFFFD;

// The lead byte tells the length and each later byte carries six bits: U+20AC becomes E2 82 AC.
// Surrogates are not filtered here, so the caller replaces them first.
void AppendUtf8(std::string& out, char32_t code) {
  const auto byte = [&out](std::uint32_t value) { out.push_back(static_cast<char>(value)); };
  if (code < 0x80) {
    byte(code);
  } else if (code < 0x800) {
    byte(0xC0 | (code >> 6));
    byte(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    byte(0xE0 | (code >> 12));
    byte(0x80 | ((code >> 6) & 0x3F));
    byte(0x80 | (code & 0x3F));
  } else {
    byte(0xF0 | (code >> 18));
    byte(0x80 | ((code >> 12) & 0x3F));
    byte(0x80 | ((code >> 6) & 0x3F));
    byte(0x80 | (code & 0x3F));
  }
}

// The next character of well-formed UTF-8 at `i`, moving past it; nothing for a stray
// continuation byte, an overlong form, a surrogate or a code beyond U+10FFFF.
std::optional<char32_t> NextUtf8(std::string_view bytes, size_t& i) {
  // `i` must be inside `bytes`. It moves only on success, so a failed call leaves it at the
  // offending lead byte.
  const auto lead = static_cast<unsigned char>(bytes[i]);
  size_t length = 1;
  char32_t least = 0;
  char32_t code = lead;
  if (lead >= 0x80) {
    if ((lead & 0xE0) == 0xC0) {
      length = 2, least = 0x80, code = lead & 0x1FU;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, least = 0x800, code = lead & 0x0FU;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, least = 0x10000, code = lead & 0x07U;
    } else {
      return std::nullopt;
    }
  }
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (i + length > bytes.size()) return std::nullopt;
  for (size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(bytes[i + k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (next & 0x3FU);
  }
  // `least` catches overlong forms: C0 80 decodes to 0, below the 0x80 that a two-byte form must
  // reach.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
  i += length;
  return code;
}

bool IsUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    if (!NextUtf8(bytes, i)) return false;
  }
  return true;
}

// UTF-16 as Windows keeps it: a lone surrogate reads as U+FFFD, an odd last byte is dropped.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  const auto unit = [&](size_t i) -> char16_t {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
  };
  std::string out;
  out.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char16_t high = unit(i);
    char32_t code = high;
    // The low half takes bytes i + 2 and i + 3, so both must exist before it is read.
    if (high >= 0xD800 && high <= 0xDBFF && i + 3 < bytes.size()) {
      const char16_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // Each half holds ten bits of the code less 0x10000: D83D DE00 gives 0x3D and 0x200, hence
        // 0x10000 + 0xF400 + 0x200 = U+1F600.
        code = 0x10000 + ((char32_t{high} - 0xD800) << 10) + (char32_t{low} - 0xDC00);
        i += 2;
      }
    }
    // A joined pair is at least 0x10000 and passes. After an unpaired high half `i` has not
    // skipped ahead, so the following unit is still read on its own.
    if (code >= 0xD800 && code <= 0xDFFF) code = Replacement;
    AppendUtf8(out, code);
  }
  return out;
}

// The mark comes first, so empty text still yields two bytes. Malformed UTF-8 gives nothing rather
// than a partial result.
std::optional<std::string> Utf8ToUtf16(std::string_view utf8, bool bigEndian) {
  std::string out(bigEndian ? Utf16BigEndianMark : Utf16LittleEndianMark);
  const auto unit = [&](char32_t value) {
    const auto high = static_cast<char>(value >> 8);
    const auto low = static_cast<char>(value & 0xFF);
    out.push_back(bigEndian ? high : low);
    out.push_back(bigEndian ? low : high);
  };
  for (size_t i = 0; i < utf8.size();) {
    const std::optional<char32_t> code = NextUtf8(utf8, i);
    if (!code) return std::nullopt;
    if (*code >= 0x10000) {
      unit(0xD800 + ((*code - 0x10000) >> 10));
      unit(0xDC00 + ((*code - 0x10000) & 0x3FF));
    } else {
      unit(*code);
    }
  }
  return out;
}

std::optional<std::string> EncodeOnly(std::string_view utf8, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Unmarked:
      return Utf8ToSystemCodePage(utf8);
    case TextEncoding::Utf8WithMark:
      return std::string(Utf8Mark) + std::string(utf8);
    case TextEncoding::Utf16LittleEndianWithMark:
      return Utf8ToUtf16(utf8, false);
    case TextEncoding::Utf16BigEndianWithMark:
      return Utf8ToUtf16(utf8, true);
  }
  // Reached only by a value that is none of the enumerators.
  return std::nullopt;
}

}  // namespace

DecodedText DecodeText(std::string_view bytes) {
  if (bytes.starts_with(Utf16LittleEndianMark)) {
    return {Utf16ToUtf8(bytes.substr(2), false), TextEncoding::Utf16LittleEndianWithMark};
  }
  if (bytes.starts_with(Utf16BigEndianMark)) {
    return {Utf16ToUtf8(bytes.substr(2), true), TextEncoding::Utf16BigEndianWithMark};
  }
  if (bytes.starts_with(Utf8Mark)) {
    return {std::string(bytes.substr(Utf8Mark.size())), TextEncoding::Utf8WithMark};
  }
  // Empty and pure ASCII input count as well-formed UTF-8 and are copied unchanged.
  return {IsUtf8(bytes) ? std::string(bytes) : SystemCodePageToUtf8(bytes), TextEncoding::Unmarked};
}

std::optional<std::string> EncodeText(std::string_view utf8, TextEncoding encoding) {
  std::optional<std::string> bytes = EncodeOnly(utf8, encoding);
  if (!bytes) return std::nullopt;
  // Conversion alone does not prove that the file will read back. In Windows-1252 the text "Ã©" is
  // the bytes C3 A9, which unmarked decoding takes for the UTF-8 of "é"; a text starting with "ÿþ"
  // would even look like marked UTF-16.
  const DecodedText back = DecodeText(*bytes);
  if (back.Encoding != encoding || back.Utf8 != utf8) return std::nullopt;
  return bytes;
}

}  // namespace norvane
