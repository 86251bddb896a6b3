/*
 * Checks that the component gives its node the world rotation of another one: a target set by
 * hand, or else the camera carrying the main-camera tag. The tests change rotations between frames
 * and read the billboard after the next frame, so each reading shows what that frame copied.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/math/MathUtil.h"
#include "game/RotationCloner.h"

namespace {

using engine::math::WrapAngle180;

TEST(RotationCloner, WithoutACameraLeavesTheNodeAndKeepsLooking) {
  engine::Engine engine;
  engine::SceneObject& billboard = engine.CreateObject("billboard");
  // A turn other than zero, so that a reset to identity would show up as well as a copy.
  billboard.Node().SetEulerAngles({0.0f, 30.0f, 0.0f});
  billboard.AddComponent<RotationCloner>();
  engine.RunFrames(5);
  EXPECT_NEAR(billboard.Node().EulerAngles().y, 30.0f, 1e-3f);

  // A camera that appears later is found and followed from then on.
  engine::SceneObject& cam = engine.CreateObject("camera");
  cam.SetTag(engine::Camera::kMainCameraTag);
  cam.Node().SetEulerAngles({10.0f, -45.0f, 0.0f});
  cam.AddComponent<engine::Camera>();
  engine.RunFrame();
  EXPECT_NEAR(WrapAngle180(billboard.Node().EulerAngles().x), 10.0f, 1e-3f);
  EXPECT_NEAR(WrapAngle180(billboard.Node().EulerAngles().y), -45.0f, 1e-3f);
}

TEST(RotationCloner, CopiesItsTargetsWorldRotationAfterTheUpdates) {
  engine::Engine engine;
  engine::SceneObject& parent = engine.CreateObject("parent");
  parent.Node().SetEulerAngles({0.0f, 90.0f, 0.0f});
  engine::SceneObject& target = engine.CreateObject("target", &parent.Node());
  // World yaw is the parent's 90 plus the local 20, so 110; copying the local angle would give 20.
  // The later -20 gives 70.
  target.Node().SetLocalEulerAngles({0.0f, 20.0f, 0.0f});
  engine::SceneObject& billboard = engine.CreateObject("billboard");
  engine.BeginBatch();
  engine.EndBatch();
  auto& cloner = billboard.AddComponent<RotationCloner>();
  cloner.targetTrans = &target.Node();
  engine.RunFrame();
  EXPECT_NEAR(WrapAngle180(billboard.Node().EulerAngles().y), 110.0f, 1e-3f);
  target.Node().SetLocalEulerAngles({0.0f, -20.0f, 0.0f});
  engine.RunFrame();
  EXPECT_NEAR(WrapAngle180(billboard.Node().EulerAngles().y), 70.0f, 1e-3f);
}

}  // namespace
