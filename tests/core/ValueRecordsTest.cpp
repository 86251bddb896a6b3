// UnitVector2D (the core record and the service framework's twin) and PriorityBound as file fields.

#include <gtest/gtest.h>

#include "core/AssetFieldReader.h"
#include "core/PriorityBound.h"
#include "core/UnitVector2D.h"
#include "engine/reflect/TypeRegistry.h"
#include "gameplay_service/UnitVector2D.h"

namespace com::orvane::core {
namespace {

using nlohmann::json;

TEST(ValueRecords, ReadAndWriteByTheirFieldNames) {
  test::AssetFieldReader reader;

  UnitVector2D fall;
  // The pair is stored as written and not normalized: (-0.5, -1) is longer than 1 and still comes
  // back unchanged. The values used in this test are exact as floats, so equality holds.
  reader.Read(fall, {{"x", -0.5}, {"y", -1.0}});
  EXPECT_EQ(fall.x, -0.5f);
  EXPECT_EQ(fall.y, -1.0f);

  gameplay::service::UnitVector2D anchor;
  reader.Read(anchor, {{"x", 1.0}, {"y", 0.25}});
  EXPECT_EQ(anchor.x, 1.0f);
  EXPECT_EQ(anchor.y, 0.25f);

  PriorityBound band;
  reader.Read(band, {{"lowerPriority", 0.25}, {"higherPriority", 0.75}});
  EXPECT_EQ(band.lowerPriority, 0.25f);
  EXPECT_EQ(band.higherPriority, 0.75f);

  EXPECT_EQ(test::AssetFieldReader::Write(UnitVector2D{}), (json{{"x", 0.0}, {"y", 0.0}}));
  EXPECT_EQ(test::AssetFieldReader::Write(gameplay::service::UnitVector2D{}), (json{{"x", 0.0}, {"y", 0.0}}));
  EXPECT_EQ(test::AssetFieldReader::Write(PriorityBound{}), (json{{"lowerPriority", 0.0}, {"higherPriority", 0.0}}));
}

// Both types are called UnitVector2D and differ only by namespace, so registering them under that
// bare name would make them collide. Looking each up by C++ type, then by its registered name, has
// to lead back to the same entry.
TEST(ValueRecords, TheTwoUnitVectorsAreRegisteredApart) {
  const auto& registry = engine::TypeRegistry::Instance();
  const engine::TypeInfo* core = registry.Find(typeid(UnitVector2D));
  const engine::TypeInfo* service = registry.Find(typeid(gameplay::service::UnitVector2D));
  ASSERT_NE(core, nullptr);
  ASSERT_NE(service, nullptr);
  EXPECT_NE(core->name, service->name);
  // Compares addresses, so an equal copy or the other type's entry would fail.
  EXPECT_EQ(registry.Find(core->name), core);
  EXPECT_EQ(registry.Find(service->name), service);
}

}  // namespace
}  // namespace com::orvane::core
