/*
 * Checks that a LayerVariable stores a layer's name and looks its number up in the global
 * LayerTable at each read, giving -1 when no layer has that name.
 */
#include "core/LayerVariable.h"

#include <gtest/gtest.h>

#include "core/AssetFieldReader.h"
#include "engine/object/LayerTable.h"

namespace com::orvane::core {
namespace {

// The table is shared by the whole process, so it is reset on both sides of a test.
class LayerVariableTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::LayerTable::Reset(); }
  void TearDown() override { engine::LayerTable::Reset(); }
};

TEST_F(LayerVariableTest, AsksTheLayerTableOnEveryRead) {
  test::AssetFieldReader reader;
  LayerVariable layer;
  reader.Read(layer, {{"_layerName", "Enemy"}});
  EXPECT_EQ(layer.NameOfLayer(), "Enemy");
  EXPECT_EQ(layer.Value(), -1) << "a name that is no layer";

  engine::LayerTable::SetName(9, "Enemy");
  EXPECT_EQ(layer.Value(), 9);
  // Clearing 9 first leaves 12 as the one match, so a remembered 9 would show.
  engine::LayerTable::SetName(9, "");
  engine::LayerTable::SetName(12, "Enemy");
  EXPECT_EQ(layer.Value(), 12) << "not cached";

  layer.SetValue("Nothing");
  EXPECT_EQ(layer.NameOfLayer(), "Nothing");
  EXPECT_EQ(layer.Value(), -1);
  EXPECT_EQ(test::AssetFieldReader::Write(layer), (nlohmann::json{{"_layerName", "Nothing"}}));
}

}  // namespace
}  // namespace com::orvane::core
