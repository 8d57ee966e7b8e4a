#include "IniFile.h"

#include <gtest/gtest.h>

#include "PlatformFacts.h"
#include "ProfileFiles.h"
#include "TemporaryFolder.h"
#include "UserError.h"

namespace norvane {
namespace {

using testing::ProfileFile;
using testing::ReadFile;
using testing::TemporaryFolder;
using testing::WriteFile;
using namespace std::string_literals;

constexpr const char* Missing = "<missing>";

class IniFileTest : public ::testing::Test {
 protected:
  TemporaryFolder folder;
  const std::string path = folder.File("norvane.ini");
};

TEST_F(IniFileTest, ReadsAsTheProfileApiReads) {
  for (const ProfileFile& file : testing::ProfileFiles()) {
    SCOPED_TRACE(file.name);
    WriteFile(path, file.bytes);
    EXPECT_EQ(IniFile(path).ReadString(file.section, file.key, Missing),
              file.value.value_or(Missing));
  }
}

// Each file through a write: the value written reads back, a new section too, and a file with a
// byte-order mark keeps it.
TEST_F(IniFileTest, AWrittenFileReadsBackInTheEncodingItHad) {
  const std::string zoe = "Zo\xC3\xAB";
  for (const ProfileFile& file : testing::ProfileFiles()) {
    SCOPED_TRACE(file.name);
    WriteFile(path, file.bytes);
    {
      IniFile ini(path);
      ini.WriteString(file.section, file.key, zoe);
      ini.WriteString("Added", "Key", "x");
      ini.UpdateFile();
    }
    const IniFile back(path);
    EXPECT_EQ(back.ReadString(file.section, file.key, Missing), zoe);
    EXPECT_EQ(back.ReadString("Added", "Key", Missing), "x");
    const std::string bytes = ReadFile(path);
    for (const std::string mark : {"\xFF\xFE", "\xFE\xFF", "\xEF\xBB\xBF"}) {
      EXPECT_EQ(bytes.starts_with(mark), file.bytes.starts_with(mark)) << "mark " << mark.size();
    }
  }
}

// What a user wrote around the keys stays where it was, as the profile API leaves it.
TEST_F(IniFileTest, WritesChangeOnlyTheLinesOfTheirKeys) {
  using namespace std::string_literals;
  const struct {
    const char* name;
    std::string before;
    std::string after;
  } cases[] = {
      {"keys and sections", "; note\r\n[S]\r\nA = 1\r\n k = old \r\n\r\n[T]\r\nB=2\r\n",
       "; note\r\n[S]\r\nA = 1\r\nk=new\r\nN=added\r\n\r\n[T]\r\nB=3\r\n\r\n[U]\r\nX=y\r\n"},
      {"the first of two keys and sections", "[S]\nK=1\nK=2\n[s]\nK=3\n",
       "[S]\nK=new\nK=2\nN=added\n[s]\nK=3\n\n[T]\nb=3\n\n[U]\nX=y\n"},
      {"an empty file", "", "[S]\nK=new\nN=added\n\n[T]\nb=3\n\n[U]\nX=y\n"},
      {"mixed line ends and none at the end", "[S]\r\nA=1\nK=old\r\n[T]\rB=2",
       "[S]\r\nA=1\nK=new\r\nN=added\r\n[T]\rB=3\r\n\r\n[U]\r\nX=y\r\n"},
      {"no line end after a last key that is written", "[T]\nB=2\n[S]\nK=1",
       "[T]\nB=3\n[S]\nK=new\nN=added\n\n[U]\nX=y\n"},
      {"lines with a NUL", "[S]\r\n\0K=hidden\r\nA=1\0\r\n\0[T]\r\nB=2\r\n"s,
       "[S]\r\n\0K=hidden\r\nA=1\0\r\n\0[T]\r\nB=2\r\nK=new\r\nN=added\r\n\r\n[T]\r\nb=3\r\n\r\n"
       "[U]\r\nX=y\r\n"s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(path, c.before);
    IniFile ini(path);
    ini.WriteString("S", "K", "new");
    ini.WriteString("S", "N", "added");
    ini.WriteString("T", "b", "3");
    ini.WriteString("U", "X", "y");
    ini.UpdateFile();
    std::string after = c.after;
    // A file of no lines takes the platform's own line end.
    if (c.before.empty() && testing::OnWindows) {
      after.clear();
      for (const char ch : c.after) after += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    }
    EXPECT_EQ(ReadFile(path), after);
  }
}

TEST_F(IniFileTest, EveryValueReadsBackAsItWasWritten) {
  const std::string values[] = {
      "plain",
      " blank before",
      "blank after ",
      "\tTab",
      "\"in quotes\"",
      "'in single quotes'",
      "\"",
      "a=b",
      "[not a section]",
      ";not a comment",
      "\x1A",
      "C:\\Users\\Jos\xC3\xA9\\LogFile.log",
      "\xD0\xAE\xD1\x80\xD0\xB8\xD0\xB9 \xE4\xB8\xAD \xF0\x9F\x8C\x8D",
      "",
  };
  for (const std::string& start :
       {std::string(), testing::Utf16("[S]\r\n", false), std::string("\xEF\xBB\xBF")}) {
    SCOPED_TRACE(start.size());
    WriteFile(path, start);
    {
      IniFile ini(path);
      for (size_t i = 0; i < std::size(values); ++i) {
        ini.WriteString("S", "K" + std::to_string(i), values[i]);
      }
      ini.UpdateFile();
    }
    const IniFile back(path);
    for (size_t i = 0; i < std::size(values); ++i) {
      EXPECT_EQ(back.ReadString("S", "K" + std::to_string(i), Missing), values[i]) << i;
    }
  }
}

// A new file, or one without a mark, is written as the platform's own narrow text where that
// holds every value: on Windows the code page, which the profile API reads; otherwise UTF-16 with
// its mark, as the wide profile API keeps such files. Elsewhere it is UTF-8.
TEST_F(IniFileTest, ANewFileIsWrittenSoThatThePlatformReadsItBack) {
  const std::string jose = "Jos\xC3\xA9";
  const std::string yuri = "\xD0\xAE\xD1\x80\xD0\xB8\xD0\xB9";
  const struct {
    std::string before;
    std::string value;
    std::string windowsStart;  // what the file's bytes start with on Windows
  } cases[] = {
      {"", jose, "[S]\r\nK=Jos\xE9"},
      {"", yuri, "\xFF\xFE[\0S\0]\0"s},
      {"[S]\r\nK=Jos\xE9\r\n", yuri, "\xFF\xFE[\0S\0]\0"s},
      {"\xEF\xBB\xBF[S]\r\n", yuri, "\xEF\xBB\xBF[S]\r\nK=" + yuri},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value + " after " + std::to_string(c.before.size()) + " bytes");
    WriteFile(path, c.before);
    IniFile ini(path);
    ini.WriteString("S", "K", c.value);
    ini.UpdateFile();
    const std::string bytes = ReadFile(path);
    if (testing::OnWindows) {
      EXPECT_TRUE(bytes.starts_with(c.windowsStart)) << bytes;
    } else {
      EXPECT_NE(bytes.find("K=" + c.value), std::string::npos) << bytes;
    }
    EXPECT_EQ(IniFile(path).ReadString("S", "K", Missing), c.value);
  }
}

}  // namespace
}  // namespace norvane
