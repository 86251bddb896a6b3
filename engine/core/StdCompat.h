#pragma once
// std::bit_cast and the floating-point std::to_chars / std::from_chars, as `engine::compat::...`.
// Native builds use the standard library's own. The web build's libc++ 13 has none of them: there
// they are small fallbacks over the C library (musl's printf and strtod round correctly), written
// to give the same text and values as the native ones for what we store and print: the shortest
// round-trip form, fixed or scientific whichever is shorter (fixed on a tie); scientific with a
// precision; the general and scientific/fixed forms read back.

#include <charconv>
#include <system_error>

namespace engine::compat_fallback {
// The fallbacks themselves, built on every target so that the native tests can hold them to the
// standard library's results.
std::to_chars_result ShortestChars(char* first, char* last, float value);
std::to_chars_result ShortestChars(char* first, char* last, double value);
std::to_chars_result ScientificChars(char* first, char* last, double value, int precision);
std::from_chars_result ReadChars(const char* first, const char* last, float& value, std::chars_format format);
std::from_chars_result ReadChars(const char* first, const char* last, double& value, std::chars_format format);
}  // namespace engine::compat_fallback

#if !defined(__EMSCRIPTEN__)

#include <bit>

namespace engine::compat {
using std::bit_cast;
using std::from_chars;
using std::to_chars;
}  // namespace engine::compat

#else

#include <type_traits>

namespace engine::compat {

template <class To, class From>
  requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

using std::from_chars;
using std::to_chars;

inline std::to_chars_result to_chars(char* first, char* last, float value) {
  return compat_fallback::ShortestChars(first, last, value);
}
inline std::to_chars_result to_chars(char* first, char* last, double value) {
  return compat_fallback::ShortestChars(first, last, value);
}
// Only the scientific form is used with a precision.
inline std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format format,
                                     int precision) {
  if (format != std::chars_format::scientific) return {last, std::errc::invalid_argument};
  return compat_fallback::ScientificChars(first, last, value, precision);
}
inline std::from_chars_result from_chars(const char* first, const char* last, float& value,
                                         std::chars_format format = std::chars_format::general) {
  return compat_fallback::ReadChars(first, last, value, format);
}
inline std::from_chars_result from_chars(const char* first, const char* last, double& value,
                                         std::chars_format format = std::chars_format::general) {
  return compat_fallback::ReadChars(first, last, value, format);
}

}  // namespace engine::compat

#endif
