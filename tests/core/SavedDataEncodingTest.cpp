/*
 * Pins down the stored form of each kind of saved value and how it is read back. Encode turns a
 * value into what the settings store keeps, Decode turns that into a Result that may fail, and
 * Absent gives the stored form to decode when a key has no entry. Doubles and dates are kept as
 * text, so most of the cases deal with their exact spelling; existing saved data depends on it.
 * The tests are pure conversions and need no engine or store.
 */
#include "core/SavedDataEncoding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace com::orvane::core {
namespace {

using namespace std::chrono;
using DoubleCoding = SavedDataEncoding<double>;
using DateCoding = SavedDataEncoding<DateTime>;

// Builds a local time by adding the parts to midnight of the given day. The parts are not
// range-checked, so an hour of 24 would roll over into the next day.
DateTime At(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0, long long us = 0) {
  return local_days{year{y} / mo / d} + hours{h} + minutes{mi} + seconds{s} + microseconds{us};
}

TEST(SavedDataEncoding, OnlyTheSixKindsHaveAnEncoding) {
  static_assert(SavedDataKind<bool> && SavedDataKind<int> && SavedDataKind<float>);
  static_assert(SavedDataKind<double> && SavedDataKind<std::string> && SavedDataKind<DateTime>);
  // The match is on the exact type. An unsigned or a long long is not narrowed to int, and a
  // string literal's type is not taken as a string.
  static_assert(!SavedDataKind<long long> && !SavedDataKind<unsigned> && !SavedDataKind<const char*>);
}

// The default goes through the normal decoding path, so the text returned by Absent() has to be
// valid input for Decode().
TEST(SavedDataEncoding, AbsentKeyDecodesToEachKindsDefault) {
  EXPECT_FALSE(SavedDataEncoding<bool>::Decode(SavedDataEncoding<bool>::Absent()).Value());
  EXPECT_EQ(SavedDataEncoding<int>::Decode(SavedDataEncoding<int>::Absent()).Value(), 0);
  EXPECT_EQ(SavedDataEncoding<float>::Decode(SavedDataEncoding<float>::Absent()).Value(), 0.0f);
  EXPECT_EQ(DoubleCoding::Absent(), "0");
  EXPECT_EQ(DoubleCoding::Decode(DoubleCoding::Absent()).Value(), 0.0);
  EXPECT_EQ(SavedDataEncoding<std::string>::Decode(SavedDataEncoding<std::string>::Absent()).Value(), "");
  EXPECT_EQ(DateCoding::Absent(), "1/1/2020 00:00:00");
  EXPECT_EQ(DateCoding::Decode(DateCoding::Absent()).Value(), At(2020, 1, 1));
}

TEST(SavedDataEncoding, BoolIsStoredAsOneOrZeroAndOnlyOneReadsTrue) {
  EXPECT_EQ(SavedDataEncoding<bool>::Encode(true), 1);
  EXPECT_EQ(SavedDataEncoding<bool>::Encode(false), 0);
  const struct {
    int stored;
    bool value;
  } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
  for (const auto& c : cases) EXPECT_EQ(SavedDataEncoding<bool>::Decode(c.stored).Value(), c.value) << c.stored;
}

TEST(SavedDataEncoding, DoubleIsWrittenInGeneralFormWithFifteenDigits) {
  // The value is rounded to 15 digits first, and the form is chosen from the rounded result:
  // 999999999999999.9 becomes 1E+15. Exponents from -5 to 14 are written out plainly, so 0.000015
  // stays as it is while 0.0000015 turns into 1.5E-06. The exponent has a sign and at least two
  // digits.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {250, "250"},
      {250.75, "250.75"},
      {0, "0"},
      {-0.0, "-0"},
      {-42.5, "-42.5"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {1e14, "100000000000000"},
      {123456789012345, "123456789012345"},
      {1e15, "1E+15"},
      {1234567890123456, "1.23456789012346E+15"},
      {999999999999999.9, "1E+15"},
      {0.0001, "0.0001"},
      {0.00001, "0.00001"},
      {0.000015, "0.000015"},
      {0.0000015, "1.5E-06"},
      {-2.5e-10, "-2.5E-10"},
      {1e100, "1E+100"},
      {std::numeric_limits<double>::max(), "1.79769313486231E+308"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
  };
  for (const auto& c : cases) EXPECT_EQ(DoubleCoding::Encode(c.value), c.text) << c.value;
}

TEST(SavedDataEncoding, WrittenDoubleReadsBackEqualOrRoundedToFifteenDigits) {
  // The largest double is a special case. It starts 1.7976931348623157, so ordinary rounding to 15
  // digits would give 1.79769313486232E+308, which is above the range and would not read back. The
  // written text ends in 231 instead, which stays finite.
  const struct {
    double value;
    double readBack;
  } cases[] = {
      {250, 250},
      {250.75, 250.75},
      {1e15, 1e15},
      {-123456.789, -123456.789},
      {9.87654321e-300, 9.87654321e-300},
      {0.1 + 0.2, 0.3},
      {1.0 / 3, 0.333333333333333},
      {1234567890123456789.0, 1.23456789012346e18},
      {std::numeric_limits<double>::denorm_min(), 4.94065645841247e-324},
      {std::numeric_limits<double>::max(), 1.79769313486231e308},
      {-std::numeric_limits<double>::max(), -1.79769313486231e308},
  };
  for (const auto& c : cases) {
    const std::string text = DoubleCoding::Encode(c.value);
    const Result<double> read = DoubleCoding::Decode(text);
    ASSERT_TRUE(read.Ok()) << text << ": " << read.Error();
    EXPECT_EQ(read.Value(), c.readBack) << text;
  }
  // NaN is unequal to itself, so it cannot be a row in the table above and is checked with isnan.
  const Result<double> nan = DoubleCoding::Decode(DoubleCoding::Encode(std::numeric_limits<double>::quiet_NaN()));
  ASSERT_TRUE(nan.Ok());
  EXPECT_TRUE(std::isnan(nan.Value()));
  EXPECT_EQ(DoubleCoding::Decode("-Infinity").Value(), -std::numeric_limits<double>::infinity());
  // Reading is looser than writing: a small e and an exponent without sign or padding are
  // accepted.
  EXPECT_EQ(DoubleCoding::Decode("2.5e3").Value(), 2500.0);
}

TEST(SavedDataEncoding, DoubleTextThatDoesNotParseIsAFailure) {
  // The whole text has to be a number with a point as decimal mark. Spaces, a leading plus, commas
  // and leftover letters fail, and 1e400 fails as out of range instead of turning into infinity.
  for (const char* text : {"", "abc", "250,75", "1.000,5", " 250", "250 ", "+250", "1E", "0x10", "1e400",
                           "12abc"}) {
    const Result<double> read = DoubleCoding::Decode(text);
    EXPECT_FALSE(read.Ok()) << '"' << text << '"';
    EXPECT_NE(read.Error(), "") << '"' << text << '"';
  }
}

TEST(SavedDataEncoding, DateTimeIsWrittenAsMonthDayYearAndTime) {
  // Month and day are not padded, but the year has four digits, so year 5 is 0005. A fraction
  // loses its trailing zeros: 500000 microseconds become .5. The 1969 row lies before the epoch,
  // where the time count is negative, so the seconds must be rounded down for the fraction to come
  // out as .25.
  const struct {
    DateTime value;
    const char* text;
  } cases[] = {
      {At(2020, 1, 1), "1/1/2020 00:00:00"},
      {At(2024, 12, 25, 7, 8, 9), "12/25/2024 07:08:09"},
      {At(2024, 2, 29, 23, 59, 59, 500000), "2/29/2024 23:59:59.5"},
      {At(1999, 6, 30, 12, 0, 0, 1), "6/30/1999 12:00:00.000001"},
      {At(1969, 12, 31, 23, 59, 59, 250000), "12/31/1969 23:59:59.25"},
      {At(5, 3, 1), "3/1/0005 00:00:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateCoding::Encode(c.value), c.text);
    const Result<DateTime> read = DateCoding::Decode(c.text);
    ASSERT_TRUE(read.Ok()) << c.text << ": " << read.Error();
    EXPECT_EQ(read.Value(), c.value) << c.text;
  }
}

TEST(SavedDataEncoding, DateTimeReadsShortFieldsAndRefusesImpossibleOnes) {
  EXPECT_EQ(DateCoding::Decode("01/01/2020 0:00:00").Value(), At(2020, 1, 1));
  // The fraction is read as decimal places, so .12 means 120000 microseconds, not 12.
  EXPECT_EQ(DateCoding::Decode("7/4/2021 9:30:15.12").Value(), At(2021, 7, 4, 9, 30, 15, 120000));
  // Dates are checked against the calendar, so February 29 passes in 2024 and fails in 2023. A
  // fraction needs one to six digits, and nothing may stand before or after the text.
  for (const char* text :
       {"", "x", "1/1/2020", "1/1/2020 00:00", "2/30/2020 00:00:00", "2/29/2023 00:00:00", "13/1/2020 00:00:00",
        "0/1/2020 00:00:00", "1/1/2020 24:00:00", "1/1/2020 00:60:00", "1/1/2020 00:00:60", "1/1/2020 00:00:00 ",
        " 1/1/2020 00:00:00", "1/1/2020T00:00:00", "1/1/2020 00:00:00.", "1/1/2020 00:00:00.1234567",
        "1/1/99999 00:00:00", "2020-01-01 00:00:00"}) {
    const Result<DateTime> read = DateCoding::Decode(text);
    EXPECT_FALSE(read.Ok()) << '"' << text << '"';
  }
}

TEST(SavedDataEncoding, StringIntAndFloatAreStoredAsThemselves) {
  EXPECT_EQ(SavedDataEncoding<std::string>::Encode("a b/ü"), "a b/ü");
  EXPECT_EQ(SavedDataEncoding<std::string>::Decode("1/1/2020").Value(), "1/1/2020");
  // The lowest int is written as a subtraction because 2147483648 does not fit an int before the
  // minus is applied.
  EXPECT_EQ(SavedDataEncoding<int>::Decode(SavedDataEncoding<int>::Encode(-2147483647 - 1)).Value(),
            -2147483647 - 1);
  EXPECT_EQ(SavedDataEncoding<float>::Decode(SavedDataEncoding<float>::Encode(0.1f)).Value(), 0.1f);
}

}  // namespace
}  // namespace com::orvane::core
