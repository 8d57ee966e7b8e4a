// norvane-lock-taker FOLDER: takes the folder's lock as the programs do, and does nothing else, so
// that the lock races can start thousands of copies in reasonable time. It waits until its
// standard input closes, so that every copy of a trial tries at one instant; then it says "held"
// or "taken" on standard output, or why the lock could not be made, and keeps what it got until it
// is killed.

#include <unistd.h>

#include <string>
#include <system_error>

#include "Files.h"
#include "FolderLock.h"

namespace {

void Say(const std::string& line) {
  const std::string text = line + "\n";
  // Shorter than a pipe's atomic write: the copies' lines never mix.
  [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) return 2;
  char byte = 0;
  while (::read(STDIN_FILENO, &byte, 1) > 0) {
  }
  try {
    const norvane::FolderLock lock(norvane::FilePath(argv[1]));
    Say(lock.Held() ? "held" : "taken");
    for (;;) ::pause();
  } catch (const std::system_error& error) {
    Say(std::string("error: ") + error.what());
    return 1;
  }
}
