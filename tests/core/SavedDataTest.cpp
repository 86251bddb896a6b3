#include "core/SavedData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace com::orvane::core {
namespace {

using namespace std::chrono;
using Kind = CoreEnums::DataTypeForSavingData;

DateTime At(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0) {
  return local_days{year{y} / mo / d} + hours{h} + minutes{mi} + seconds{s};
}

// Collects what a listener hears.
template <class T>
struct Heard {
  std::vector<T> values;
  // The callback captures this, so a Heard must outlive the saved value that it listens to. The
  // tests declare it first for that reason.
  engine::Callback<T> Listener() {
    return engine::Callback<T>::FromCallable([this](T v) { values.push_back(v); });
  }
};

class SavedDataTest : public ::testing::Test {
 protected:
  // The engine has to be installed before CurrentSettings() is used, so this happens in the
  // constructor, ahead of every test body.
  SavedDataTest() { engine::Application::Install(engine_); }
  engine::SettingsStore& Store() { return engine::CurrentSettings(); }

  engine::Engine engine_;
  engine::LogCapture log_;
};

TEST_F(SavedDataTest, FirstConstructionWritesTheDefaultAndLaterOnesKeepTheStoredValue) {
  SavedData<double> first("SD_GOLD", 250.0);
  EXPECT_EQ(Store().GetString("SD_GOLD"), "250");

  // The default of 0 is ignored because the key already has an entry.
  SavedData<double> second("SD_GOLD", 0.0);
  EXPECT_EQ(Store().GetString("SD_GOLD"), "250");
  EXPECT_EQ(second.GetData().Value(), 250.0);
}

TEST_F(SavedDataTest, EachKindIsStoredInItsEncodingAndReadsBack) {
  SavedData<double> d("SD_ENC_DOUBLE", 0.0);
  const struct {
    double value;
    const char* text;
    double readBack;
  } doubles[] = {
      {250.75, "250.75", 250.75},
      {1e15, "1E+15", 1e15},
      {1e14, "100000000000000", 1e14},
      {0.00001, "0.00001", 0.00001},
      {0.0000015, "1.5E-06", 0.0000015},
      {-42.5, "-42.5", -42.5},
      // More than 15 significant digits read back rounded to 15.
      {1234567890.123456789, "1234567890.12346", 1234567890.12346},
      {0.1 + 0.2, "0.3", 0.3},
  };
  for (const auto& c : doubles) {
    d.SetData(c.value);
    EXPECT_EQ(Store().GetString("SD_ENC_DOUBLE"), c.text) << c.value;
    // The fallback of -1 comes back because the key holds text and not a float.
    EXPECT_EQ(Store().GetFloat("SD_ENC_DOUBLE", -1.0f), -1.0f) << "a double never goes through the float";
    EXPECT_EQ(d.GetData().Value(), c.readBack) << c.text;
  }

  SavedData<bool> b("SD_ENC_BOOL", false);
  b.SetData(true);
  // The fallback of -1 tells a missing entry apart from a stored 0, which matters for the false
  // case below.
  EXPECT_EQ(Store().GetInt("SD_ENC_BOOL", -1), 1);
  EXPECT_TRUE(b.GetData().Value());
  b.SetData(false);
  EXPECT_EQ(Store().GetInt("SD_ENC_BOOL", -1), 0);

  SavedData<int> i("SD_ENC_INT", 0);
  i.SetData(-7);
  EXPECT_EQ(Store().GetInt("SD_ENC_INT"), -7);

  SavedData<float> f("SD_ENC_FLOAT", 0.0f);
  f.SetData(2.5f);
  EXPECT_EQ(Store().GetFloat("SD_ENC_FLOAT"), 2.5f);
  EXPECT_EQ(f.GetData().Value(), 2.5f);

  SavedData<std::string> s("SD_ENC_STRING", "");
  s.SetData("a b,c");
  EXPECT_EQ(Store().GetString("SD_ENC_STRING"), "a b,c");

  SavedData<DateTime> t("SD_ENC_DATE", At(2020, 1, 1));
  t.SetData(At(2024, 12, 25, 7, 8, 9));
  EXPECT_EQ(Store().GetString("SD_ENC_DATE"), "12/25/2024 07:08:09");
  EXPECT_EQ(t.GetData().Value(), At(2024, 12, 25, 7, 8, 9));
}

TEST_F(SavedDataTest, OnlyAStoredOneReadsAsTrue) {
  SavedData<bool> b("SD_BOOL_RULE", true);
  for (const auto& [stored, value] : std::vector<std::pair<int, bool>>{{1, true}, {2, false}, {0, false}, {-1, false}}) {
    // Writes to the store directly, since SetData could not produce a 2 or a -1.
    Store().SetInt("SD_BOOL_RULE", stored);
    EXPECT_EQ(b.GetData().Value(), value) << stored;
  }
}

TEST_F(SavedDataTest, AKeyWithoutEntryReadsAsItsKindsDefault) {
  SavedData<bool> b("SD_ABSENT_BOOL", true);
  SavedData<int> i("SD_ABSENT_INT", 5);
  SavedData<float> f("SD_ABSENT_FLOAT", 5.0f);
  SavedData<double> d("SD_ABSENT_DOUBLE", 5.0);
  SavedData<std::string> s("SD_ABSENT_STRING", "x");
  SavedData<DateTime> t("SD_ABSENT_DATE", At(2030, 6, 1));
  // The constructors above wrote defaults that differ from those of their kinds. Once the entries
  // are gone, the reads show that an object does not remember its constructor default: the int
  // reads 0, not 5.
  Store().DeleteAll();

  EXPECT_FALSE(b.GetData().Value());
  EXPECT_EQ(i.GetData().Value(), 0);
  EXPECT_EQ(f.GetData().Value(), 0.0f);
  EXPECT_EQ(d.GetData().Value(), 0.0);
  EXPECT_EQ(s.GetData().Value(), "");
  EXPECT_EQ(t.GetData().Value(), At(2020, 1, 1));
  EXPECT_FALSE(Store().HasKey("SD_ABSENT_DOUBLE")) << "reading writes nothing";
}

TEST_F(SavedDataTest, AConstructorListenerHearsTheStoredValueExactlyOnce) {
  // The entry exists before construction, so the listener must hear 99.5 and not the default of 5.
  Store().SetString("SD_LISTEN_STORED", "99.5");
  Heard<double> stored;
  SavedData<double> a("SD_LISTEN_STORED", 5.0, stored.Listener());
  EXPECT_EQ(stored.values, std::vector<double>{99.5});

  Heard<double> fresh;
  SavedData<double> b("SD_LISTEN_FRESH", 5.0, fresh.Listener());
  EXPECT_EQ(fresh.values, std::vector<double>{5.0});

  // After construction it hears every write through its object, as the value now reads back.
  a.SetData(1.0 / 3);
  // The listener gets the value decoded from the store, not the argument of SetData. One third was
  // cut to 15 digits on the way.
  EXPECT_EQ(stored.values, (std::vector<double>{99.5, 0.333333333333333}));
}

TEST_F(SavedDataTest, SameKeySharesTheValueButNotTheListeners) {
  Heard<int> heardA;
  Heard<int> heardB;
  SavedData<int> a("SD_SHARED", 1, heardA.Listener());
  SavedData<int> b("SD_SHARED", 2, heardB.Listener());
  EXPECT_EQ(b.GetData().Value(), 1);

  a.SetData(10);
  EXPECT_EQ(b.GetData().Value(), 10);
  b.SetData(20);
  EXPECT_EQ(a.GetData().Value(), 20);
  // Each list starts with 1, because b found the entry that a had written and dropped its own
  // default of 2. The later writes reach just the listener of the object they went through.
  EXPECT_EQ(heardA.values, (std::vector<int>{1, 10}));
  EXPECT_EQ(heardB.values, (std::vector<int>{1, 20}));
}

TEST_F(SavedDataTest, AStoredTextThatDoesNotParseIsAReadFailureAndStaysAsItIs) {
  const struct {
    const char* key;
    const char* text;
  } damaged[] = {{"SD_BAD_DOUBLE", "12abc"}, {"SD_BAD_DOUBLE_EMPTY", ""}, {"SD_BAD_DATE", "13/45/2020 00:00:00"}};
  // Has to run before the saved values are constructed; otherwise they would find no entry and
  // write their valid defaults.
  for (const auto& c : damaged) Store().SetString(c.key, c.text);

  Heard<double> heard;
  SavedData<double> d("SD_BAD_DOUBLE", 7.0, heard.Listener());
  EXPECT_TRUE(heard.values.empty()) << "no value to tell";
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "SD_BAD_DOUBLE"));
  // The failure carries the offending text, and neither construction nor reading replaces the
  // entry, so the damaged data can still be examined.
  Result<double> read = d.GetData();
  ASSERT_FALSE(read.Ok());
  EXPECT_NE(read.Error().find("12abc"), std::string::npos) << read.Error();
  EXPECT_EQ(Store().GetString("SD_BAD_DOUBLE"), "12abc");

  // An empty text is an existing entry, so it is a parse failure and not treated like an absent
  // key.
  EXPECT_FALSE(SavedData<double>("SD_BAD_DOUBLE_EMPTY", 1.0).GetData().Ok());
  EXPECT_FALSE(SavedData<DateTime>("SD_BAD_DATE", At(2021, 1, 1)).GetData().Ok());
  EXPECT_EQ(Store().GetString("SD_BAD_DATE"), "13/45/2020 00:00:00");

  // A write repairs it, and the listener hears the new value.
  d.SetData(3.0);
  EXPECT_EQ(d.GetData().Value(), 3.0);
  EXPECT_EQ(heard.values, std::vector<double>{3.0});
}

