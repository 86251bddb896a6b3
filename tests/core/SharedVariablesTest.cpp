// The variable assets other than the layer and scene ones: their file fields, defaults and changes.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "core/AssetFieldReader.h"
#include "core/BoolVariable.h"
#include "core/FloatVariable.h"
#include "core/IntVariables.h"
#include "core/RangeVariable.h"
#include "core/StringVariable.h"
#include "core/TagVariable.h"

namespace com::orvane::core {
namespace {

using test::AssetFieldReader;
using nlohmann::json;

// Each row is looked up in the registry by its type name and written from a default-constructed
// asset, so a renamed type, a renamed field or a changed default each fails under that row's
// trace.
TEST(SharedVariables, FreshAssetsWriteTheirDefaultsUnderTheirFieldNames) {
  const struct {
    const char* type;
    // Type-erased because every row writes a different asset type.
    std::function<json()> write;
    json expected;
  } cases[] = {
      {"BoolVariable", [] { return AssetFieldReader::Write(BoolVariable{}); }, {{"Value", false}}},
      {"FloatVariable", [] { return AssetFieldReader::Write(FloatVariable{}); }, {{"Value", 0.0}}},
      {"IntVariables", [] { return AssetFieldReader::Write(IntVariables{}); }, {{"Value", 0}}},
      {"RangeVariable", [] { return AssetFieldReader::Write(RangeVariable{}); },
       {{"Value", {0.0, 0.0}}, {"min", 0.0}, {"max", 1.0}}},
      {"StringVariable", [] { return AssetFieldReader::Write(StringVariable{}); }, {{"Value", ""}}},
      {"TagVariable", [] { return AssetFieldReader::Write(TagVariable{}); }, {{"Value", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(c.type);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->kind, engine::TypeKind::Asset);
    EXPECT_EQ(c.write(), c.expected);
  }
}

TEST(SharedVariables, AuthoredValuesAreRead) {
  AssetFieldReader reader;
  IntVariables lives;
  reader.Read(lives, {{"Value", -12}});
  EXPECT_EQ(lives.Value, -12);
  RangeVariable range;
  // The pair under "Value" comes back through Min and Max, while the lower-case "min" and "max"
  // fields come back through MinRange and MaxRange.
  reader.Read(range, {{"Value", {2.0, 8.0}}, {"min", -10.0}, {"max", 10.0}});
  EXPECT_EQ(range.Min(), 2.0f);
  EXPECT_EQ(range.Max(), 8.0f);
  EXPECT_EQ(range.MinRange(), -10.0f);
  EXPECT_EQ(range.MaxRange(), 10.0f);
  TagVariable tag;
  // The lower-case "value" matches no field of the asset, and reading throws instead of ignoring
  // it.
  EXPECT_THROW(reader.Read(tag, {{"value", "Enemy"}}), engine::LoadError) << "field names are exact";
}

TEST(SharedVariables, SetAndApplyFromValuesAndFromOtherAssets) {
  FloatVariable f, g;
  g.Value = 1.5f;
  f.SetValue(2.0f);
  f.ApplyChange(g);
  f.ApplyChange(-0.25f);
  // 2 + 1.5 - 0.25 = 3.25; these numbers are exact in binary, so plain equality works.
  EXPECT_EQ(f.Value, 3.25f);
  f.SetValue(g);
  EXPECT_EQ(f.Value, 1.5f);

  IntVariables i, j;
  j.Value = 5;
  i.SetValue(j);
  i.ApplyChange(j);
  i.ApplyChange(-3);
  // 5 is set, 5 is added from the other asset, then 3 is taken away: 7.
  EXPECT_EQ(i.Value, 7);

  BoolVariable b, on;
  on.Value = true;
  b.SetValue(on);
  EXPECT_TRUE(b.Value);

  TagVariable t, enemy;
  enemy.Value = "Enemy";
  t.SetValue(enemy);
  EXPECT_EQ(t.Value, "Enemy");
}

TEST(SharedVariables, IntegerChangesWrapAtTheEndsOfTheRange) {
  IntVariables i;
  i.SetValue(std::numeric_limits<int32_t>::max());
  i.ApplyChange(1);
  EXPECT_EQ(i.Value, std::numeric_limits<int32_t>::min());
  // Adding the asset to itself doubles the minimum: -2^31 twice is -2^32, which wraps to 0 in 32
  // bits. It also covers an argument that is the object being changed.
  i.ApplyChange(i);
  EXPECT_EQ(i.Value, 0);
}

TEST(SharedVariables, RangeChangesComponentWiseAndKeepsAnyPair) {
  RangeVariable r, step;
  step.Value = {1.0f, -2.0f};
  r.SetValue({3.0f, 4.0f});
  r.ApplyChange(step);
  r.ApplyChange(step);
  // Each component adds up on its own: 3 + 1 + 1 = 5 and 4 - 2 - 2 = 0, which leaves the first
  // above the second.
  EXPECT_EQ(r.Min(), 5.0f);
  EXPECT_EQ(r.Max(), 0.0f) << "a reversed pair is kept, nothing clamps";
  // 5 + 100 = 105, far above the default max of 1.
  r.ApplyChange(engine::Vec2{100.0f, 0.0f});
  EXPECT_EQ(r.Min(), 105.0f) << "nor is the pair held within min and max";
  r.SetValue(step);
  EXPECT_EQ(r.Value, step.Value);
}

TEST(SharedVariables, StringChangesAppendAndAnAbsentTextCountsAsEmpty) {
  StringVariable s, absent, suffix;
  suffix.Value = "-b";
  s.ApplyChange("a");
  EXPECT_EQ(s.Value, "a") << "appending to an absent value yields just the appended text";
  s.ApplyChange(absent);
  EXPECT_EQ(s.Value, "a");
  s.ApplyChange(suffix);
  // Source and target are the same string here, so the append must use the text as it was before
  // the call: "a-b" becomes "a-ba-b".
  s.ApplyChange(s);
  EXPECT_EQ(s.Value, "a-ba-b");
  s.SetValue(absent);
  EXPECT_EQ(s.Value, "");
}

TEST(SharedVariables, SettersBindToEventListsWithTheFilesArgument) {
  AssetFieldReader reader;
  FloatVariable f;
  IntVariables i;
  StringVariable s;
  RangeVariable r;
  // Binds a method the way an event list does, by name and with a JSON argument, then invokes the
  // result at once. The target is passed as its base type, so the type info given must belong to
  // the same asset.
  const auto call = [&reader](engine::HandleTarget& target, const engine::TypeInfo& info, const char* method,
                              const json& arg) {
    const engine::MethodDesc* m = info.FindMethod(method);
    // A fatal assertion returns from this lambda only; it keeps the null pointer from being used,
    // but the calls after it still run.
    ASSERT_NE(m, nullptr) << method;
    m->bindPlain(&target, &arg, reader)();
  };
  call(f, AssetFieldReader::Info<FloatVariable>(), "SetValue", 2.0);
  call(f, AssetFieldReader::Info<FloatVariable>(), "ApplyChange", 0.5);
  call(i, AssetFieldReader::Info<IntVariables>(), "ApplyChange", 4);
  call(s, AssetFieldReader::Info<StringVariable>(), "ApplyChange", "go");
  // Braces around two numbers build a JSON array, the form in which the pair is read.
  call(r, AssetFieldReader::Info<RangeVariable>(), "SetValue", json{-1.0, 1.0});
  // 2.0 was set and 0.5 then added, so both bound calls reached the same asset.
  EXPECT_EQ(f.Value, 2.5f);
  EXPECT_EQ(i.Value, 4);
  EXPECT_EQ(s.Value, "go");
  EXPECT_EQ(r.Max(), 1.0f);
}

}  // namespace
}  // namespace com::orvane::core
