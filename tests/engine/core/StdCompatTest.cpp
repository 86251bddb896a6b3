// The web build's number-text fallbacks must write and read exactly what the native standard
// library does, or stored settings and printed runs would differ between the two builds.

#include "engine/core/StdCompat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// What both builds must write: the shortest form that reads back, fixed or scientific.
TEST(StdCompat, WritesTheShortestTextThatReadsBack) {
  // The text depends on the type: 123456789 as a float is 123456792, since floats between 2^26 and
  // 2^27 lie 8 apart. Fixed notation wins when it is no longer than scientific: 100 against 1e+02,
  // while 1e+10 beats 10000000000.
  const struct {
    double value;
    bool asFloat;
    const char* text;
  } cases[] = {{0.1, true, "0.1"},       {0.1, false, "0.1"},     {1.0 / 3, true, "0.33333334"},
               {1.0 / 3, false, "0.3333333333333333"},            {100, true, "100"},
               {1e10, true, "1e+10"},    {1e-5, false, "1e-05"},  {123456789, true, "123456792"},
               {-0.0, true, "-0"},       {0.5, false, "0.5"},     {1.5e-7, false, "1.5e-07"},
               {144115188075855872.0, false, "144115188075855872"}};
  for (const auto& c : cases) {
    char buffer[64];
    const auto r = c.asFloat ? engine::compat::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(c.value))
                             : engine::compat::to_chars(buffer, buffer + sizeof buffer, c.value);
    EXPECT_EQ(std::string(buffer, r.ptr), c.text);
    double back = 0;
    const auto read = engine::compat::from_chars(buffer, r.ptr, back);
    EXPECT_EQ(read.ptr, r.ptr);
    // Float rows are read back as a double, where "0.33333334" is not 1.0 / 3, so the value is
    // compared for double rows alone.
    if (!c.asFloat) {
      EXPECT_EQ(back, c.value);
    }
  }
}

#if !defined(__EMSCRIPTEN__)
// Natively the fallbacks are held to the standard library's own, on many values.
using engine::compat_fallback::ReadChars;
using engine::compat_fallback::ScientificChars;
using engine::compat_fallback::ShortestChars;

template <class T>
std::string Native(T value) {
  // Ample room: the longest shortest-form double takes 24 characters.
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, r.ptr);
}

template <class T>
std::string Fallback(T value) {
  char buffer[64];
  const auto r = ShortestChars(buffer, buffer + sizeof buffer, value);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buffer, r.ptr);
}

template <class T>
std::vector<T> Values() {
  using Bits = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
  std::vector<T> values = {0, -T(0), 1, -1, T(0.1), T(0.5), T(1) / 3, T(100), T(1e10), T(123456789), T(1e-5),
                           T(1e-4), T(0.001), T(1e15), T(1e16), T(1e17), T(1e21), T(1e22), T(1.5e-7),
                           std::numeric_limits<T>::max(), std::numeric_limits<T>::min(),
                           std::numeric_limits<T>::denorm_min(), std::numeric_limits<T>::infinity(),
                           -std::numeric_limits<T>::infinity(), std::numeric_limits<T>::quiet_NaN()};
  // Powers of two (lopsided rounding intervals) and the numbers games store: short decimals.
  for (int e = std::numeric_limits<T>::min_exponent - 30; e < std::numeric_limits<T>::max_exponent; ++e) {
    // Starting 30 below min_exponent reaches the subnormals; for float the first few underflow to
    // 0. The loop stops short of max_exponent because that power would overflow to infinity.
    values.push_back(std::ldexp(T(1), e));
  }
  // 0.00 to 199.99 in steps of a hundredth.
  for (int i = 0; i < 20000; ++i) values.push_back(static_cast<T>(i) / 100);
  // A fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937_64 random(7);
  for (int i = 0; i < 50000; ++i) {
    // Random bit patterns spread over the exponent range, which evenly spread values would not.
    // NaN patterns are skipped; the list above already holds a quiet NaN.
    const T v = engine::compat::bit_cast<T>(static_cast<Bits>(random()));
    if (!std::isnan(v)) values.push_back(v);
  }
  return values;
}

