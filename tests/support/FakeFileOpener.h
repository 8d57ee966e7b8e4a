#pragma once
// An opener that records what it was asked to open and can be told to fail.

#include <optional>
#include <string>
#include <vector>

#include "Ports.h"

namespace norvane::testing {

class FakeFileOpener final : public FileOpener {
 public:
  std::optional<std::string> Open(const std::string& path) override {
    opened.push_back(path);
    return failure;
  }

  std::vector<std::string> opened;
  // The reason every Open reports; none means the files open.
  std::optional<std::string> failure;
};

}  // namespace norvane::testing
