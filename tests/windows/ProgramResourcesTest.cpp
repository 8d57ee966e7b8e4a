// What Windows reads from each program file, through its own calls: the version information that
// Explorer's properties show, the icon in each of its sizes, and the manifest.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One row for each program file: the path to open, the file name and description its version
// information must hold, and the name that ends its tests' names.
struct Program {
  const char* name;
  const char* path;
  const wchar_t* fileName;
  const wchar_t* description;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the struct's raw bytes.
void PrintTo(const Program& program, std::ostream* out) { *out << program.path; }

const Program kPrograms[] = {
    {"norvane", NORVANE_EXECUTABLE, L"norvane.exe", L"Norvane"},
    {"lite", NORVANE_LITE_EXECUTABLE, L"norvane-lite.exe", L"Norvane Lite"},
    {"pilot", NORVANE_PILOT_EXECUTABLE, L"norvane-pilot.exe", L"Norvane Pilot"},
};

// UTF-8 never takes fewer bytes than UTF-16 takes units, so a buffer of one unit per byte is large
// enough and is then cut to the count returned. Empty text makes the call return 0 and stays
// empty.
std::wstring Wide(const std::string& text) {
  std::wstring wide(text.size(), L'\0');
  wide.resize(MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                  wide.data(), static_cast<int>(wide.size())));
  return wide;
}

std::wstring VersionText(DWORD high, DWORD low) {
  return std::to_wstring(HIWORD(high)) + L"." + std::to_wstring(LOWORD(high)) + L"." +
         std::to_wstring(HIWORD(low)) + L"." + std::to_wstring(LOWORD(low));
}

// The version information as Explorer reads it: the strings of the first translation it lists.
class VersionInfo {
 public:
  explicit VersionInfo(const std::wstring& path) {
    DWORD ignored = 0;
    data_.resize(GetFileVersionInfoSizeW(path.c_str(), &ignored));
    // A size of 0 and a failed read both leave data_ empty, which is the one sign of failure that
    // Found and Query go by.
    if (data_.empty() ||
        !GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(data_.size()), data_.data())) {
      data_.clear();
    }
  }

  bool Found() const { return !data_.empty(); }

  // The pointer leads into data_, so it is good only as long as this object lives.
  const VS_FIXEDFILEINFO* Fixed() {
    auto* fixed = static_cast<VS_FIXEDFILEINFO*>(Query(L"\\"));
    return fixed != nullptr && fixed->dwSignature == VS_FFI_SIGNATURE ? fixed : nullptr;
  }

  std::wstring String(const std::wstring& name) {
    const auto* translation = static_cast<const WORD*>(Query(L"\\VarFileInfo\\Translation"));
    if (translation == nullptr) return {};
    wchar_t block[32];
    // The first pair is language and code page, as four hex digits each: 0x0409 and 0x04b0 give
    // "\StringFileInfo\040904b0\", which with its end mark takes 26 of the 32 places.
    swprintf(block, 32, L"\\StringFileInfo\\%04x%04x\\", translation[0], translation[1]);
    const auto* value = static_cast<const wchar_t*>(Query(block + name));
    return value != nullptr ? value : L"";
  }

 private:
  void* Query(const std::wstring& key) {
    void* value = nullptr;
    UINT length = 0;
    // A value of no length counts as missing, so String gives empty text for both.
    return Found() && VerQueryValueW(data_.data(), key.c_str(), &value, &length) && length > 0
               ? value
               : nullptr;
  }

  std::vector<char> data_;
};

// The program file loaded for its resources only, as Explorer loads it.
class Resources {
 public:
  // Loaded must be checked before the other calls: given a null module, FindResourceW searches the
  // running test's own file instead.
  explicit Resources(const std::wstring& path)
      : module_(LoadLibraryExW(path.c_str(), nullptr,
                               LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
  ~Resources() {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  // A copy would free the same module a second time.
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  bool Loaded() const { return module_ != nullptr; }

  std::string Data(const wchar_t* name, const wchar_t* type) const {
    HRSRC found = FindResourceW(module_, name, type);
    if (found == nullptr) return {};
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module_, found)));
    // The bytes are copied, so the result outlives the module.
    return std::string(bytes, SizeofResource(module_, found));
  }

