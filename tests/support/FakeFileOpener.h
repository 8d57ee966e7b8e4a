#pragma once
// An opener that records what it was asked to open and can be told to fail, and that finds every
// file but those it is told are missing; a test may look at the disk while it opens.

#include <functional>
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
    if (whileOpening) whileOpening();
    return failure;
  }

  bool Exists(const std::string& path) const override { return !missing.contains(path); }

  std::vector<std::string> opened;
  std::set<std::string> missing;
  // The reason every Open reports; none means the files open.
  std::optional<std::string> failure;
  // Called in the middle of each Open: what it sees on the disk is what a program killed while
  // opening a file leaves.
  std::function<void()> whileOpening;
};

}  // namespace norvane::testing
