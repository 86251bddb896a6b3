/*
 * Converts doubles and date-times to the text kept in the settings store and back. A double passes
 * through DecimalNumber on the way out and from_chars on the way in; a date-time is split into
 * calendar fields and read again by FieldReader. Both decoders must consume the entire text, and
 * otherwise return a failure that quotes it. The date-time encoder does not check its range
 * itself, so callers ask Encodable first.
 */
#include "core/SavedDataEncoding.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <system_error>

#include "core/DecimalNumber.h"
#include "engine/core/StdCompat.h"

namespace com::orvane::core {
namespace {

// Beyond this, rounding to 15 digits gives 1.79769313486232E+308, which is out of the double range.
constexpr double kLargestFifteenDigitDouble = 1.79769313486231e308;

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  out.append(text);
  out += '"';
  return out;
}

// Reads fixed-width fields of a date-time text from left to right.
class FieldReader {
 public:
  explicit FieldReader(std::string_view text) : text_(text) {}

  // Takes as many digits as it can up to maxCount and leaves the rest: on "123", Digits(1, 2)
  // gives 12 and the next Accept('/') meets the 3 and fails. With too few digits the position does
  // not move.
  std::optional<int> Digits(std::size_t minCount, std::size_t maxCount) {
    std::size_t n = 0;
    int value = 0;
    while (n < maxCount && pos_ + n < text_.size() && text_[pos_ + n] >= '0' && text_[pos_ + n] <= '9') {
      value = value * 10 + (text_[pos_ + n] - '0');
      ++n;
    }
    if (n < minCount) return std::nullopt;
    pos_ += n;
    digitsRead_ = n;
    return value;
  }

  bool Accept(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  bool AtEnd() const { return pos_ == text_.size(); }
  std::size_t DigitsRead() const { return digitsRead_; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t digitsRead_ = 0;
};

}  // namespace

std::string SavedDataEncoding<double>::Encode(double value) {
  std::string out;
  EncodeInto(value, out);
  return out;
}

void SavedDataEncoding<double>::EncodeInto(double value, std::string& out) {
  if (std::isnan(value)) {
    out.assign("NaN");
  } else if (std::isinf(value)) {
    out.assign(value > 0 ? "Infinity" : "-Infinity");
  } else {
    // Finite values past the limit are pulled back to it with their sign kept, so the text written
    // can be read again instead of failing in Decode as out of range.
    if (std::fabs(value) > kLargestFifteenDigitDouble) value = std::copysign(kLargestFifteenDigitDouble, value);
    DecimalNumber::FromDouble(value).WriteGeneral(out);
  }
}

Result<double> SavedDataEncoding<double>::Decode(std::string_view stored) {
  double value = 0.0;
  const char* end = stored.data() + stored.size();
  const auto res = engine::compat::from_chars(stored.data(), end, value, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) {
    return Result<double>::Failure("stored number " + Quoted(stored) + " is out of the double range");
  }
  // Comparing res.ptr with end refuses a number followed by anything else, such as "12abc", which
  // from_chars alone would accept as 12.
  if (res.ec != std::errc() || res.ptr != end) {
    return Result<double>::Failure("stored text " + Quoted(stored) + " is not a number");
  }
  return Result<double>::Success(value);
}

bool SavedDataEncoding<DateTime>::Encodable(DateTime value) {
  using namespace std::chrono;
  const DateTime first = local_days{year::min() / January / 1};
  // The upper bound is the midnight after the last day and is itself excluded, so all of 31
  // December up to its final microsecond can be encoded.
  const DateTime afterLast = local_days{year::max() / December / 31} + days{1};
  return value >= first && value < afterLast;
}

std::string SavedDataEncoding<DateTime>::Encode(DateTime value) {
  using namespace std::chrono;
  // floor, not a truncating cast, keeps the time of day non-negative before 1970: one hour before
  // the epoch becomes 31 December 1969, 23:00, not 1 January with minus one hour.
  const local_days day = floor<days>(value);
  const year_month_day date{day};
  const hh_mm_ss<microseconds> time{value - day};

  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%u/%u/%04d %02d:%02d:%02d", static_cast<unsigned>(date.month()),
                        static_cast<unsigned>(date.day()), static_cast<int>(date.year()),
                        static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                        static_cast<int>(time.seconds().count()));
  std::string out(buf, static_cast<std::size_t>(n));
  long long micros = time.subseconds().count();
  if (micros != 0) {
    n = std::snprintf(buf, sizeof buf, ".%06lld", micros);
    // Six padded digits keep the place value, then trailing zeros go: 250000 becomes ".25" and 5
    // becomes ".000005". As micros is not 0, the trimming stops at a non-zero digit.
    std::string fraction(buf, static_cast<std::size_t>(n));
    while (fraction.back() == '0') fraction.pop_back();
    out += fraction;
  }
  return out;
}

Result<DateTime> SavedDataEncoding<DateTime>::Decode(std::string_view stored) {
  using namespace std::chrono;
  const auto fail = [&] {
    return Result<DateTime>::Failure("stored text " + Quoted(stored) + " is not a date-time");
  };

  FieldReader r(stored);
  const auto month = r.Digits(1, 2);
  if (!month || !r.Accept('/')) return fail();
  const auto dayOfMonth = r.Digits(1, 2);
  if (!dayOfMonth || !r.Accept('/')) return fail();
  const bool negativeYear = r.Accept('-');
  // Five digits allow values up to 99999, more than the calendar holds, hence the separate limit
  // check further down.
  const auto yearValue = r.Digits(1, 5);
  if (!yearValue || !r.Accept(' ')) return fail();
  const auto hour = r.Digits(1, 2);
  if (!hour || !r.Accept(':')) return fail();
  const auto minute = r.Digits(2, 2);
  if (!minute || !r.Accept(':')) return fail();
  const auto second = r.Digits(2, 2);
  if (!second) return fail();
  long long micros = 0;
  if (r.Accept('.')) {
    const auto fraction = r.Digits(1, 6);
    if (!fraction) return fail();
    micros = *fraction;
    // Scales the fraction to microseconds by the digits read, leading zeros included: ".25" reads
    // as 25 with two digits and is multiplied by ten four times, giving 250000; ".000005" stays 5.
    for (std::size_t i = r.DigitsRead(); i < 6; ++i) micros *= 10;
  }
  // A seventh fraction digit is still unread here, so such a text is refused, not rounded.
  if (!r.AtEnd()) return fail();
  // Beyond the calendar's years the year field would wrap.
  if (*yearValue > static_cast<int>(std::chrono::year::max())) return fail();

  const year_month_day date{year{negativeYear ? -*yearValue : *yearValue},
                            std::chrono::month{static_cast<unsigned>(*month)},
                            std::chrono::day{static_cast<unsigned>(*dayOfMonth)}};
  // The date must be checked before the conversion to local_days, which would silently turn
  // 2/30/2024 into 1 March. A leap second written as 60 is refused as well.
  if (!date.ok() || *hour > 23 || *minute > 59 || *second > 59) return fail();
  return Result<DateTime>::Success(local_days{date} + hours{*hour} + minutes{*minute} + seconds{*second} +
                                   microseconds{micros});
}

}  // namespace com::orvane::core
