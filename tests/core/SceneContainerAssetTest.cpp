/*
 * Reads a scene container from JSON and checks that its entries keep their authored order and
 * fields, whether a scene is given by name, through a scene variable or not at all.
 */
#include "core/SceneContainerAsset.h"

#include <gtest/gtest.h>

#include "core/AssetFieldReader.h"

namespace com::orvane::core {
namespace {

using nlohmann::json;

TEST(SceneContainerAsset, ListsSceneNamesAndSceneVariablesAsAuthored) {
  test::AssetFieldReader reader;
  SceneVariable arena;
  reader.Read(arena, {{"sceneName", "Arena"}});
  // The asset has to be registered before the container is read, because the reader resolves
  // "scenes/Arena" by this key.
  reader.AddAsset("scenes/Arena", arena);

  SceneContainerAsset container;
  reader.Read(container, {{"listOfScene",
                           {{{"sceneName", "Level1"}},
                            {{"UseConstant", false}, {"Variable", "scenes/Arena"}},
                            json::object()}}});
  ASSERT_EQ(container.listOfScene.size(), 3u);
  EXPECT_EQ(container.listOfScene[0].SceneName(), "Level1");
  EXPECT_TRUE(container.listOfScene[0].UseConstant);
  EXPECT_FALSE(container.listOfScene[0].Variable);
  EXPECT_FALSE(container.listOfScene[1].UseConstant);
  ASSERT_TRUE(container.listOfScene[1].Variable);
  EXPECT_EQ(container.listOfScene[1].Variable->SceneName(), "Arena");
  // An empty object keeps the defaults: no name, the constant flag on and no variable.
  EXPECT_EQ(test::AssetFieldReader::Write(container.listOfScene[2]),
            (json{{"sceneName", ""}, {"UseConstant", true}, {"Variable", nullptr}}));

  // A reference to an unregistered asset throws; it does not quietly become null.
  EXPECT_THROW(reader.Read(container, {{"listOfScene", {{{"Variable", "scenes/Missing"}}}}}), engine::LoadError);
}

}  // namespace
}  // namespace com::orvane::core
