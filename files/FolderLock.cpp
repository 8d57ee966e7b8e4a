#include "FolderLock.h"

namespace norvane {

// In the folder itself, beside the files it guards: every copy started there finds it, whatever
// its environment, and only those who may write the folder can make it.
std::filesystem::path FolderLockPath(const std::filesystem::path& folder) {
  return folder / "norvane.lock";
}

}  // namespace norvane
