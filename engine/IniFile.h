#pragma once
// An INI file opened for one read or one write: sections and keys exactly as named, values as
// text. A missing file reads as a file whose keys are all missing.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace norvane {

// A whole number as the settings file may hold it: decimal with an optional sign, or hexadecimal
// after "$", "x" or "0x". Anything else, or a number beyond 32 bits, is no number.
std::optional<int> ParseWholeNumber(std::string_view text);

class IniFile {
 public:
  // Values longer than this are cut when read.
  static constexpr size_t MaxValueLength = 2047;

  explicit IniFile(std::string path);
  ~IniFile();
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;
  // A missing key or a value that is no whole number gives the default.
  int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
  // False for 0, true for any other number.
  bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

  // Writes change the file only at UpdateFile.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int value);
  void WriteBool(std::string_view section, std::string_view key, bool value);

  // Replaces the file atomically with the current contents; keeps the old file whole and throws
  // UserError "Unable to write to <path>" when it cannot.
  void UpdateFile() const;

 private:
  struct Contents;
  std::string path_;
  std::unique_ptr<Contents> contents_;
};

}  // namespace norvane
