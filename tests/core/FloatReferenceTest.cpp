/*
 * Checks where a FloatReference takes its value from: its own constant, or a FloatVariable asset
 * that several holders can share. The fixture tests walk through the choices and count the
 * warnings in a log capture; the others read the fields from JSON and change a shared variable
 * through two components.
 */
#include "core/FloatReference.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/AssetFieldReader.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/object/Component.h"

namespace com::orvane::core {
namespace {

// Compared with the whole log text, so a change of wording in FloatReference has to be made here
// as well.
constexpr const char* kNotAssigned = "FloatReference : the variable asset is not assigned, returning ConstantValue";

// Silences the console during a test, since the warnings are expected; the capture still receives
// them.
class QuietLog : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetConsoleEnabled(false); }
  void TearDown() override { engine::Log::SetConsoleEnabled(true); }
  engine::LogCapture log;
};

enum class VariableState { None, Assigned, Destroyed };

struct ReadCase {
  const char* name;
  bool useConstant;
  // Destroyed means assigned first and then deleted, which is a different path from a reference
  // that was never set.
  VariableState variable;
  float expected;
  bool warns;
};

class FloatReferenceRead : public QuietLog {};

TEST_F(FloatReferenceRead, FollowsTheReadingRules) {
  const ReadCase cases[] = {
      {"constant, no variable", true, VariableState::None, 2.5f, false},
      {"constant beats an assigned variable", true, VariableState::Assigned, 2.5f, false},
      {"variable when not constant", false, VariableState::Assigned, 7.0f, false},
      {"no variable falls back with a warning", false, VariableState::None, 2.5f, true},
      {"destroyed variable counts as none", false, VariableState::Destroyed, 2.5f, true},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    auto variable = std::make_unique<FloatVariable>();
    variable->Value = 7.0f;
    FloatReference ref;
    ref.UseConstant = c.useConstant;
    ref.ConstantValue = 2.5f;
    if (c.variable != VariableState::None) ref.Variable = variable.get();
    // Deletes the asset while ref still points at it. The read must notice this and return 2.5
    // with a warning, just as with None.
    if (c.variable == VariableState::Destroyed) variable.reset();

    EXPECT_EQ(ref.Value(), c.expected);
    // The implicit conversion is a second read under the same rules, hence two warnings and not
    // one in the count below.
    const float converted = ref;
    EXPECT_EQ(converted, c.expected);
    EXPECT_EQ(log.Count(kNotAssigned), c.warns ? 2 : 0);
    if (c.warns) {
      ASSERT_FALSE(log.Lines().empty());
      EXPECT_EQ(log.Lines().front().level, engine::LogLevel::Warning);
      EXPECT_EQ(log.Lines().front().text, kNotAssigned);
    }
  }
}

TEST_F(FloatReferenceRead, WarnsOnEveryReadNotOnce) {
  FloatReference ref;
  ref.UseConstant = false;
  ref.ConstantValue = -1.0f;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ref.Value(), -1.0f);
  EXPECT_EQ(log.Count(kNotAssigned), 3);
}

TEST(FloatReferenceFields, ReadByTheirNamesWithTheRightDefaults) {
  test::AssetFieldReader reader;
  // A fresh reference uses its constant of 0, so it can be read without an asset and without a
  // warning.
  EXPECT_EQ(test::AssetFieldReader::Write(FloatReference{}),
            (nlohmann::json{{"UseConstant", true}, {"ConstantValue", 0.0}, {"Variable", nullptr}}));

  FloatVariable speed;
  speed.Value = 4.0f;
  reader.AddAsset("variables/Speed", speed);
  FloatReference ref;
  reader.Read(ref, {{"UseConstant", false}, {"ConstantValue", 1.5}, {"Variable", "variables/Speed"}});
  EXPECT_FALSE(ref.UseConstant);
  EXPECT_EQ(ref.ConstantValue, 1.5f);
  EXPECT_EQ(ref.Variable.Get(), &speed);
  EXPECT_EQ(ref.Value(), 4.0f);
}

struct SpeedHolder : engine::ComponentOf<SpeedHolder> {
  FloatReference speed;
};

TEST(FloatReferenceSharing, TwoHoldersOfOneVariableSeeEachOthersChange) {
  engine::Engine engine;
  FloatVariable shared;
  shared.Value = 1.0f;
  SpeedHolder& a = engine.CreateObject("a").AddComponent<SpeedHolder>();
  SpeedHolder& b = engine.CreateObject("b").AddComponent<SpeedHolder>();
  for (SpeedHolder* h : {&a, &b}) {
    h->speed.UseConstant = false;
    h->speed.Variable = &shared;
  }
  // The holders keep the asset itself and not a copy of its value: a sets 3, b reads 3, b adds 0.5
  // and a reads 3.5.
  a.speed.Variable->SetValue(3.0f);
  EXPECT_EQ(b.speed.Value(), 3.0f);
  b.speed.Variable->ApplyChange(0.5f);
  EXPECT_EQ(a.speed.Value(), 3.5f);
}

}  // namespace
}  // namespace com::orvane::core
