/*
 * Turns a double into at most 15 decimal digits plus the position of the decimal point, then
 * writes texts from those digits alone. FromDouble does the only binary conversion; scaling moves
 * the point, and rounding works on the digit characters. Both writers rely on trailing zeros being
 * stripped and on DigitAt supplying zeros outside the stored digits.
 */
#include "core/DecimalNumber.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "engine/core/StdCompat.h"

namespace com::orvane::core {

DecimalNumber DecimalNumber::FromDouble(double value) {
  DecimalNumber n;
  n.negative_ = std::signbit(value);
  // Scientific with 14 decimals is "d.dddddddddddddde+XX": the 15 correctly rounded digits.
  char buf[32];
  const auto res = engine::compat::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific,
                                 kSignificantDigits - 1);
  if (res.ec != std::errc()) return n;  // not reached for finite values
  const char* e = buf;
  while (e < res.ptr && *e != 'e') ++e;
  int exponent = 0;
  // from_chars accepts a minus sign but not a plus, so the plus is skipped.
  engine::compat::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), res.ptr, exponent);

  std::size_t count = 0;
  for (const char* p = buf; p < e; ++p) {
    if (*p != '.') n.digits_[count++] = *p;
  }
  while (count > 0 && n.digits_[count - 1] == '0') --count;
  n.count_ = static_cast<int>(count);
  // 1234.5 prints as 1.23450000000000e+03, giving digits 12345 and point position 4.
  n.pointPos_ = count == 0 ? 0 : exponent + 1;
  return n;
}

DecimalNumber DecimalNumber::DividedByPowerOfTen(int power) const {
  DecimalNumber n = *this;
  // Zero keeps point position 0 whatever the power.
  if (n.count_ > 0) n.pointPos_ -= power;
  return n;
}

std::string DecimalNumber::ToFixed(int decimals, bool leadingZero) const {
  DecimalNumber r = *this;
  // Number of leading digits that survive; it is zero or negative when the value starts below the
  // last kept decimal.
  const long keep = static_cast<long>(pointPos_) + decimals;
  if (keep < count_) {
    // A negative keep means the value is under a tenth of the last place, so it rounds to zero.
    const bool up = keep >= 0 && digits_[static_cast<std::size_t>(keep)] >= '5';
    r.count_ = keep > 0 ? static_cast<int>(keep) : 0;
    if (up) {
      int i = r.count_ - 1;
      while (i >= 0 && r.digits_[static_cast<std::size_t>(i)] == '9') --i;
      if (i >= 0) {
        ++r.digits_[static_cast<std::size_t>(i)];
        r.count_ = i + 1;
      } else {
        // Carry out of the leading digit (or a lone half below it): one unit in a higher place.
        r.digits_[0] = '1';
        r.count_ = 1;
        // 9.96 to one decimal keeps 99, carries out and becomes digit 1 with point position 2,
        // written 10.0.
        r.pointPos_ = pointPos_ + 1;
      }
    }
    while (r.count_ > 0 && r.digits_[static_cast<std::size_t>(r.count_ - 1)] == '0') --r.count_;
  }

  std::string out;
  if (r.negative_ && r.count_ > 0) out += '-';
  if (r.count_ > 0 && r.pointPos_ > 0) {
    for (long i = 0; i < r.pointPos_; ++i) out += r.DigitAt(i);
  } else if (leadingZero) {
    out += '0';
  }
  if (decimals > 0) {
    out += '.';
    // Starts at the point, so 0.05 with point position -1 yields a padding zero before its 5.
    for (long i = r.pointPos_; i < static_cast<long>(r.pointPos_) + decimals; ++i) out += r.DigitAt(i);
  }
  return out;
}

std::string DecimalNumber::ToGeneral() const {
  std::string out;
  WriteGeneral(out);
  return out;
}

void DecimalNumber::WriteGeneral(std::string& out) const {
  out.clear();
  if (count_ == 0) {
    out += negative_ ? "-0" : "0";
    return;
  }
  if (negative_) out += '-';
  const int exponent = pointPos_ - 1;
  if (exponent >= -5 && exponent <= 14) {
    if (pointPos_ > 0) {
      for (long i = 0; i < pointPos_; ++i) out += DigitAt(i);
      if (count_ > pointPos_) {
        out += '.';
        for (long i = pointPos_; i < count_; ++i) out += DigitAt(i);
      }
    } else {
      out += "0.";
      // 0.00001234 has point position -4, hence four zeros before its digits.
      out.append(static_cast<std::size_t>(-pointPos_), '0');
      for (long i = 0; i < count_; ++i) out += DigitAt(i);
    }
    return;
  }
  out += digits_[0];
  if (count_ > 1) {
    out += '.';
    for (long i = 1; i < count_; ++i) out += DigitAt(i);
  }
  out += 'E';
  out += exponent < 0 ? '-' : '+';
  const int magnitude = std::abs(exponent);
  if (magnitude < 10) out += '0';
  char digits[8];
  const auto written = engine::compat::to_chars(digits, digits + sizeof digits, magnitude);
  out.append(digits, written.ptr);
}

}  // namespace com::orvane::core
