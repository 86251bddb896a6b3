#include "engine/scene/LookAt.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/math/Quat.h"
#include "engine/object/SceneNode.h"
#include "engine/object/SceneObject.h"

namespace engine {
namespace {

TEST(LookAt, TurnsTheForwardAxisAtTheTargetAndKeepsItForItsOwnPlace) {
  Engine engine;
  SceneObject& parent = engine.CreateObject("Parent");
  parent.Node().SetRotation(Quat::Euler({0, 45, 0}));
  SceneNode& node = engine.CreateObject("Looker", &parent.Node()).Node();
  node.SetPosition({1, 0, 1});
  LookAt(node, {4, 0, 1});  // +x, in world terms whatever the parent's turn
  EXPECT_NEAR(node.Forward().x, 1.0f, 1e-5f);
  EXPECT_NEAR(node.Up().y, 1.0f, 1e-5f);
  LookAt(node, {1, 3, 1});  // straight up: forward follows, up is the best it can be
  EXPECT_NEAR(node.Forward().y, 1.0f, 1e-5f);
  const Quat before = node.Rotation();
  LookAt(node, node.Position());
  EXPECT_LT(Quat::Angle(node.Rotation(), before), 1e-3f);
}

TEST(LookAt, TheRotationToBlendTowardIsTheNodesLookAndTheCurrentOneForItsOwnPlace) {
  const Quat current = Quat::Euler({10, 20, 0});
  const Quat look = LookAt({0, 0, 0}, {0, 3, 3}, current);  // up and ahead: pitched up 45 degrees
  EXPECT_NEAR((look * Vec3::Forward()).y, 0.70710678f, 1e-5f);
  EXPECT_EQ(LookAt({1, 2, 3}, {1, 2, 3}, current), current);
}

}  // namespace
}  // namespace engine
