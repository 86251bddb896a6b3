#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// A value in a scene or asset file that cannot be read. The loader adds the file, object path and
// field to the message; `Field` says where inside the field's value it went wrong, and what()
// reads "limits[0].hi: expected a number, found a bool".
class LoadError : public std::runtime_error {
 public:
  explicit LoadError(const std::string& message, std::string field = {})
      : std::runtime_error(Text(message, field)), message_(message), field_(std::move(field)) {}

  const std::string& Message() const { return message_; }
  // The place inside a field's value: ".UseConstant", "[2].hitForce"; empty for the value itself.
  const std::string& Field() const { return field_; }
  // The same error one level further out: segment is ".name" or "[index]".
  LoadError Within(std::string_view segment) const { return LoadError(message_, std::string(segment) + field_); }

 private:
  static std::string Text(const std::string& message, const std::string& field) {
    if (field.empty()) return message;
    return (field.front() == '.' ? field.substr(1) : field) + ": " + message;
  }

  std::string message_;
  std::string field_;
};

}  // namespace engine
