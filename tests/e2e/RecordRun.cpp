// A program for the shell to open: it appends the moment it started, in milliseconds since 1970,
// to a file named after itself with ".ran" added, and ends.

#include <chrono>
#include <cstdio>
#include <string>

int main(int /*argc*/, char* argv[]) {
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  const std::string record = std::string(argv[0]) + ".ran";
  std::FILE* out = std::fopen(record.c_str(), "ab");
  if (!out) return 1;
  std::fprintf(out, "%lld\n", static_cast<long long>(now.count()));
  return std::fclose(out) == 0 ? 0 : 1;
}
