// Arbitrary bytes as the settings file. A file the program cannot use is refused with UserError;
// any other exception, a crash, a leak or undefined behaviour is a fault. Whatever the file held,
// a save into it must read back as saved.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "ActivityLog.h"
#include "FormatSettings.h"
#include "Settings.h"
#include "UserError.h"

namespace {

// ReadSettings reads a path, so every input is written to one file of this process first.
class InputFile {
 public:
  InputFile()
      : path_((std::filesystem::temp_directory_path() /
               ("norvane-fuzz-settings-" + std::to_string(::getpid()) + ".ini"))
                  .string()) {}
  ~InputFile() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  const std::string& Write(const std::uint8_t* data, std::size_t size) const {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out.flush()) std::abort();
    return path_;
  }

 private:
  std::string path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const InputFile file;
  const std::string& path = file.Write(data, size);
  norvane::ScheduleSettings settings;
  norvane::ActivityLog log(settings.DebugLevel);
  try {
    norvane::ReadSettings(path, settings, norvane::FormatSettings{}, log, {});
  } catch (const norvane::UserError&) {
    // A missing or invalid time: the window shows the message.
  }

  // Values that the file's own quoting and blanks must not change.
  const norvane::ScheduleSettings saved = norvane::DefaultSettings("\"/my log\"", " /start ");
  norvane::SaveSettings(path, saved, norvane::FormatSettings{});
  norvane::ScheduleSettings back;
  norvane::ReadSettings(path, back, norvane::FormatSettings{}, log, {});
  if (!(back == saved)) std::abort();
  return 0;
}
