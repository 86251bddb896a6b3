#include "gameplay/PlayerControllerOnNavMesh.h"

#include <gtest/gtest.h>

#include <cmath>

#include "GameplayTestSupport.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/object/SceneNode.h"
#include "engine/object/SceneObject.h"
#include "gameplay_service/DeviceInfoManager.h"

namespace com::orvane::gameplay {
namespace {

using engine::Vec2;
using engine::Vec3;

// A 40 x 40 floor with the character in the middle, and the joystick under an orthographic overlay
// camera of size 10: inner ring 0.5, outer ring 2, top speed 4 along a straight curve.
struct Arena : test::GameplayEngine {
  engine::Input& input = engine::Input::Install(engine);
  engine::ScriptedTouchSource& touches = input.UseSource<engine::ScriptedTouchSource>();
  engine::NavigationSystem& nav = engine::NavigationSystem::Install(engine);
  PlayerControllerOnNavMesh* player = nullptr;
  engine::NavAgent* agent = nullptr;
  engine::SceneObject* visuals = nullptr;
  engine::SceneNode* knob = nullptr;
  int downs = 0;
  int ups = 0;

  explicit Arena(int width = 1080, int height = 1920, bool deviceProfile = true, bool show = true) {
    input.SetScreenSize(width, height);
    engine.Scenes().Register("Arena", [=, this](engine::Engine& e) {
      if (deviceProfile) e.CreateObject("Device").AddComponent<service::DeviceInfoManager>();
      engine::SceneObject& floor = e.CreateObject("Floor");
      floor.Node().SetPosition({0, -0.5f, 0});
      floor.AddComponent<engine::NavMeshSource>().size = {40, 1, 40};
      engine::SceneObject& character = e.CreateObject("Character");
      agent = &character.AddComponent<engine::NavAgent>();
      engine::SceneObject& camera = e.CreateObject("JoystickCamera");
      camera.Node().SetPosition({0, -100, 0});
      auto& c = camera.AddComponent<engine::Camera>();
      c.orthographic = true;
      c.orthographicSize = 10.0f;
      c.overlay = true;
      visuals = &e.CreateObject("Joystick", &camera.Node());
      knob = &e.CreateObject("Knob", &visuals->Node()).Node();
      player = &e.CreateObject("Player").AddComponent<PlayerControllerOnNavMesh>();
      player->playerNavMeshReference = *agent;
      player->orthographicCamera = c;
      player->visualSetOfController = *visuals;
      player->pointer = *knob;
      player->areaOfInnerBorderOutline = 0.5f;
      player->areaOfOuterBorderOutline = 2.0f;
      player->maxVelocity = 4.0f;
      player->showControllerOnTouch = show;
      player->OnTouchDownEvent.AddListener(engine::Callback<>::FromCallable([this] { ++downs; }));
      player->OnTouchUpEvent.AddListener(engine::Callback<>::FromCallable([this] { ++ups; }));
    });
    std::string error;
    EXPECT_TRUE(engine.Scenes().LoadNow(engine, "Arena", engine::SceneLoadMode::Replace, &error)) << error;
    engine.RunFrame();
  }
  uint64_t Next() const { return engine.GetTime().FrameCount() + 1; }
  // A screen point `offset` camera units from the screen centre.
  Vec2 Screen(Vec2 offset) const {
    const Vec2 half = player->m_OrthographicSize;
    return {540.0f + offset.x / half.x * 540.0f, 960.0f + offset.y / half.y * 960.0f};
  }
  Vec3 Position() const { return agent->Node().Position(); }
};

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(PlayerControllerOnNavMesh, PortraitAndLandscapeRulesAndTheScreenMapping) {
  struct Case {
    int width, height;
    bool deviceProfile;
    Vec2 half;
  };
  const Case cases[] = {
      {1080, 1920, true, {5.625f, 10.0f}},          // portrait: (size / f, size), f = 1920 / 1080
      {1920, 1080, true, {10.0f * 1920 / 1080, 10.0f}},  // landscape: the view's width, (size x f, size)
      {1080, 1080, true, {10.0f, 10.0f}},           // a square screen counts as portrait
      {1920, 1080, false, {5.625f, 10.0f}},         // no device profile: logged, taken as portrait
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Arena a(c.width, c.height, c.deviceProfile);
    EXPECT_NEAR(a.player->m_OrthographicSize.x, c.half.x, 1e-4f);
    EXPECT_NEAR(a.player->m_OrthographicSize.y, c.half.y, 1e-4f);
    EXPECT_EQ(a.log.Contains(engine::LogLevel::Warning, "no DeviceInfoManager"), !c.deviceProfile);
    const float w = static_cast<float>(c.width);
    const float h = static_cast<float>(c.height);
    ExpectNear(a.player->GetTouchToScreenPoint({w / 2, h / 2}), {0, 0, 1});
    ExpectNear(a.player->GetTouchToScreenPoint({0, 0}), {-c.half.x, -c.half.y, 1});
    ExpectNear(a.player->GetTouchToScreenPoint({w, h}), {c.half.x, c.half.y, 1});
    ExpectNear(a.player->GetTouchToScreenPoint({w / 4, h * 3 / 4}), {-c.half.x / 2, c.half.y / 2, 1});
  }
}

TEST(PlayerControllerOnNavMesh, JoystickLandsUnderTheFingerAndSpeedFollowsTheZones) {
  Arena a;
  a.player->EnableTouchController();
  const Vec2 down = a.Screen({1, 2});
  a.touches.Press(a.Next(), down);
  a.engine.RunFrame();
  EXPECT_TRUE(a.visuals->ActiveSelf());
  ExpectNear(a.visuals->Node().LocalPosition(), {1, 2, 1}, 1e-3f);
  EXPECT_EQ(a.downs, 1);
  struct Zone {
    float distance;  // of the finger from the base's centre, in camera units
    float speed;
    float knobX;     // knob's local x (the finger moves along +x)
  };
  const Zone zones[] = {
      {0.3f, 0.0f, 0.0f},   // inside the inner ring: no speed, knob centred
      {0.5f, 0.0f, 0.0f},   // on the inner ring
      {1.25f, 2.0f, 1.25f}, // halfway between the rings: the curve's middle
      {2.0f, 4.0f, 2.0f},   // on the outer ring: top speed, knob on the ring
      {5.0f, 4.0f, 2.0f},   // beyond it: the knob stays on the ring
  };
  for (const Zone& z : zones) {
    SCOPED_TRACE(z.distance);
    a.touches.MoveTo(a.Next(), a.Screen({1 + z.distance, 2}));
    a.engine.RunFrame();
    EXPECT_NEAR(a.player->GetPlayerMovementSpeed(), z.speed, 1e-3f);
    EXPECT_NEAR(a.knob->LocalPosition().x, z.knobX, 2e-3f);
    EXPECT_NEAR(a.knob->LocalPosition().y, 0.0f, 2e-3f);
  }
  a.touches.Release(a.Next());
  a.engine.RunFrame();
  EXPECT_FALSE(a.visuals->ActiveSelf());
  ExpectNear(a.knob->LocalPosition(), {0, 0, 0});
  EXPECT_EQ(a.ups, 1);
}

TEST(PlayerControllerOnNavMesh, DragWalksTheCharacterAndLiftingStopsItAtOnce) {
  for (bool show : {true, false}) {
    SCOPED_TRACE(show ? "visuals shown" : "visuals off");
    Arena a(1080, 1920, true, show);
    a.player->EnableTouchController();
    // Right and up on the screen is +x and +z in the world; the finger keeps moving.
    const Vec2 start{540, 960};
    a.touches.Press(a.Next(), start);
    for (int i = 1; i <= 90; ++i) {
      a.touches.MoveTo(a.Next() + static_cast<uint64_t>(i), {start.x + 4.0f * i, start.y + 4.0f * i});
    }
    bool shown = false;
    for (int i = 0; i < 91; ++i) {
      a.engine.RunFrame();
      shown = shown || a.visuals->ActiveSelf();
    }
    EXPECT_EQ(shown, show);
    const Vec3 walked = a.Position();
    EXPECT_GT(walked.x, 1.0f);
    EXPECT_NEAR(walked.x, walked.z, 0.2f);
    // The direction is logged as it changes, not every cycle.
    EXPECT_TRUE(a.log.Contains(engine::LogLevel::Info, "Direction Vector : (0.71, 0.71, 0.00)"));
    EXPECT_LT(a.log.Count("Direction Vector : "), 5);
    a.touches.Release(a.Next());
    a.engine.RunFrames(3);
    const Vec3 stopped = a.Position();
    ExpectNear(a.agent->Destination(), stopped, 0.05f);
    a.engine.RunFrames(30);
    ExpectNear(a.Position(), stopped, 0.05f);
  }
}

TEST(PlayerControllerOnNavMesh, ANewGestureStartsWhereTheFingerLands) {
  Arena a;
  a.player->EnableTouchController();
  a.touches.Drag(a.Next(), 10, {540, 960}, {900, 960});
  a.engine.RunFrames(11);
  a.touches.Release(a.Next());
  a.engine.RunFrames(5);
  // Down far from where the last gesture ended: no step from there, no speed from there.
  const Vec3 before = a.agent->Destination();
  a.touches.Press(a.Next(), {100, 300});
  a.engine.RunFrame();
  EXPECT_FLOAT_EQ(a.player->GetPlayerMovementSpeed(), 0.0f);
  ExpectNear(a.player->GetDirectionalVector(), {0, 0, 0});
  a.engine.RunFrame();
  ExpectNear(a.agent->Destination(), before, 0.05f);
}

TEST(PlayerControllerOnNavMesh, DisablingEndsTheTouchAndTheAgentAndReEnablingKeepsOneRoutine) {
  Arena a;
  a.player->EnableTouchController();
  EXPECT_TRUE(a.agent->Enabled());
  a.touches.Press(a.Next(), {540, 960});
  a.engine.RunFrame();
  ASSERT_TRUE(a.player->IsTouchActive());
  // During a touch: ends it as a lift would.
  a.player->DisableTouchController();
  EXPECT_FALSE(a.player->IsTouchActive());
  EXPECT_FALSE(a.visuals->ActiveSelf());
  EXPECT_EQ(a.ups, 1);
  a.engine.RunFrames(2);
  EXPECT_FALSE(a.agent->Enabled());
  a.touches.Release(a.Next());
  a.engine.RunFrames(2);

  // While idle (waiting for a touch): the wait ends and the agent is disabled too.
  a.player->EnableTouchController();
  a.engine.RunFrames(3);
  EXPECT_TRUE(a.agent->Enabled());
  a.player->DisableTouchController();
  a.engine.RunFrames(2);
  EXPECT_FALSE(a.agent->Enabled());
  EXPECT_EQ(a.engine.Routines().ActiveCount(), 0u);

  // Off and on again before the routine looks: still one routine.
  a.player->EnableTouchController();
  a.engine.RunFrame();
  a.player->DisableTouchController();
  a.player->EnableTouchController();
  a.engine.RunFrames(3);
  EXPECT_EQ(a.engine.Routines().ActiveCount(), 1u);
  EXPECT_TRUE(a.agent->Enabled());
}

TEST(PlayerControllerOnNavMesh, AClonedControllerStartsDisabledAndRunsItsOwnRoutine) {
  Arena a;
  a.player->EnableTouchController();
  a.engine.RunFrame();
  const size_t routines = a.engine.Routines().ActiveCount();
  auto* clone = a.engine.Clone(a.player->Object()).GetComponent<PlayerControllerOnNavMesh>();
  ASSERT_NE(clone, nullptr);
  EXPECT_FALSE(clone->IsTouchControllerEnabled());
  clone->EnableTouchController();
  EXPECT_EQ(a.engine.Routines().ActiveCount(), routines + 1);
}

}  // namespace
}  // namespace com::orvane::gameplay
