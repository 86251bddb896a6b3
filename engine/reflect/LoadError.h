#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// A value in a scene or asset file that cannot be read. The loader adds the file, object path and
// field to the message; `Field` says where inside the field's value it went wrong.
class LoadError : public std::runtime_error {
 public:
  explicit LoadError(const std::string& message, std::string field = {})
      : std::runtime_error(message), field_(std::move(field)) {}

  // The place inside a field's value: ".UseConstant", "[2].hitForce"; empty for the value itself.
  const std::string& Field() const { return field_; }
  // The same error one level further out: segment is ".name" or "[index]".
  LoadError Within(std::string_view segment) const { return LoadError(what(), std::string(segment) + field_); }

 private:
  std::string field_;
};

}  // namespace engine
