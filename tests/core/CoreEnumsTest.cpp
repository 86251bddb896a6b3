/*
 * Pins the names and numbers of the core enums as the type registry holds them, then reads and
 * writes two of them as record fields through AssetFieldReader. The first test looks each enum up
 * by its type name; the second needs the small record registered below.
 */
#include "core/CoreEnums.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/AssetFieldReader.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::core {
namespace {

using Values = std::vector<std::pair<std::string, int>>;

// Other layers store and compare these by number: the names and numbers are fixed.
TEST(CoreEnums, FilesNameEveryValueWithItsFixedNumber) {
  // The lists are compared whole and in order, so adding, renaming or moving a value fails here
  // too. The spellings are the ones files use and must match letter for letter.
  const struct {
    const char* type;
    Values values;
  } cases[] = {
      {"DataTypeForSavingData",
       {{"DATA_TYPE_BOOL", 0}, {"DATA_TYPE_INT", 1}, {"DATA_TYPE_FLOAT", 2}, {"DATA_TYPE_DOUBLE", 3},
        {"DATA_TYPE_STRING", 4}, {"DATA_TYPE_DATETIME", 5}, {"UNDEFINED", 6}}},
      {"InstanceBehaviour", {{"UseAsReference", 0}, {"CashedAsInstance", 1}, {"Singleton", 2}}},
      {"ValueChangedState",
       {{"VALUE_INCREASED", 0}, {"VALUE_DECREASED", 1}, {"VALUE_UNCHANGED", 2}, {"VALUE_UNDEFINED", 3}}},
      {"AxisType", {{"OneForAll", 0}, {"Seperate", 1}}},
      {"TransitionType", {{"TransitionIn", 0}, {"TransitionOut", 1}}},
      {"InitialScalePoint", {{"Current", 0}, {"New", 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(c.type);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->kind, engine::TypeKind::Enum);
    EXPECT_EQ(info->enumValues, c.values);
  }
}

// The defaults differ from the values the test reads, so a field that was skipped would show.
struct AnimationSettings {
  CoreEnums::AxisType axis = CoreEnums::AxisType::OneForAll;
  CoreEnums::DataTypeForSavingData dataType = CoreEnums::DataTypeForSavingData::DATA_TYPE_BOOL;
};

// The reader finds the record by its C++ type and throws a LoadError if it is not registered.
const engine::RegisterRecord<AnimationSettings> kAnimationSettingsType{"test.AnimationSettings", [](auto& t) {
  t.Field("axis", &AnimationSettings::axis);
  t.Field("dataType", &AnimationSettings::dataType);
}};

TEST(CoreEnums, FieldsReadByNameOrNumberAndRefuseOthers) {
  test::AssetFieldReader reader;
  AnimationSettings s;
  reader.Read(s, {{"axis", "Seperate"}, {"dataType", 5}});
  EXPECT_EQ(s.axis, CoreEnums::AxisType::Seperate);
  EXPECT_EQ(s.dataType, CoreEnums::DataTypeForSavingData::DATA_TYPE_DATETIME);
  // Writing gives the name even for dataType, which was read as the number 5.
  EXPECT_EQ(test::AssetFieldReader::Write(s), (nlohmann::json{{"axis", "Seperate"}, {"dataType", "DATA_TYPE_DATETIME"}}));
  EXPECT_THROW(reader.Read(s, {{"axis", "Separate"}}), engine::LoadError);
  // The last value is 6, so 7 is the first number out of range.
  EXPECT_THROW(reader.Read(s, {{"dataType", 7}}), engine::LoadError);
}

}  // namespace
}  // namespace com::orvane::core
