/*
 * Checks how a camera maps between screen pixels and world space, and which camera counts as the
 * main one. Pixels start at the bottom left, and the third screen coordinate is the depth in front
 * of the camera. The fixture installs an input with a 1080 by 2400 screen, from which the camera
 * takes its size until given its own. Expected values come from the field of view or the
 * orthographic half height, and the matrices are compared with the same mapping.
 */
#include "engine/camera/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

struct CameraTest : ::testing::Test {
  Engine engine;
  Input& input = Input::Install(engine);  // 1080 x 2400
  Camera& cam = engine.CreateObject("cam").AddComponent<Camera>();
};

TEST_F(CameraTest, RayThroughTheCentreRunsForwardFromTheNearPlane) {
  const Ray r = cam.ScreenPointToRay({540, 1200});
  ExpectNear(r.direction, {0, 0, 1});
  // The ray starts on the near plane, 0.3 ahead, not at the camera itself.
  ExpectNear(r.origin, {0, 0, 0.3f});
}

TEST_F(CameraTest, RaysThroughTheCornersFollowFieldOfViewAndAspect) {
  // Half of the 60 degree view is 30, so at depth 1 the top edge is at about 0.577 and the right
  // edge at 0.45 * 0.577, about 0.26.
  const float t = std::tan(30.0f * math::kDegToRad);  // fov 60
  const float a = 1080.0f / 2400.0f;
  struct Case {
    Vec2 screen;
    Vec3 through;
  };
  const Case cases[] = {
      {{1080, 2400}, {t * a, t, 1}},
      {{0, 0}, {-t * a, -t, 1}},
      {{0, 2400}, {-t * a, t, 1}},
      {{540, 0}, {0, -t, 1}},
  };
  for (const Case& c : cases) ExpectNear(cam.ScreenPointToRay(c.screen).direction, c.through.Normalized());
}

TEST_F(CameraTest, RayTurnsWithTheCameraNode) {
  cam.Node().SetPosition({1, 2, 3});
  cam.Node().SetEulerAngles({0, 90, 0});  // a positive yaw turns right: forward becomes +x
  const Ray r = cam.ScreenPointToRay({540, 1200});
  ExpectNear(r.direction, {1, 0, 0});
  // Forward is now +x, so the near plane distance is added to x: 1 + 0.3.
  ExpectNear(r.origin, {1.3f, 2, 3});
}

TEST_F(CameraTest, WorldToScreenAndBackRoundTrip) {
  cam.Node().SetPosition({0.5f, 1.7f, -2});
  cam.Node().SetEulerAngles({12, -30, 0});
  for (bool ortho : {false, true}) {
    cam.orthographic = ortho;
    for (Vec3 p : {Vec3{0, 1, 5}, Vec3{-3, 0, 2}, Vec3{4, 4, 10}, Vec3{0.5f, 1.7f, 30}}) {
      const Vec3 s = cam.WorldToScreenPoint(p);
      // A wider tolerance, because rounding errors grow with the distance and one point lies at
      // depth 30.
      ExpectNear(cam.ScreenToWorldPoint(s), p, 2e-3f);
    }
  }
}

TEST_F(CameraTest, WorldToScreenGivesPixelsAndDepth) {
  const float t = std::tan(30.0f * math::kDegToRad);
  // The depth is measured from the camera, so a point at z 7 gives 7, not 6.7.
  ExpectNear(cam.WorldToScreenPoint({0, 0, 7}), {540, 1200, 7});
  // The top edge of the view at depth 2.
  ExpectNear(cam.WorldToScreenPoint({0, 2 * t, 2}), {540, 2400, 2}, 1e-2f);
  // Behind the camera: negative depth.
  EXPECT_LT(cam.WorldToScreenPoint({0, 0, -1}).z, 0.0f);
}

