#include "MakeFolder.h"

#include <filesystem>
#include <system_error>

#include "Files.h"
#include "UserError.h"

namespace norvane {

void MakeFolder(const QString& folder) {
  std::error_code error;
  std::filesystem::create_directories(FilePath(folder.toStdString()), error);
  if (error) {
    throw UserError("Cannot create folder \"" + folder.toStdString() + "\". " +
                    SystemReason(error));
  }
}

}  // namespace norvane
