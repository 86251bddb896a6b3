// What the shipped levels put on screen, headless: every enemy's health bar, seen from the player's
// place while the enemy stands at its spot, lies on the screen over the enemy's head; and the
// Level2 boss wears its red trunks.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/RunServices.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/mesh/HumanoidBody.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/SkinnedMesh.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/WorldSpaceUI.h"
#include "game/NPCMoveTowards.h"
#include "game/PersonalCanvasController.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 2400;
// Turns the radians of std::atan2 into the degrees that the nodes take.
constexpr float kDegrees = 180.0f / 3.14159265f;

struct Level {
  engine::Engine engine;
  engine::SceneFileSource files{BOXING_SOURCE_DIR "/assets"};
  explicit Level(const char* name) {
    // The console is silenced for the level's lifetime and the destructor switches it back on for
    // later tests.
    engine::Log::SetConsoleEnabled(false);
    app::InstallRunServices(engine, {.screenWidth = kWidth, .screenHeight = kHeight});
    engine.Scenes().AddSource(files);
    // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be
    // used in a constructor.
    EXPECT_TRUE(engine.Scenes().LoadNow(engine, name, engine::SceneLoadMode::Replace)) << name;
    engine.RunFrame();
  }
  ~Level() { engine::Log::SetConsoleEnabled(true); }
};

TEST(LevelLooks, EveryEnemysHealthBarShowsOverItsHeadWhileItFightsAtItsSpot) {
  for (const char* name : {"Level1", "Level2"}) {
    // Built inside the loop, so the first level's engine is gone before the second one starts.
    Level level(name);
    engine::Camera* camera = engine::Camera::Main(level.engine);
    ASSERT_NE(camera, nullptr) << name;
    // The camera hangs under the player: the turn to the side goes on the player, the tilt on the
    // camera.
    engine::SceneNode* player = camera->Node().Parent();
    ASSERT_NE(player, nullptr) << name;
    std::vector<NPCMoveTowards*> enemies;
    level.engine.FindComponents(enemies);
    ASSERT_FALSE(enemies.empty()) << name;
    for (NPCMoveTowards* enemy : enemies) {
      const std::string who = std::string(name) + " " + enemy->Object().Name();
      const engine::SceneNode* spot = enemy->target.Get();
      ASSERT_NE(spot, nullptr) << who;
      // The enemy at its spot, the player turned to face it and looking at its chest, as a player
      // aims a punch.
      engine::SceneNode& root = enemy->Node();
      root.SetPosition(spot->Position());
      const engine::Vec3 towards = spot->Position() - player->Position();
      // With x before z, a target straight along +z gives 0 degrees and one equally far along +x
      // and +z gives 45.
      player->SetEulerAngles({0.0f, std::atan2(towards.x, towards.z) * kDegrees, 0.0f});
      const engine::SceneNode* chest = root.Find("Chest");
      ASSERT_NE(chest, nullptr) << who;
      // Read after the player has turned, since the turn carries the camera with it.
      const engine::Vec3 eye = camera->Node().Position();
      const float across = std::sqrt(towards.x * towards.x + towards.z * towards.z);
      // Positive pitch looks down. An eye 0.5 above the chest at a distance of 5 needs about 5.7
      // degrees.
      camera->Node().SetLocalRotation(
          engine::Quat::Euler({std::atan2(eye.y - chest->Position().y, across) * kDegrees, 0.0f, 0.0f}));
      engine::WorldSpaceUI* bar = root.Object().GetComponentInChildren<engine::WorldSpaceUI>();
      ASSERT_NE(bar, nullptr) << who;
      // Places the bar for the poses just set by hand; running a frame instead could let the game
      // move the enemy again.
      bar->Refresh();
      ASSERT_TRUE(bar->IsShown()) << who;
      const engine::UIRect* rect = bar->Object().GetComponent<engine::UIRect>();
      ASSERT_NE(rect, nullptr) << who;
      const engine::Vec2 at = bar->ScreenPoint();
      // The screen point is treated as the bar's centre, so half its size on each side gives the
      // edges.
      const engine::Vec2 half = rect->sizeDelta * 0.5f;
      EXPECT_GT(at.x - half.x, 0.0f) << who;
      EXPECT_LT(at.x + half.x, static_cast<float>(kWidth)) << who;
      EXPECT_LT(at.y + half.y, static_cast<float>(kHeight)) << who << ": the bar's top is off the screen";
      const engine::HumanoidBody* body = root.Object().GetComponent<engine::HumanoidBody>();
      ASSERT_NE(body, nullptr) << who;
      // The top of the head is the root's position raised by the body's height. Screen y grows
      // upwards, so the bar must lie at or above it, with one pixel allowed for rounding.
      const engine::Vec3 crown = camera->WorldToScreenPoint(root.Position() + engine::Vec3{0.0f, body->height, 0.0f});
      EXPECT_GE(at.y, crown.y - 1.0f) << who << ": the bar is over the head";
    }
  }
}

TEST(LevelLooks, TheLevel2BossWearsItsDesignersClothColour) {
  Level level("Level2");
  engine::SceneObject* boss = level.engine.FindObject("Boss");
  ASSERT_NE(boss, nullptr);
  const engine::HumanoidBody* body = boss->GetComponent<engine::HumanoidBody>();
  ASSERT_NE(body, nullptr);
  // 0x80 is 128 of 255, about 0.502, and 0x20 is 32 of 255, about 0.125.
  const engine::Color red{0x80 / 255.0f, 0x20 / 255.0f, 0x20 / 255.0f, 1.0f};
  const engine::Color worn = body->WornClothColor();
  EXPECT_NEAR(worn.r, red.r, 1e-3f);
  EXPECT_NEAR(worn.g, red.g, 1e-3f);
  EXPECT_NEAR(worn.b, red.b, 1e-3f);
  int dressed = 0;
  // Compared for exact equality with the body's own cloth colour, not with the constant above, so
  // that the tolerance of the earlier checks plays no part in the count.
  for (const engine::Color& c : body->Renderer()->SharedMesh()->Colors()) dressed += c == worn ? 1 : 0;
  EXPECT_GT(dressed, 100) << "the trunks' vertices carry the cloth colour";
}

}  // namespace
