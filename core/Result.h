#pragma once
// The outcome of an operation on stored data: a value, or the reason there is none. Stored data
// that does not parse or a file that cannot be read reaches the caller this way instead of being
// logged and swallowed.

#include <string>
#include <utility>
#include <variant>

namespace com::orvane::core {

struct ResultError {
  std::string message;
};

template <class T>
class [[nodiscard]] Result {
 public:
  static Result Success(T value) { return Result(std::in_place_index<0>, std::move(value)); }
  static Result Failure(std::string message) {
    return Result(std::in_place_index<1>, ResultError{std::move(message)});
  }

  bool Ok() const { return state_.index() == 0; }
  explicit operator bool() const { return Ok(); }

  // Reading the value of a failure throws std::bad_variant_access: that is a caller's bug.
  const T& Value() const& { return std::get<0>(state_); }
  T& Value() & { return std::get<0>(state_); }
  T&& Value() && { return std::get<0>(std::move(state_)); }
  T ValueOr(T fallback) const { return Ok() ? std::get<0>(state_) : std::move(fallback); }

  // Empty for a success.
  const std::string& Error() const {
    static const std::string none;
    return Ok() ? none : std::get<1>(state_).message;
  }

 private:
  template <std::size_t I, class V>
  Result(std::in_place_index_t<I> tag, V&& v) : state_(tag, std::forward<V>(v)) {}

  std::variant<T, ResultError> state_;
};

// An operation that yields no value, only success or the reason of its failure.
class [[nodiscard]] Status {
 public:
  static Status Success() { return Status(std::string(), true); }
  static Status Failure(std::string message) { return Status(std::move(message), false); }

  bool Ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const std::string& Error() const { return error_; }

 private:
  Status(std::string error, bool ok) : error_(std::move(error)), ok_(ok) {}

  std::string error_;
  bool ok_;
};

}  // namespace com::orvane::core