template <class T>
void ExpectShortestMatches() {
  int mismatches = 0;
  for (const T v : Values<T>()) {
    const std::string native = Native(v);
    // Counts each mismatch but prints the first five alone, so a broad failure stays readable.
    if (Fallback(v) != native && ++mismatches <= 5) ADD_FAILURE() << native << " written as " << Fallback(v);
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(StdCompat, ShortestFloatTextMatchesTheStandardLibrary) { ExpectShortestMatches<float>(); }
TEST(StdCompat, ShortestDoubleTextMatchesTheStandardLibrary) { ExpectShortestMatches<double>(); }

TEST(StdCompat, ScientificWithPrecisionMatchesTheStandardLibrary) {
  for (const double v : Values<double>()) {
    // Rounds to 1, 7 and 15 significant digits.
    for (int precision : {0, 6, 14}) {
      char a[512], b[512];
      const auto ra = std::to_chars(a, a + sizeof a, v, std::chars_format::scientific, precision);
      const auto rb = ScientificChars(b, b + sizeof b, v, precision);
      ASSERT_EQ(std::string(a, ra.ptr), std::string(b, rb.ptr)) << precision;
    }
  }
}

TEST(StdCompat, ReadsBackWhatTheStandardLibraryReads) {
  // Beside plain numbers: text that stops being a number partway ("-1.25e3x"), text that is none
  // ("+1", " 1", ""), names for infinity and NaN, and magnitudes outside a type's range. "3.5e38"
  // fits a double but not a float.
  std::vector<std::string> texts = {"0", "-0", "1", "0.5", ".5", "5.", "1e5", "1E+05", "1e-5", "1e", "1e+",
                                    "-1.25e3x", "+1", " 1", "", "-", ".", "inf", "-INF", "infinity", "infx",
                                    "nan", "nan(abc)", "nan(", "1e400", "-1e400", "1e-400", "1e-310",
                                    "3.4e38", "3.5e38", "1e-46", "1e-40", "123456789012345678901234567890",
                                    "0x10", "00012", "1.5.5", "7e0005"};
  for (const double v : Values<double>()) texts.push_back(Native(v));
  // The formats part ways on the exponent: fixed reads "1e5" as 1 and stops at the e, while
  // scientific refuses "1" for having none.
  for (const auto format : {std::chars_format::general, std::chars_format::scientific, std::chars_format::fixed}) {
    for (const std::string& text : texts) {
      const char* first = text.data();
      const char* last = first + text.size();
      // The start value of 42 shows whether both readers treat the target alike when they fail.
      double nd = 42, fd = 42;
      const auto n = std::from_chars(first, last, nd, format);
      const auto f = ReadChars(first, last, fd, format);
      ASSERT_EQ(n.ec, f.ec) << text;
      ASSERT_EQ(n.ptr, f.ptr) << text;
      // Compares bits rather than values, because 0 and -0 compare equal and a NaN differs from
      // itself.
      ASSERT_EQ(engine::compat::bit_cast<uint64_t>(nd), engine::compat::bit_cast<uint64_t>(fd)) << text;
      float nf = 42, ff = 42;
      const auto n32 = std::from_chars(first, last, nf, format);
      const auto f32 = ReadChars(first, last, ff, format);
      ASSERT_EQ(n32.ec, f32.ec) << text;
      ASSERT_EQ(n32.ptr, f32.ptr) << text;
      ASSERT_EQ(engine::compat::bit_cast<uint32_t>(nf), engine::compat::bit_cast<uint32_t>(ff)) << text;
    }
  }
}

#endif

TEST(StdCompat, ShortTextIsRefusedWithoutOverflow) {
  // "0.125" needs five characters and is refused; "0.5" fills the three exactly, as no terminator
  // is written.
  char buffer[3];
  EXPECT_EQ(engine::compat_fallback::ShortestChars(buffer, buffer + sizeof buffer, 0.125).ec,
            std::errc::value_too_large);
  EXPECT_EQ(engine::compat_fallback::ShortestChars(buffer, buffer + sizeof buffer, 0.5).ec, std::errc());
}

}  // namespace