TEST_F(CameraTest, OrthographicUsesHalfHeightAndAspect) {
  cam.orthographic = true;
  cam.orthographicSize = 5;
  const Ray r = cam.ScreenPointToRay({1080, 2400});
  ExpectNear(r.direction, {0, 0, 1});
  // The half height is 5 and the half width 5 * 0.45 = 2.25. Rays stay parallel, so the corner
  // moves the origin and not the direction.
  ExpectNear(r.origin, {5 * 0.45f, 5, 0.3f});
  ExpectNear(cam.ScreenToWorldPoint({0, 0, 4}), {-2.25f, -5, 4});
  ExpectNear(cam.WorldToScreenPoint({2.25f, 0, 9}), {1080, 1200, 9});
}

TEST_F(CameraTest, AspectFollowsTheScreenUnlessGivenASizeOfItsOwn) {
  input.SetScreenSize(2400, 1080);
  EXPECT_FLOAT_EQ(cam.Aspect(), 2400.0f / 1080.0f);
  cam.SetPixelSize(800, 800);
  EXPECT_FLOAT_EQ(cam.Aspect(), 1.0f);
  ExpectNear(cam.WorldToScreenPoint({0, 0, 1}), {400, 400, 1});
  // A size of zero drops the camera's own size, and it follows the screen again.
  cam.SetPixelSize(0, 0);
  EXPECT_EQ(cam.PixelWidth(), 2400);
}

TEST_F(CameraTest, MatricesAgreeWithTheScreenMapping) {
  cam.Node().SetPosition({1, 2, -3});
  cam.Node().SetEulerAngles({10, 20, 5});
  for (bool ortho : {false, true}) {
    cam.orthographic = ortho;
    // The view matrix is applied first and the projection second, so the order of the product
    // matters.
    const Mat4 vp = cam.ProjectionMatrix() * cam.ViewMatrix();
    for (Vec3 p : {Vec3{0, 1, 5}, Vec3{2, 3, 8}}) {
      const Vec3 ndc = vp.MultiplyPoint(p);
      const Vec3 s = cam.WorldToScreenPoint(p);
      // Maps -1 to 1 onto 0 to 1080 pixels: 0.5 becomes 0.75 * 1080 = 810.
      EXPECT_NEAR((ndc.x + 1) * 0.5f * 1080, s.x, 0.05f);
      EXPECT_NEAR((ndc.y + 1) * 0.5f * 2400, s.y, 0.05f);
    }
    // The near plane maps to -1 and the far plane to 1.
    const Vec3 fwd = cam.Node().Forward();
    const Vec3 pos = cam.Node().Position();
    EXPECT_NEAR(vp.MultiplyPoint(pos + fwd * cam.nearClipPlane).z, -1.0f, 1e-3f);
    EXPECT_NEAR(vp.MultiplyPoint(pos + fwd * cam.farClipPlane).z, 1.0f, 1e-3f);
  }
}

TEST(CameraMain, PrefersTheFirstActiveTaggedCameraElseTheFirstActive) {
  Engine engine;
  EXPECT_EQ(Camera::Main(engine), nullptr);
  Camera& a = engine.CreateObject("a").AddComponent<Camera>();
  SceneObject& bObject = engine.CreateObject("b");
  Camera& b = bObject.AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(engine), &a);
  bObject.SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(engine), &b);
  bObject.SetActive(false);
  // The tagged camera is inactive, so the choice falls back to the first active one.
  EXPECT_EQ(Camera::Main(engine), &a);
  a.SetEnabled(false);
  EXPECT_EQ(Camera::Main(engine), nullptr);
  bObject.SetActive(true);
  // With the other camera disabled, this one was the only candidate. The null below shows that a
  // destroyed camera is no longer found.
  engine.Destroy(bObject);
  engine.RunFrame();
  EXPECT_EQ(Camera::Main(engine), nullptr);
  a.SetEnabled(true);
  EXPECT_EQ(Camera::Main(engine), &a);
}

TEST(CameraMain, AnOverlayCameraIsNeverTheMainOne) {
  Engine engine;
  SceneObject& overlayObject = engine.CreateObject("joystick");
  overlayObject.SetTag("MainCamera");
  Camera& overlay = overlayObject.AddComponent<Camera>();
  overlay.overlay = true;
  // Neither the tag nor being the only camera makes an overlay count.
  EXPECT_EQ(Camera::Main(engine), nullptr);
  Camera& world = engine.CreateObject("world").AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(engine), &world);
}

}  // namespace
}  // namespace engine
