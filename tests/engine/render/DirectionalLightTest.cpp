/*
 * Checks which light counts as the main one and which way it shines. Creation order matters: two
 * unusable lights come before the sun and a usable one after it.
 */
#include "engine/render/DirectionalLight.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace engine {
namespace {

TEST(DirectionalLight, TheMainLightIsTheFirstActiveEnabledOneShiningAlongItsNodesForward) {
  Engine engine;
  EXPECT_EQ(DirectionalLight::Main(engine), nullptr);
  SceneObject& off = engine.CreateObject("Off");
  off.AddComponent<DirectionalLight>().SetEnabled(false);
  SceneObject& hidden = engine.CreateObject("Hidden");
  hidden.AddComponent<DirectionalLight>();
  hidden.SetActive(false);
  SceneObject& sun = engine.CreateObject("Sun");
  // A pitch of 90 degrees turns the node's forward axis to (0, -1, 0).
  sun.Node().SetEulerAngles({90.0f, 0.0f, 0.0f});
  DirectionalLight& light = sun.AddComponent<DirectionalLight>();
  // Active and enabled too, so Main must choose by order.
  engine.CreateObject("Later").AddComponent<DirectionalLight>();

  EXPECT_EQ(DirectionalLight::Main(engine), &light);
  const Vec3 down = light.Direction();
  EXPECT_NEAR(down.x, 0.0f, 1e-5f);
  EXPECT_NEAR(down.y, -1.0f, 1e-5f) << "pitched down 90 degrees, it shines straight down";
  EXPECT_NEAR(down.z, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
