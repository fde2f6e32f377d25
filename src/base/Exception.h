// The one exception type for failures that stop the program. Its message is
// the exact text the user sees, so code throws it with fixed wording.
#pragma once

#include <stdexcept>
#include <string>

namespace vt {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace vt
