#pragma once
// A finite double taken as its decimal value to 15 significant digits (correctly rounded from the
// binary value). Texts for people and for the settings store are built from these digits, so that
// binary noise beyond the 15th digit never changes a text, and rounding to a number of decimals is
// exact decimal arithmetic (a written 2.5 is a half, whatever its binary form).

#include <array>
#include <string>

namespace com::orvane::core {

class DecimalNumber {
 public:
  static constexpr int kSignificantDigits = 15;

  // value must be finite.
  static DecimalNumber FromDouble(double value);

  bool IsZero() const { return count_ == 0; }
  bool Negative() const { return negative_; }
  // Decimal exponent of the leading digit in scientific notation (0 for zero).
  int Exponent() const { return count_ == 0 ? 0 : pointPos_ - 1; }

  // The value divided by 10^power, exactly.
  DecimalNumber DividedByPowerOfTen(int power) const;

  // Rounded half away from zero to the given number of decimals (>= 0), written with exactly that
  // many decimals and '.' as separator, no group separators. leadingZero: whether an integer part
  // of 0 is written ("0.50") or left out (".50"). A value that rounds to zero has no sign.
  std::string ToFixed(int decimals, bool leadingZero) const;

  // General form: plain digits while the exponent is in -5..14, otherwise mantissa, 'E', sign and
  // at least two exponent digits ("1E+15", "1.5E-06"). Trailing zeros are dropped; a negative zero
  // is written "-0".
  std::string ToGeneral() const;
  // The same text written into `out`, which keeps its buffer (no allocation once it is large
  // enough).
  void WriteGeneral(std::string& out) const;

 private:
  // Value = 0.d0 d1 ... d(count-1) x 10^pointPos; no leading or trailing zero digits.
  std::array<char, kSignificantDigits> digits_{};
  int count_ = 0;
  int pointPos_ = 0;
  bool negative_ = false;

  char DigitAt(long index) const {
    return index >= 0 && index < count_ ? digits_[static_cast<std::size_t>(index)] : '0';
  }
};

}  // namespace com::orvane::core