  // The names of one type's resources, in the order Windows keeps them: Explorer shows the
  // first icon group.
  std::vector<std::wstring> Names(const wchar_t* type) const {
    std::vector<std::wstring> names;
    // The lambda captures nothing, as a Windows callback must, and gets the list through the
    // LONG_PTR. With no resource of the type it is never called and the list stays empty.
    EnumResourceNamesW(
        module_, type,
        [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR list) -> BOOL {
          // A number in place of a name is written as "#1", a form FindResourceW also takes, so
          // each entry can go straight back to Data.
          reinterpret_cast<std::vector<std::wstring>*>(list)->push_back(
              IS_INTRESOURCE(name) ? L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name))
                                   : name);
          return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&names));
    return names;
  }

  // The width of the picture Windows draws for the group at SIZE, or 0 when there is none.
  int IconWidth(const std::wstring& group, int size) const {
    std::string directory = Data(group.c_str(), MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */);
    if (directory.empty()) return 0;
    // A group holds no pictures itself, only a directory of them; the id of the entry that fits
    // the size best leads to the picture's own resource.
    const int id = LookupIconIdFromDirectoryEx(reinterpret_cast<BYTE*>(directory.data()), TRUE,
                                               size, size, LR_DEFAULTCOLOR);
    std::string picture = Data(MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(3) /* RT_ICON */);
    if (picture.empty()) return 0;
    HICON icon = CreateIconFromResourceEx(reinterpret_cast<BYTE*>(picture.data()),
                                          static_cast<DWORD>(picture.size()), TRUE, 0x00030000,
                                          size, size, LR_DEFAULTCOLOR);
    if (icon == nullptr) return 0;
    ICONINFO info{};
    // Zeroed, so the width is 0 if GetIconInfo fails.
    BITMAP bitmap{};
    if (GetIconInfo(icon, &info)) {
      // A black and white icon has no colour bitmap, but its mask is just as wide. Both bitmaps
      // are copies made for the caller, who must delete them.
      GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
      if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
      DeleteObject(info.hbmMask);
    }
    DestroyIcon(icon);
    return bitmap.bmWidth;
  }

 private:
  HMODULE module_;
};

// Holds no state: each test opens the file of its own row anew.
class ProgramResourcesTest : public testing::TestWithParam<Program> {};

TEST_P(ProgramResourcesTest, VersionInformationNamesTheProgramAndTheProjectsVersion) {
  VersionInfo info(Wide(GetParam().path));
  ASSERT_TRUE(info.Found()) << "no version information";
  const VS_FIXEDFILEINFO* fixed = info.Fixed();
  // Stops here on null, since the lines below read through the pointer.
  ASSERT_NE(fixed, nullptr);
  // The numbers and the strings are stored apart in the file, so each is compared on its own.
  EXPECT_EQ(VersionText(fixed->dwFileVersionMS, fixed->dwFileVersionLS),
            Wide(NORVANE_VERSION_QUAD));
  EXPECT_EQ(VersionText(fixed->dwProductVersionMS, fixed->dwProductVersionLS),
            Wide(NORVANE_VERSION_QUAD));
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
  EXPECT_EQ(info.String(L"ProductVersion"), Wide(NORVANE_VERSION));
  EXPECT_EQ(info.String(L"FileVersion"), Wide(NORVANE_VERSION));
  EXPECT_EQ(info.String(L"ProductName"), L"Norvane");
  EXPECT_EQ(info.String(L"FileDescription"), GetParam().description);
  EXPECT_EQ(info.String(L"OriginalFilename"), GetParam().fileName);
  EXPECT_FALSE(info.String(L"CompanyName").empty());
}

TEST_P(ProgramResourcesTest, IconHasEachSizeWindowsDraws) {
  Resources resources(Wide(GetParam().path));
  ASSERT_TRUE(resources.Loaded());
  const std::vector<std::wstring> groups = resources.Names(MAKEINTRESOURCEW(14));
  ASSERT_EQ(groups.size(), 1U) << "one icon, the one Explorer and the window show";
  for (const int size : {16, 24, 32, 48, 64, 256}) {
    EXPECT_EQ(resources.IconWidth(groups.front(), size), size)
        << "the picture of " << size << " px";
  }
}

// One manifest, the one Windows applies when it starts the process, with what sets the program's
// rights, look and scaling.
TEST_P(ProgramResourcesTest, ManifestAsksForTheUsersRightsCommonControlsAndPerMonitorScaling) {
  Resources resources(Wide(GetParam().path));
  ASSERT_TRUE(resources.Loaded());
  // Comparing the whole list fails on a second manifest as well as on another id; the id found is
  // the one read next.
  EXPECT_EQ(resources.Names(MAKEINTRESOURCEW(24) /* RT_MANIFEST */),
            std::vector<std::wstring>{L"#1"});
  const std::string manifest =
      resources.Data(MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24) /* RT_MANIFEST */);
  // Searched as plain text, so spacing and quotes count too. Each phrase missing is reported, not
  // just the first.
  for (const char* phrase :
       {"level=\"asInvoker\"", "Microsoft.Windows.Common-Controls", "version=\"6.0.0.0\"",
        "PerMonitorV2", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}) {
    EXPECT_NE(manifest.find(phrase), std::string::npos) << phrase;
  }
}

INSTANTIATE_TEST_SUITE_P(EachProgram, ProgramResourcesTest, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<Program>& param) {
                           // Ends each test's name with the row's name, as in "/lite"; GoogleTest
                           // needs these unique and free of spaces and dashes.
                           return std::string(param.param.name);
                         });

}  // namespace
