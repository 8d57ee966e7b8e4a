#pragma once
// An INI file opened for one read or one write, read and edited as the Windows profile API reads
// and edits it: sections and keys exactly as named, values as text. A missing file reads as a file
// whose keys are all missing.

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

  // Names match without regard to case. Where a section or a key is given twice, the first one
  // counts; one pair of matching quotes around a value is not part of it.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;
  // A missing key or a value that is no whole number gives the default.
  int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
  // False for 0, true for any other number.
  bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;
  // Whether the key is there, with a value or without.
  bool HasKey(std::string_view section, std::string_view key) const;

  // Writes change the file only at UpdateFile. A key that is there takes the value in its own
  // line; a new one goes after its section's last line, a new section at the end. Every other
  // line stays as it was, its line end included. A value holds no line break.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int value);
  void WriteBool(std::string_view section, std::string_view key, bool value);

  // Replaces the file atomically with the current contents, in the encoding it had where that
  // holds every value; keeps the old file whole and throws UserError "Unable to write to <path>"
  // when it cannot.
  void UpdateFile() const;

 private:
  struct Contents;
  std::string path_;
  std::unique_ptr<Contents> contents_;
};

}  // namespace norvane
