#pragma once
// How each kind of saved value is held in the settings store, as pure functions: what is written
// for a value, what is read when the key is absent, and how what was read becomes the value again.
// Only bool, 32-bit int, float, double, string and DateTime have an encoding; SavedDataKind<T>
// says whether T is one of them.
//
//   kind      stored as            absent key reads     value of the absent key
//   bool      int 1 / 0            0                    false (only a stored 1 is true)
//   int       int                  0                    0
//   float     float                0                    0
//   double    text, 15 digits      "0"                  0
//   string    text, as is          ""                   empty
//   DateTime  text "M/d/yyyy HH:mm:ss[.ffffff]"  "1/1/2020 00:00:00"  1 January 2020, 00:00:00
//
// Texts are culture-independent ('.' as decimal separator, no group separators), so a stored value
// reads the same on every device. A stored double or date-time text that does not parse decodes to
// a failure; the other kinds always decode.

#include <chrono>
#include <string>
#include <string_view>

#include "core/Result.h"

namespace com::orvane::core {

// A local (wall-clock) date and time, to the microsecond.
using DateTime = std::chrono::local_time<std::chrono::microseconds>;

template <class T>
struct SavedDataEncoding;  // left undefined: T has no stored encoding

template <class T>
concept SavedDataKind = requires { typename SavedDataEncoding<T>::Stored; };

template <>
struct SavedDataEncoding<bool> {
  using Stored = int;
  static Stored Absent() { return 0; }
  static Stored Encode(bool value) { return value ? 1 : 0; }
  // Any stored int but 1 (2 included) reads as false.
  static Result<bool> Decode(Stored stored) { return Result<bool>::Success(stored == 1); }
};

template <>
struct SavedDataEncoding<int> {
  using Stored = int;
  static Stored Absent() { return 0; }
  static Stored Encode(int value) { return value; }
  static Result<int> Decode(Stored stored) { return Result<int>::Success(stored); }
};

template <>
struct SavedDataEncoding<float> {
  using Stored = float;
  static Stored Absent() { return 0.0f; }
  static Stored Encode(float value) { return value; }
  static Result<float> Decode(Stored stored) { return Result<float>::Success(stored); }
};

// Never through the store's single-precision float: the general text form with 15 significant
// digits, plain while the decimal exponent is in -5..14 ("250", "250.75", "0.00001"), otherwise
// mantissa, 'E', sign and at least two exponent digits ("1E+15", "1.5E-06"). A value with at most
// 15 significant digits reads back equal; one with more reads back rounded to 15. Non-finite
// values are "NaN", "Infinity" and "-Infinity". Magnitudes whose 15-digit rounding would overflow
// are written as the largest 15-digit value, 1.79769313486231E+308, so every text reads back.
template <>
struct SavedDataEncoding<double> {
  using Stored = std::string;
  static Stored Absent() { return "0"; }
  static Stored Encode(double value);
  // The same text written into `out`, reusing its buffer.
  static void EncodeInto(double value, std::string& out);
  // Accepts exactly what Encode writes and any other plain or exponent form ("2.5e3"); no blanks,
  // no leading '+', no group separators. Out of the double range is a failure.
  static Result<double> Decode(std::string_view stored);
};

template <>
struct SavedDataEncoding<std::string> {
  using Stored = std::string;
  static Stored Absent() { return {}; }
  static Stored Encode(std::string value) { return value; }
  static Result<std::string> Decode(std::string_view stored) {
    return Result<std::string>::Success(std::string(stored));
  }
};

// Month and day without leading zeros, a year of at least four digits, a 24-hour time with two
// digits each, then the fraction of the second only when it is not zero, without trailing zeros:
// "1/1/2020 00:00:00", "12/25/2024 07:08:09.5".
template <>
struct SavedDataEncoding<DateTime> {
  using Stored = std::string;
  static Stored Absent() { return "1/1/2020 00:00:00"; }
  // Whether the value's year lies in the calendar's -32767..32767; Encode of any other value would
  // wrap the year and write a different date, so the caller refuses it.
  static bool Encodable(DateTime value);
  static Stored Encode(DateTime value);
  // Month, day and hour take one or two digits, minutes and seconds two, the fraction one to six;
  // the date must exist and the time lie in 00:00:00 to 23:59:59.999999.
  static Result<DateTime> Decode(std::string_view stored);
};

}  // namespace com::orvane::core
