#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A value in a scene or asset file that cannot be read. The loader adds the file, object path and
// field to the message.
class LoadError : public std::runtime_error {
 public:
  explicit LoadError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
