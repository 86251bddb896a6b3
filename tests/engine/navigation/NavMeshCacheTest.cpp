#include <gtest/gtest.h>

#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavMeshCache.h"

namespace engine {
namespace {

NavGeometry Arena(float pillarX) {
  NavGeometry g;
  g.AddFloor(-10.0f, -10.0f, 10.0f, 10.0f, 0.0f);
  g.AddBox({pillarX, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
  return g;
}

TEST(NavMeshCache, TheSameGeometryAndSettingsShareOneMeshAndAnyChangeBuildsAnother) {
  NavMeshCache cache(2);
  const NavGeometry a = Arena(0.0f);
  const NavGeometry b = Arena(3.0f);
  const auto first = cache.Get(a.Input(), {});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cache.Get(Arena(0.0f).Input(), {}), first);  // equal input, built elsewhere
  EXPECT_EQ(cache.Hits(), 1u);

  const auto moved = cache.Get(b.Input(), {});
  ASSERT_NE(moved, nullptr);
  EXPECT_NE(moved, first);
  NavMeshBuildSettings wider;
  wider.agentRadius = 0.5f;
  EXPECT_NE(NavMeshCache::Hash(a.Input(), wider), NavMeshCache::Hash(a.Input(), {}));
  const auto other = cache.Get(a.Input(), wider);
  EXPECT_NE(other, first);
  EXPECT_EQ(cache.Size(), 2u);  // the least recently used one went

  // A mesh handed out stays usable after the cache let it go.
  cache.Clear();
  EXPECT_TRUE(first->SamplePosition({5.0f, 0.0f, 5.0f}, 1.0f).has_value());
}

TEST(NavMeshCache, GeometryThatBuildsNoMeshIsNotKept) {
  NavMeshCache cache;
  NavGeometry wall;
  wall.AddBox({0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f});  // nothing to walk on
  std::string error;
  EXPECT_EQ(cache.Get(wall.Input(), {}, &error), nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(cache.Size(), 0u);
}

}  // namespace
}  // namespace engine
