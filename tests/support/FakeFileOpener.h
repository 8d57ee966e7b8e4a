#pragma once
// An opener that records what it was asked to open and can be told to fail, and that finds every
// file but those it is told are missing.

#include <optional>
#include <set>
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

  bool Exists(const std::string& path) const override { return !missing.contains(path); }

  std::vector<std::string> opened;
  std::set<std::string> missing;
  // The reason every Open reports; none means the files open.
  std::optional<std::string> failure;
};

}  // namespace norvane::testing
