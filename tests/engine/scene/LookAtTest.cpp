#include "engine/scene/LookAt.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/object/SceneObject.h"

namespace engine {
namespace {

TEST(LookAt, TurnsTheForwardAxisToThePointAndKeepsTheRotationForItsOwnPosition) {
  Engine engine;
  SceneNode& node = engine.CreateObject("Eye").Node();
  node.SetPosition({1.0f, 0.0f, 0.0f});
  LookAt(node, {6.0f, 0.0f, 0.0f});  // to the right: a yaw of 90
  EXPECT_NEAR(node.EulerAngles().y, 90.0f, 1e-3f);
  const Vec3 f = node.Forward();
  EXPECT_NEAR(f.x, 1.0f, 1e-5f);
  LookAt(node, {1.0f, 3.0f, 3.0f});  // up and ahead: pitched up 45 degrees
  EXPECT_NEAR(node.Forward().y, 0.70710678f, 1e-5f);
  const Quat before = node.Rotation();
  LookAt(node, node.Position());
  EXPECT_EQ(node.Rotation(), before);
}

}  // namespace
}  // namespace engine
