#pragma once
// The encodings a settings file comes in, told apart as the Windows profile API tells them: by a
// byte-order mark, and without one as narrow text.

#include <optional>
#include <string>
#include <string_view>

namespace norvane {

enum class TextEncoding {
  // No mark: UTF-8 where the bytes are well-formed UTF-8, which is what earlier versions wrote,
  // and otherwise the system's legacy code page.
  Unmarked,
  Utf8WithMark,
  Utf16LittleEndianWithMark,
  Utf16BigEndianWithMark,
};

struct DecodedText {
  std::string Utf8;
  TextEncoding Encoding = TextEncoding::Unmarked;
};

DecodedText DecodeText(std::string_view bytes);

// The text in that encoding, with its mark; nothing when a character has no place in it or the
// bytes would read back as another text.
std::optional<std::string> EncodeText(std::string_view utf8, TextEncoding encoding);

}  // namespace norvane
