#include "engine/core/StdCompat.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

namespace engine::compat_fallback {
namespace {

// d[0].d[1]d[2]... × 10^exponent, no trailing zeros.
struct Decimal {
  char digits[24] = {};
  int count = 0;
  int exponent = 0;
};

// From printf's "%.Ne" form, "d.ddde+XX".
Decimal ParseScientific(const char* text) {
  Decimal d;
  const char* p = text;
  for (; *p != 'e'; ++p) {
    if (*p != '.') d.digits[d.count++] = *p;
  }
  d.exponent = std::atoi(p + 1);
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
  return d;
}

template <class T>
T Parse(const Decimal& d) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*se%d", d.count, d.digits, d.exponent - d.count + 1);
  if constexpr (std::is_same_v<T, float>) {
    return std::strtof(text, nullptr);
  } else {
    return std::strtod(text, nullptr);
  }
}

template <class T>
bool RoundTrips(const Decimal& d, T value) {
  return Parse<T>(d) == value;
}

// The decimal of the same number of digits one unit in the last digit away (direction ±1).
Decimal Neighbour(const Decimal& d, int count, int direction) {
  uint64_t m = 0;
  for (int i = 0; i < count; ++i) m = m * 10 + static_cast<uint64_t>(i < d.count ? d.digits[i] - '0' : 0);
  uint64_t low = 1;
  for (int i = 1; i < count; ++i) low *= 10;
  int exponent = d.exponent;
  if (direction > 0) {
    ++m;
    if (m == low * 10) {
      m = low;
      ++exponent;
    }
  } else if (m == low) {
    m = low * 10 - 1;
    --exponent;
  } else {
    --m;
  }
  Decimal n;
  n.exponent = exponent;
  n.count = count;
  for (int i = count - 1; i >= 0; --i, m /= 10) n.digits[i] = static_cast<char>('0' + m % 10);
  while (n.count > 1 && n.digits[n.count - 1] == '0') --n.count;
  return n;
}

// The fewest digits that read back as `value` (finite, positive); of those, the nearest.
template <class T>
Decimal Shortest(T value) {
  constexpr int kMaxDigits = std::is_same_v<T, float> ? 9 : 17;
  Decimal d;
  for (int count = 1; count <= kMaxDigits; ++count) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*e", count - 1, static_cast<double>(value));
    d = ParseScientific(text);
    if (RoundTrips(d, value)) return d;
    // Next to a power of two the interval that reads back is lopsided: the nearest decimal can fall
    // outside it while its neighbour across the value is inside.
    for (int direction : {-1, 1}) {
      const Decimal n = Neighbour(d, count, direction);
      if (RoundTrips(n, value)) return n;
    }
  }
  return d;
}

// A text built on the stack: the fallbacks run every frame where a balance is written or read, and
// their texts (up to a double's 309 whole digits) would not fit a string's small buffer.
struct StackText {
  char data[512];
  std::size_t size = 0;
  void Add(const char* text, std::size_t n) {
    std::memcpy(data + size, text, n);
    size += n;
  }
  void Add(char c, std::size_t n = 1) {
    std::memset(data + size, c, n);
    size += n;
  }
};

std::to_chars_result Put(char* first, char* last, const char* text, std::size_t size) {
  if (last - first < static_cast<std::ptrdiff_t>(size)) return {last, std::errc::value_too_large};
  std::memcpy(first, text, size);
  return {first + size, std::errc()};
}

