/*
 * Checks where a range reference takes its limits from: a range variable while one is assigned and
 * alive, otherwise its own constant pair. The first test sets the members by hand; the later ones
 * go through the asset field reader, which also pins down the field names and the written
 * defaults.
 */
#include "core/RangeReference.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/AssetFieldReader.h"
#include "engine/log/Log.h"

namespace com::orvane::core {
namespace {

// One setup and the limits it must give. The variable holds -40 to 60 and the constant -10 to 20,
// so the numbers show which source was read.
struct RangeCase {
  const char* name;
  bool useConstant;
  bool assigned;
  bool destroyed;
  float min;
  float max;
};

TEST(RangeReference, AnAssignedVariableWinsWhateverUseConstantSays) {
  const RangeCase cases[] = {
      {"constant flag, assigned variable", true, true, false, -40.0f, 60.0f},
      {"no constant flag, assigned variable", false, true, false, -40.0f, 60.0f},
      {"constant flag, no variable", true, false, false, -10.0f, 20.0f},
      {"no constant flag, no variable", false, false, false, -10.0f, 20.0f},
      {"destroyed variable", false, true, true, -10.0f, 20.0f},
  };
  engine::LogCapture log;
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto variable = std::make_unique<RangeVariable>();
    variable->Value = {-40.0f, 60.0f};
    RangeReference ref;
    ref.UseConstant = c.useConstant;
    ref.ConstantValue = {-10.0f, 20.0f};
    if (c.assigned) ref.Variable = variable.get();
    // The reference was assigned before this, so it now refers to a destroyed variable and has to
    // notice that to fall back to the constant.
    if (c.destroyed) variable.reset();
    EXPECT_EQ(ref.Min(), c.min);
    EXPECT_EQ(ref.Max(), c.max);
  }
  EXPECT_TRUE(log.Lines().empty()) << "a missing variable yields the constant silently";
}

TEST(RangeReference, AFreshReferenceReadsZeroToZeroWithEditorLimitsZeroToOne) {
  const RangeReference fresh;
  EXPECT_EQ(fresh.Min(), 0.0f);
  EXPECT_EQ(fresh.Max(), 0.0f);
  // The written min and max are fields of their own, defaulting to 0 and 1; Min() and Max() do not
  // report them.
  EXPECT_EQ(test::AssetFieldReader::Write(fresh),
            (nlohmann::json{{"UseConstant", true},
                            {"ConstantValue", {0.0, 0.0}},
                            {"Variable", nullptr},
                            {"min", 0.0},
                            {"max", 1.0}}));
}

TEST(RangeReference, FieldsReadByTheirNamesAndNothingClamps) {
  test::AssetFieldReader reader;
  RangeReference ref;
  reader.Read(ref, {{"UseConstant", true}, {"ConstantValue", {5.0, -5.0}}, {"min", -90.0}, {"max", 90.0}});
  // The pair was authored in reverse and comes back unswapped.
  EXPECT_EQ(ref.Min(), 5.0f);
  EXPECT_EQ(ref.Max(), -5.0f);
  EXPECT_EQ(test::AssetFieldReader::Write(ref)["max"], 90.0);

  RangeVariable look;
  look.Value = {-30.0f, 30.0f};
  reader.AddAsset("variables/LookRange", look);
  reader.Read(ref, {{"Variable", "variables/LookRange"}});
  EXPECT_EQ(ref.Min(), -30.0f);
  EXPECT_EQ(ref.Max(), 30.0f);
}

}  // namespace
}  // namespace com::orvane::core
