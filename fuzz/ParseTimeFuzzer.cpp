// Arbitrary bytes as a time text. The first byte picks the regional formats (the seeds use the
// digits 0-5), the rest is the text. Refusing it with UserError is expected; a time it accepts
// must lie within one day.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "TimeText.h"
#include "UserError.h"

namespace {

using norvane::FormatSettings;

// Only the separators and the AM/PM texts take part in reading a time.
const std::array<FormatSettings, 6> Locales{{
    {},
    {.TimeSeparator = ".", .DecimalSeparator = ","},
    {.TimeAMString = "vorm.", .TimePMString = "nachm.", .DecimalSeparator = ","},
    {.TimeAMString = "", .TimePMString = ""},
    // Markers that hold the separator, and one character for both separators.
    {.TimeSeparator = ".", .TimeAMString = "a.m.", .TimePMString = "p.m.", .DecimalSeparator = "."},
    // Multi-byte UTF-8 markers.
    {.TimeAMString = "午前", .TimePMString = "午後"},
}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const FormatSettings& formats = Locales[data[0] % Locales.size()];
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    const norvane::DateTimeValue time = norvane::ParseTime(text, formats);
    if (!(time >= 0 && time < 1)) std::abort();
  } catch (const norvane::UserError&) {
    // Not a valid time: the caller shows the message.
  }
  return 0;
}