template <class T>
std::to_chars_result Shortest(char* first, char* last, T value) {
  StackText out;
  if (std::signbit(value)) out.Add('-');
  if (std::isnan(value)) out.Add("nan", 3);
  if (std::isinf(value)) out.Add("inf", 3);
  if (value == 0) out.Add('0');
  if (std::isnan(value) || std::isinf(value) || value == 0) return Put(first, last, out.data, out.size);
  const Decimal d = Shortest(std::fabs(value));
  const auto count = static_cast<std::size_t>(d.count);

  StackText scientific;
  scientific.Add(d.digits[0]);
  if (d.count > 1) {
    scientific.Add('.');
    scientific.Add(d.digits + 1, count - 1);
  }
  char exponent[16];
  const int exponentSize =
      std::snprintf(exponent, sizeof exponent, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
  scientific.Add(exponent, static_cast<std::size_t>(exponentSize));

  StackText fixed;
  if (d.exponent < 0) {
    fixed.Add("0.", 2);
    fixed.Add('0', static_cast<std::size_t>(-d.exponent - 1));
    fixed.Add(d.digits, count);
  } else if (d.count <= d.exponent + 1) {
    // A whole number in the fixed form is written exactly, as the standard library does (the
    // shortest digits padded with zeros would be another number).
    const int n = std::snprintf(fixed.data, sizeof fixed.data, "%.0f", static_cast<double>(std::fabs(value)));
    fixed.size = static_cast<std::size_t>(n);
  } else {
    const auto whole = static_cast<std::size_t>(d.exponent + 1);
    fixed.Add(d.digits, whole);
    fixed.Add('.');
    fixed.Add(d.digits + whole, count - whole);
  }
  const StackText& shorter = fixed.size <= scientific.size ? fixed : scientific;
  out.Add(shorter.data, shorter.size);
  return Put(first, last, out.data, out.size);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool StartsWithWord(const char* p, const char* last, const char* word) {
  for (; *word != '\0'; ++p, ++word) {
    if (p == last || (*p | 0x20) != *word) return false;
  }
  return true;
}

// The end of the longest prefix of [p, last) that is a number of the format, or null.
const char* MatchNumber(const char* p, const char* last, std::chars_format format) {
  if (p != last && *p == '-') ++p;
  if (StartsWithWord(p, last, "infinity")) return p + 8;
  if (StartsWithWord(p, last, "inf")) return p + 3;
  if (StartsWithWord(p, last, "nan")) {
    p += 3;
    if (p != last && *p == '(') {
      const char* q = p + 1;
      while (q != last && (IsDigit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_')) ++q;
      if (q != last && *q == ')') return q + 1;
    }
    return p;
  }
  const char* start = p;
  while (p != last && IsDigit(*p)) ++p;
  bool any = p != start;
  if (p != last && *p == '.') {
    const char* fraction = ++p;
    while (p != last && IsDigit(*p)) ++p;
    any = any || p != fraction;
  }
  if (!any) return nullptr;
  const bool fixed = (static_cast<int>(format) & static_cast<int>(std::chars_format::fixed)) != 0;
  const bool scientific = (static_cast<int>(format) & static_cast<int>(std::chars_format::scientific)) != 0;
  if (scientific && p != last && (*p | 0x20) == 'e') {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    const char* digits = q;
    while (q != last && IsDigit(*q)) ++q;
    if (q != digits) return q;
  }
  // Scientific alone requires the exponent.
  return fixed ? p : nullptr;
}

template <class T>
std::from_chars_result Read(const char* first, const char* last, T& value, std::chars_format format) {
  if (format == std::chars_format::hex) return {first, std::errc::invalid_argument};
  const char* end = MatchNumber(first, last, format);
  if (end == nullptr) return {first, std::errc::invalid_argument};
  // strtod needs the number terminated; a copy on the stack unless it is unusually long.
  const auto size = static_cast<std::size_t>(end - first);
  char buffer[128];
  std::string longText;
  const char* text = buffer;
  if (size < sizeof buffer) {
    std::memcpy(buffer, first, size);
    buffer[size] = '\0';
  } else {
    longText.assign(first, end);
    text = longText.c_str();
  }
  errno = 0;
  T parsed;
  if constexpr (std::is_same_v<T, float>) {
    parsed = std::strtof(text, nullptr);
  } else {
    parsed = std::strtod(text, nullptr);
  }
  // Beyond the type's range either way: an overflow, or a non-zero number that reads as zero.
  if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {end, std::errc::result_out_of_range};
  value = parsed;
  return {end, std::errc()};
}

}  // namespace

std::to_chars_result ShortestChars(char* first, char* last, float value) { return Shortest(first, last, value); }
std::to_chars_result ShortestChars(char* first, char* last, double value) { return Shortest(first, last, value); }

std::to_chars_result ScientificChars(char* first, char* last, double value, int precision) {
  char text[512];
  const int n = std::snprintf(text, sizeof text, "%.*e", precision, value);
  if (n < 0 || n >= static_cast<int>(sizeof text)) return {last, std::errc::value_too_large};
  return Put(first, last, text, static_cast<std::size_t>(n));
}

std::from_chars_result ReadChars(const char* first, const char* last, float& value, std::chars_format format) {
  return Read(first, last, value, format);
}
std::from_chars_result ReadChars(const char* first, const char* last, double& value, std::chars_format format) {
  return Read(first, last, value, format);
}

}  // namespace engine::compat_fallback
