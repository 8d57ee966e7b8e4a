#pragma once
// Settings files a user or another Windows tool may leave, each with what the Windows profile
// API reads from it: read by the program on every platform, and compared with the API itself on
// Windows.

#include <optional>
#include <string>
#include <vector>

#include "PlatformFacts.h"

namespace norvane::testing {

struct ProfileFile {
  const char* name;
  std::string bytes;
  const char* section;
  const char* key;
  // Nothing: the key is missing and the default is read.
  std::optional<std::string> value;
  // False where the program departs from the API on purpose.
  bool asTheApiReads = true;
};

inline std::string Utf16(const std::string& ascii, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char c : ascii) {
    bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
  }
  return bytes;
}

inline std::vector<ProfileFile> ProfileFiles() {
  using namespace std::string_literals;
  const std::string e = "\xC3\xA9";  // é in UTF-8
  // é in UTF-16: U+00E9.
  const auto utf16Jose = [](bool bigEndian) {
    std::string bytes = Utf16("[S]\r\nP=Jos", bigEndian);
    bytes += bigEndian ? std::string("\x00\xE9", 2) : std::string("\xE9\x00", 2);
    return bytes + Utf16("\r\n", bigEndian).substr(2);
  };
  // Longer than the 2,047 characters that the API reads through a buffer of 2,048.
  const std::string longValue = std::string(2040, 'a') + "bcdefghij";
  return {
      {"double quotes", "[Files]\r\nPathStartFile=\"C:\\Program Files\\x.exe\"\r\n", "Files",
       "PathStartFile", "C:\\Program Files\\x.exe"},
      {"single quotes", "[S]\r\nK='01:11:00'\r\n", "S", "K", "01:11:00"},
      {"quotes that do not pair", "[S]\r\nK=\"a'\r\n", "S", "K", "\"a'"},
      {"a lone quote", "[S]\r\nK=\"\r\n", "S", "K", "\""},
      {"empty quotes", "[S]\r\nK=\"\"\r\n", "S", "K", ""},
      {"blanks inside quotes", "[S]\r\nK=  \" pad \"  \r\n", "S", "K", " pad "},
      {"a key given twice", "[S]\r\nK=1\r\nK=2\r\n", "S", "K", "1"},
      {"a key first given without a value", "[S]\r\nK\r\nK=2\r\n", "S", "K", std::nullopt},
      {"a section given twice, first key", "[S]\r\nA=1\r\n[S]\r\nA=3\r\nB=2\r\n", "S", "A", "1"},
      {"a section given twice, second key", "[S]\r\nA=1\r\n[S]\r\nB=2\r\n", "S", "B", std::nullopt},
      {"names in another case", "[s]\r\nk=v\r\n", "S", "K", "v"},
      {"blanks around names and value", "  [ S ]  \r\n  K  =  v w  \r\n", "S", "K", "v w"},
      {"a tab before the value", "[S]\r\nK=\tv\r\n", "S", "K", "v"},
      {"Ctrl-Z after a value", "[S]\r\nK=v\x1A\r\n", "S", "K", "v"},
      {"a stray ] after a section name", "[S]]\r\nK=v\r\n", "S]", "K", "v"},
      {"the name before a stray ]", "[S]]\r\nK=v\r\n", "S", "K", std::nullopt},
      {"words after a section name", "[S] old\r\nK=v\r\n", "S", "K", "v"},
      {"a comment that looks like a key", "[S]\r\n;K=x\r\nK=y\r\n", "S", "K", "y"},
      {"a key before any section", "K=x\r\n[S]\r\nK=y\r\n", "S", "K", "y"},
      {"LF line ends", "[S]\nK=v\n", "S", "K", "v"},
      {"CR line ends", "[S]\rK=v\r", "S", "K", "v"},
      {"no line end at the end", "[S]\r\nK=v", "S", "K", "v"},
      {"a value longer than a read takes", "[S]\r\nK=" + longValue + "\r\n", "S", "K",
       longValue.substr(0, 2047)},
      // A NUL ends no line but cuts a name or a value short.
      {"a NUL at the start of a key's line", "[S]\r\n\0K=v\r\n"s, "S", "K", std::nullopt},
      {"a NUL after blanks at the start of a line", "[S]\r\n  \0K=v\r\n"s, "S", "K", std::nullopt},
      {"a NUL before a section", "[A]\r\nK=a\r\n\0[S]\r\nK=v\r\n"s, "S", "K", std::nullopt},
      {"a key after a NUL before a section", "[A]\r\nX=a\r\n\0[S]\r\nK=v\r\n"s, "A", "K", "v"},
      {"a NUL as the file's first byte", "\0[S]\r\nK=v\r\n"s, "S", "K", std::nullopt},
      {"a NUL in the middle of a line", "[S]\r\nX=a\0K=v\r\n"s, "S", "K", std::nullopt},
      {"a NUL inside a value", "[S]\r\nK=v \0w\r\n"s, "S", "K", "v "},
      {"a NUL inside a name", "[S]\r\nK\0Z=v\r\n"s, "S", "K", "v"},
      {"a NUL after the blank in a name", "[S]\r\nK \0Z=v\r\n"s, "S", "K", std::nullopt},
      {"a NUL between quotes", "[S]\r\nK=\"ab\0cd\"\r\n"s, "S", "K", "\"ab"},
      {"a NUL inside a section's name", "[S\0T]\r\nK=v\r\n"s, "S", "K", "v"},
      {"UTF-16 little-endian with a mark", utf16Jose(false), "S", "P", "Jos" + e},
      {"UTF-16 big-endian with a mark", utf16Jose(true), "S", "P", "Jos" + e},
      {"UTF-8 with a mark", "\xEF\xBB\xBF[S]\r\nP=Jos" + e + "\r\n", "S", "P", "Jos" + e},
      // Earlier versions wrote UTF-8 without a mark; their files read as they always did, where
      // the API would read them in the code page.
      {"UTF-8 without a mark", "[S]\r\nP=Jos" + e + "\r\n", "S", "P", "Jos" + e, false},
      // In the code page, 1252 on the Windows of the tests; bytes as they are elsewhere.
      {"the code page", "[S]\r\nP=Jos\xE9\r\n", "S", "P", OnWindows ? "Jos" + e : "Jos\xE9"},
  };
}

}  // namespace norvane::testing
