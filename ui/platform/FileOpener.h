#pragma once
// The FileOpener port on the desktop. On Windows the shell opens the file; elsewhere an
// executable file is started as it is and any other file goes to the desktop's default
// application. Nothing is waited for.

#include "Ports.h"

class QWidget;

namespace norvane {

class SystemFileOpener final : public FileOpener {
 public:
  // The window that boxes the shell may show about the file belong to.
  void SetParentWindow(const QWidget* window) { parent_ = window; }
  std::optional<std::string> Open(const std::string& path) override;
  bool Exists(const std::string& path) const override;

 private:
  const QWidget* parent_ = nullptr;
};

}  // namespace norvane
