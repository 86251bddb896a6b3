/*
 * Checks how JSON values are read into typed fields and written back, including the exact wording
 * of each refusal. Read returns the value, while ReadError turns a LoadError into its text, so
 * that refused inputs can be listed beside the messages they should give. Both start from a
 * value-initialised object and pass a NoLoader, so no scene or asset is needed. The enum and
 * record near the end are registered by namespace-scope objects, before the tests run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

using nlohmann::json;

// Plain values need no loader.
class NoLoader final : public LoadContext {
 public:
  // Both overrides throw a LoadError, so a codec that asked for a reference or an asset by mistake
  // would show up as an unexpected message.
  void ResolveLater(const json&, std::function<HandleTarget*(SceneObject&)>, std::string,
                    std::function<void(HandleTarget*)>) override {
    throw LoadError("no references here");
  }
  DataAsset* ResolveAsset(const json&, std::type_index) override { throw LoadError("no assets here"); }
};

// Gives the message of a refused read. A value that is accepted gives an empty text, which fails
// against the expected message. Exceptions of other types pass through and fail the test.
template <class T>
std::string ReadError(const json& v) {
  NoLoader ctx;
  T out{};
  try {
    FieldCodec<T>::Read(out, v, ctx);
  } catch (const LoadError& e) {
    return e.what();
  }
  return {};
}

template <class T>
T Read(const json& v) {
  NoLoader ctx;
  // Empty braces keep a record's own default member values, which the test of left-out fields
  // depends on.
  T out{};
  FieldCodec<T>::Read(out, v, ctx);
  return out;
}

TEST(FieldCodec, IntegersMustFitTheirField) {
  EXPECT_EQ(Read<int8_t>(-128), -128);
  EXPECT_EQ(Read<uint8_t>(255), 255);
  // A number with a decimal point is accepted when it is whole; 3.5 is refused below.
  EXPECT_EQ(Read<int>(3.0), 3);
  // The largest values are parsed from text, which keeps them exact; as a double,
  // 9223372036854775807 would round up to 2^63.
  EXPECT_EQ(Read<int64_t>(json::parse("9223372036854775807")), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(Read<uint64_t>(json::parse("18446744073709551615")), std::numeric_limits<uint64_t>::max());
  // The range has to be checked before narrowing: cast straight to the field, 256 would become 0
  // in a uint8_t, and -1 would become 4294967295 in a uint32_t. 9.3e18 is a whole number just over
  // 2^63, about 9.22e18, so it is reported as out of range and not as a non-integer.
  const std::pair<std::string, std::string> refused[] = {
      {ReadError<uint8_t>(256), "256 is out of range (0 to 255)"},
      {ReadError<uint8_t>(-1), "-1 is out of range (0 to 255)"},
      {ReadError<uint32_t>(-1), "-1 is out of range (0 to 4294967295)"},
      {ReadError<int>(json::parse("4294967296")), "4294967296 is out of range (-2147483648 to 2147483647)"},
      {ReadError<int64_t>(json::parse("9223372036854775808")),
       "9223372036854775808 is out of range (-9223372036854775808 to 9223372036854775807)"},
      {ReadError<int64_t>(9.3e18), "9.3e+18 is out of range (-9223372036854775808 to 9223372036854775807)"},
      {ReadError<int>(3.5), "expected an integer, found a number"},
      {ReadError<int>("3"), "expected an integer, found a string"},
      {ReadError<int>(true), "expected an integer, found a bool"},
  };
  for (const auto& [got, want] : refused) EXPECT_EQ(got, want);
}

TEST(FieldCodec, FloatsTakeNumbersAndNamedInfinities) {
  EXPECT_FLOAT_EQ(Read<float>(2), 2.0f);
  // JSON has no literal for infinity, so it is written as a string; the long spelling with a sign
  // is read too.
  EXPECT_EQ(Read<float>("inf"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(Read<double>("-Infinity"), -std::numeric_limits<double>::infinity());
  // 1e300 is finite as a double but far above the largest float, about 3.4e38. The same number is
  // fine for a double field.
  EXPECT_EQ(ReadError<float>(1e300), "1e+300 is out of range for a float");
  EXPECT_DOUBLE_EQ(Read<double>(1e300), 1e300);
  EXPECT_EQ(ReadError<float>("fast"), "expected a number, found a string");
  EXPECT_EQ(FieldCodec<float>::Write(std::numeric_limits<float>::infinity()), json("inf"));
}

TEST(FieldCodec, ColoursTakeHexOrChannels) {
  // The last two digits are alpha: hex 80 is 128, so 128 / 255, about 0.502.
  EXPECT_EQ(Read<Color>("#FF000080").a, 128.0f / 255.0f);
  EXPECT_EQ(Read<Color>("#00ff00"), Color(0, 1, 0, 1));
  // With three channels, alpha defaults to 1.
  EXPECT_EQ(Read<Color>(json::array({0.5, 0.25, 1})), Color(0.5f, 0.25f, 1, 1));
  // Five digits is a wrong length; the next case has the right length but letters that are not hex
  // digits.
  EXPECT_EQ(ReadError<Color>("#12345"), "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"#12345\"");
  EXPECT_EQ(ReadError<Color>("#GG0000"), "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"#GG0000\"");
  EXPECT_EQ(ReadError<Color>(json::array({1, 0})),
            "expected a colour [r, g, b] or [r, g, b, a]: 3 or 4 numbers, got a list of 2");
}

// A refusal says where it happened: a list component by its index, as in [1], and an object member
// by its key, as in z. A wrong count is reported for the value as a whole. Rotations are given as
// three Euler angles, so a list of two is refused for them as well.
TEST(FieldCodec, VectorsRotationsAndColoursSayTheCountAndRefuseWhatNoFloatHolds) {
  // Each component is read like a float field: 1e39 does not fit one, so it is refused rather
  // than read as infinity.
  const std::pair<std::string, std::string> refused[] = {
      {ReadError<Vec3>(json::array({1, 2})), "expected a 3-vector: 3 numbers, got a list of 2"},
      {ReadError<Vec2>(json::array({1, 2, 3})), "expected a 2-vector: 2 numbers, got a list of 3"},
      {ReadError<Quat>(json::array({0, 90})), "expected Euler angles [x, y, z]: 3 numbers, got a list of 2"},
      {ReadError<Vec2Int>(json::array({1})), "expected an integer pair: 2 integers, got a list of 1"},
      {ReadError<Vec3>(json::array({0, 1e39, 0})), "[1]: 1e+39 is out of range for a float"},
      {ReadError<Vec3>(json::parse(R"({"x": 0, "y": 0, "z": -1e308})")), "z: -1e+308 is out of range for a float"},
      {ReadError<Vec2>(json::array({1e300, 0})), "[0]: 1e+300 is out of range for a float"},
      {ReadError<Quat>(json::array({0, 0, 3.5e38})), "[2]: 3.5e+38 is out of range for a float"},
      {ReadError<Color>(json::array({1, 1, 1, 1e39})), "[3]: 1e+39 is out of range for a float"},
      {ReadError<Vec3>(json::array({0, "up", 0})), "[1]: expected a number, found a string"},
      {ReadError<Vec3>(json::parse(R"({"x": 0, "y": 0})")), "a 3-vector needs \"z\""},
      // An integer pair reads each side as an int: 2^40 + 5 is not 5.
      {ReadError<Vec2Int>(json::array({1099511627781LL, 0})),
       "[0]: 1099511627781 is out of range (-2147483648 to 2147483647)"},
  };
  for (const auto& [got, want] : refused) EXPECT_EQ(got, want);
  // The largest float still reads.
  EXPECT_EQ(Read<Vec3>(json::array({0, 3.4e38, 0})).y, 3.4e38f);
}

TEST(FieldCodec, CurvesReadTheirKeysAndWriteThemBack) {
  // The keys are given out of time order on purpose. The first has only time and value, so its
  // tangents become 0; the second has infinite tangents, named as strings.
  const Curve c = Read<Curve>(json::parse(R"({"keys": [[1, 5], [0, 2, "inf", "-inf"]]})"));
  ASSERT_EQ(c.Length(), 2);
  EXPECT_EQ(c.Keys()[0].time, 0.0f) << "sorted by time";
  EXPECT_EQ(c.Keys()[0].outTangent, -std::numeric_limits<float>::infinity());
  EXPECT_EQ(c.Keys()[1], (CurveKey{1, 5, 0, 0}));
  // The round trip covers the infinite tangents too, so what Write produces for them must be
  // readable again.
  EXPECT_EQ(Read<Curve>(FieldCodec<Curve>::Write(c)).Keys(), c.Keys());
  EXPECT_EQ(Read<Curve>(json::object()).Length(), 0);
  EXPECT_EQ(ReadError<Curve>(json::parse(R"({"keys": [[0, 1], [1, 2, 3]]})")),
            "keys[1]: expected a key [time, value] or [time, value, inTangent, outTangent]: 2 or 4 numbers, got a list "
            "of 3");
  EXPECT_EQ(ReadError<Curve>(json::parse(R"({"keys": [[0, "up"]]})")), "keys[0]: expected a number, found a string");
  // A misspelt member is an error, because ignoring it would give a curve without keys, just as
  // the empty object does above.
  EXPECT_EQ(ReadError<Curve>(json::parse(R"({"key": []})")), "a curve has no member \"key\"");
  EXPECT_EQ(ReadError<Curve>("linear"), "expected a curve {\"keys\": [...]}, found a string");

  // The key list alone, with keys as objects, reads the same curve.
  const Curve listed = Read<Curve>(json::parse(
      R"([{"time": 0, "value": 2, "inTangent": "inf", "outTangent": "-inf"}, {"time": 1, "value": 5}])"));
  // Both the order of the keys and the tangents left out at time 1 must come out as in the first
  // form.
  EXPECT_EQ(listed.Keys(), c.Keys());
  EXPECT_EQ(ReadError<Curve>(json::parse(R"([{"time": 0}])")), "[0]: a curve key needs \"time\" and \"value\"");
  EXPECT_EQ(ReadError<Curve>(json::parse(R"([{"time": 0, "value": "x"}])")),
            "[0].value: expected a number, found a string");
}

TEST(FieldCodec, GradientsReadTheirKeysAndWriteThemBack) {
  const Gradient g = Read<Gradient>(json::parse(R"({"colorKeys": [[0, "#000000"], [1, "#FFFFFF"]]})"));
  EXPECT_EQ(g.ColorKeys().size(), 2u);
  EXPECT_TRUE(g.AlphaKeys().empty()) << "a list left out has no keys";
  // Halfway between black at 0 and white at 1, red is 0.5; the gradient can be evaluated without
  // alpha keys.
  EXPECT_FLOAT_EQ(g.Evaluate(0.5f).r, 0.5f);
  const Gradient back = Read<Gradient>(FieldCodec<Gradient>::Write(g));
  EXPECT_EQ(back.ColorKeys(), g.ColorKeys());
  // An alpha key has exactly two entries, so a third is refused and not dropped.
  EXPECT_EQ(ReadError<Gradient>(json::parse(R"({"alphaKeys": [[0, 1, 2]]})")),
            "alphaKeys[0]: expected an alpha key [time, alpha], found a list");
  EXPECT_EQ(ReadError<Gradient>(json::parse(R"({"colorKeys": [[0, "red"]]})")),
            "colorKeys[0]: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"red\"");
}

// The values leave a gap, so that 3 lies between them and yet belongs to neither.
enum class CodecMood { Calm = 0, Angry = 5 };
// Objects at namespace scope in one file are initialised in order, so the enum is registered
// before the record that holds a list of it.
const RegisterEnum<CodecMood> kMood{"CodecMood", {{"Calm", CodecMood::Calm}, {"Angry", CodecMood::Angry}}};

struct CodecRecord {
  // The default is not 0, so a field that keeps its default can be told from one that was zeroed.
  int a = 1;
  std::vector<CodecMood> moods;
};
const RegisterRecord<CodecRecord> kRecord{"CodecRecord", [](auto& t) {
  t.Field("a", &CodecRecord::a);
  t.Field("moods", &CodecRecord::moods);
}};

TEST(FieldCodec, EnumsReadByNameOrNumberAndRecordsNameTheirInnerField) {
  EXPECT_EQ(Read<CodecMood>("Angry"), CodecMood::Angry);
  EXPECT_EQ(Read<CodecMood>(5), CodecMood::Angry);
  EXPECT_EQ(ReadError<CodecMood>(3), "3 is not a value of CodecMood; its values are Calm, Angry");
  EXPECT_EQ(FieldCodec<CodecMood>::Write(CodecMood::Angry), json("Angry"));
  // The path joins the field's name and the index: the second mood is the bad one, hence moods[1].
  EXPECT_EQ(ReadError<CodecRecord>(json::parse(R"({"moods": ["Calm", "Sad"]})")),
            "moods[1]: \"Sad\" is not a value of CodecMood; its values are Calm, Angry");
  // An unknown field is refused, and the message suggests a name that does exist.
  EXPECT_EQ(ReadError<CodecRecord>(json::parse(R"({"b": 1})")), "CodecRecord has no field \"b\" (did you mean \"a\"?)");
  const CodecRecord r = Read<CodecRecord>(json::parse(R"({"moods": ["Angry"]})"));
  EXPECT_EQ(r.a, 1) << "a field left out keeps its default";
  // Writing includes fields that still hold their default, so a appears although it was not in the
  // input.
  EXPECT_EQ(FieldCodec<CodecRecord>::Write(r), json::parse(R"({"a": 1, "moods": ["Angry"]})"));
}

}  // namespace
}  // namespace engine
