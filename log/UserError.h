#pragma once
// The one exception type for failures the user is told about: its message is shown as it stands.

#include <stdexcept>
#include <string>

namespace norvane {

class UserError : public std::runtime_error {
 public:
  explicit UserError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace norvane