TEST_F(SavedDataTest, ADateOutsideTheCalendarsYearsIsRefusedAndTheEdgesAreKept) {
  Heard<DateTime> heard;
  SavedData<DateTime> t("SD_FAR_DATE", At(2020, 1, 1), heard.Listener());
  heard.values.clear();
  const DateTime lastDay = At(32767, 12, 31, 23, 59, 59);
  const DateTime firstDay = At(-32767, 1, 1);
  for (const DateTime beyond : {lastDay + seconds{1}, firstDay - microseconds{1}, lastDay + days{400 * 366}}) {
    log_.Clear();
    t.SetData(beyond);
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "Saved data 'SD_FAR_DATE' refused"));
    EXPECT_EQ(Store().GetString("SD_FAR_DATE"), "1/1/2020 00:00:00");
  }
  EXPECT_TRUE(heard.values.empty());
  for (const DateTime edge : {lastDay, firstDay}) {
    t.SetData(edge);
    EXPECT_EQ(t.GetData().Value(), edge);
  }
}

TEST_F(SavedDataTest, ATypeWithoutStoredKindWritesNothingAndReadsTheKeyAsAnInt) {
  Heard<long long> heard;
  // long long is not one of the storable kinds. Construction still compiles and runs, but it logs
  // an error instead of writing the default.
  SavedData<long long> big("SD_UNDEFINED", 5, heard.Listener());
  EXPECT_EQ(log_.Count("Invalid DataType for Value : 5"), 1);
  EXPECT_FALSE(Store().HasKey("SD_UNDEFINED"));
  EXPECT_EQ(big.GetData().Value(), 0);

  big.SetData(9);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "Invalid DataType for Value : 9"));
  EXPECT_FALSE(Store().HasKey("SD_UNDEFINED"));

  // An int put under the key by other means is what GetData reports, even though this object
  // cannot write one.
  Store().SetInt("SD_UNDEFINED", 3);
  EXPECT_EQ(big.GetData().Value(), 3);
  // The listener was called once at construction with what the key reads as, never by a write.
  EXPECT_EQ(heard.values, std::vector<long long>{0});
}

