#pragma once
// The FileOpener port on the desktop. On Windows the shell opens the file; elsewhere an
// executable file is started as it is and any other file goes to the desktop's default
// application. Nothing is waited for.

#include "Ports.h"

namespace norvane {

class SystemFileOpener final : public FileOpener {
 public:
  std::optional<std::string> Open(const std::string& path) override;
};

}  // namespace norvane
