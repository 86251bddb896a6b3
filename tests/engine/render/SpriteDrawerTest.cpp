#include "engine/render/SpriteDrawer.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Engine.h"
#include "engine/object/SceneNode.h"
#include "engine/object/SceneObject.h"

namespace engine {
namespace {

void ExpectAt(const SpriteDrawer& d, Vec3 world, std::optional<Vec2> want) {
  const std::optional<Vec2> got = d.TextureCoordinateAt(world);
  ASSERT_EQ(got.has_value(), want.has_value()) << world.x << ", " << world.y;
  if (!want) return;
  EXPECT_NEAR(got->x, want->x, 1e-5f) << world.x << ", " << world.y;
  EXPECT_NEAR(got->y, want->y, 1e-5f) << world.x << ", " << world.y;
}

// A world point finds the texture coordinate under it through the node's place, turn and scale,
// the sprite's pivot and rectangle and the drawer's flips; off the sprite it finds none.
TEST(SpriteDrawer, AWorldPointFindsTheTextureCoordinateUnderIt) {
  Engine engine;
  Texture sheet(40, 20);
  // The right half of the sheet (20 x 20 pixels), pivot at its bottom-left corner, 10 pixels a unit.
  Sprite half(sheet, {20.0f, 0.0f, 20.0f, 20.0f}, {0.0f, 0.0f}, 10.0f);
  SceneObject& o = engine.CreateObject("Drawn");
  SpriteDrawer& d = o.AddComponent<SpriteDrawer>();
  EXPECT_FALSE(d.TextureCoordinateAt({0, 0, 0}).has_value());  // no sprite
  d.sprite = &half;
  o.Node().SetPosition({1.0f, 2.0f, 5.0f});
  o.Node().SetLocalScale({2.0f, 2.0f, 1.0f});  // 4 x 4 units
  ExpectAt(d, {1.0f, 2.0f, 5.0f}, Vec2{0.5f, 0.0f});
  ExpectAt(d, {3.0f, 4.0f, -3.0f}, Vec2{0.75f, 0.5f});  // depth does not matter
  ExpectAt(d, {5.0f, 6.0f, 5.0f}, Vec2{1.0f, 1.0f});
  ExpectAt(d, {0.9f, 3.0f, 5.0f}, std::nullopt);
  ExpectAt(d, {3.0f, 6.1f, 5.0f}, std::nullopt);
  d.flipX = true;  // mirrored about the pivot: the sprite now lies left of it
  ExpectAt(d, {-1.0f, 4.0f, 5.0f}, Vec2{0.75f, 0.5f});
  ExpectAt(d, {3.0f, 4.0f, 5.0f}, std::nullopt);
  d.flipX = false;
  o.Node().SetEulerAngles({0.0f, 0.0f, 90.0f});  // a quarter turn about the view axis
  ExpectAt(d, {-1.0f, 4.0f, 5.0f}, Vec2{0.75f, 0.5f});
}

}  // namespace
}  // namespace engine