enum class Grade : std::uint8_t { Low = 1, High = 200 };

TEST_F(SavedDataTest, AStoredIntThatDoesNotFitAValueTypeWithoutStoredKindIsATypeMismatch) {
  SavedData<short> narrow("SD_NARROW", 0);
  SavedData<unsigned> positive("SD_POSITIVE", 0u);
  SavedData<Grade> grade("SD_GRADE", Grade::Low);
  struct Case {
    const char* key;
    int stored;
    std::function<std::string()> read;  // the error, "" when it reads
    bool fits;
  };
  const Case cases[] = {
      {"SD_NARROW", 70000, [&] { return narrow.GetData().Error(); }, false},
      {"SD_NARROW", -32768, [&] { return narrow.GetData().Error(); }, true},
      {"SD_POSITIVE", -1, [&] { return positive.GetData().Error(); }, false},
      {"SD_POSITIVE", 2147483647, [&] { return positive.GetData().Error(); }, true},
      {"SD_GRADE", 300, [&] { return grade.GetData().Error(); }, false},
      {"SD_GRADE", 200, [&] { return grade.GetData().Error(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
    Store().SetInt(c.key, c.stored);
    const std::string error = c.read();
    EXPECT_EQ(error.empty(), c.fits) << error;
    if (!c.fits) {
      EXPECT_EQ(error, "saved data '" + std::string(c.key) + "': type mismatch: the stored int " +
                                  std::to_string(c.stored) + " does not fit the value's type");
    }
  }
  Store().SetInt("SD_GRADE", 200);
  EXPECT_EQ(grade.GetData().Value(), Grade::High);
}

TEST_F(SavedDataTest, KeysAreListedOncePerValueTypeInOrderOfFirstUse) {
  // Gives the index of a key that is listed exactly once, and -1 if it is missing or repeated, so
  // one check covers both faults.
  auto position = [](const std::vector<std::string>& keys, const std::string& key) {
    return std::count(keys.begin(), keys.end(), key) == 1 ? std::find(keys.begin(), keys.end(), key) - keys.begin() : -1;
  };
  SavedData<int> a("SD_KEYS_B", 0);
  SavedData<int> b("SD_KEYS_A", 0);
  SavedData<int> c("SD_KEYS_B", 0);
  SavedData<float> d("SD_KEYS_FLOAT", 0.0f);

  const auto& ints = SavedData<int>::ListOfKeys();
  ASSERT_GE(position(ints, "SD_KEYS_B"), 0);
  // The lists are static and may already hold keys from other tests, so positions are compared
  // with each other and not with fixed numbers. The second use of SD_KEYS_B adds nothing and does
  // not move it.
  EXPECT_EQ(position(ints, "SD_KEYS_A"), position(ints, "SD_KEYS_B") + 1);
  EXPECT_EQ(position(ints, "SD_KEYS_FLOAT"), -1);
  EXPECT_GE(position(SavedData<float>::ListOfKeys(), "SD_KEYS_FLOAT"), 0);
}

}  // namespace
}  // namespace com::orvane::core
