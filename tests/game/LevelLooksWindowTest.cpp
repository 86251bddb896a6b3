// What a player sees of the shipped levels in the desktop window on a virtual X display, read from
// screenshots taken while the window is paused (the scene stands still between the screenshot and
// the reading): in Level1 an approaching enemy's shadow on the ground and, once it fights at its
// spot, its health bar over its head; in Level2 the boss's red trunks. Pixels are read away from
// edges, which multisampling blends. The suite is named "window" so that runs which cannot open
// windows leave it out.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Autopilot.h"
#include "app/RunServices.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/PointerTouchSource.h"
#include "engine/log/Log.h"
#include "engine/render/DirectionalLight.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/WorldSpaceUI.h"
#include "engine/window/PacedClock.h"
#include "engine/window/VirtualDisplay.h"
#include "engine/window/WindowRunner.h"
#include "engine/window/WindowScript.h"
#include "engine/window/WindowSession.h"
#include "game/NPCMoveTowards.h"
#include "game/PersonalCanvasController.h"

namespace {

namespace fs = std::filesystem;
using engine::test::WindowScript;

constexpr int kWidth = 360;
constexpr int kHeight = 640;
// Waits are in wall seconds: on a loaded machine software rendering slows the frames a lot.
constexpr double kPatience = 120.0;

struct AutoplayedLevel {
  engine::PacedClock* clock = nullptr;
  std::unique_ptr<engine::Engine> engine;
  engine::SceneFileSource files{BOXING_SOURCE_DIR "/assets"};
  engine::PointerTouchSource pointer;
  std::unique_ptr<app::Autopilot> autopilot;

  explicit AutoplayedLevel(const char* scene) {
    engine::Log::SetConsoleEnabled(false);
    auto paced = std::make_unique<engine::PacedClock>(engine::PacedClock::kNominalDelta);
    clock = paced.get();
    engine::EngineOptions options;
    options.clock = std::move(paced);
    engine = std::make_unique<engine::Engine>(std::move(options));
    app::InstallRunServices(*engine, {.screenWidth = kWidth, .screenHeight = kHeight});
    engine->Scenes().AddSource(files);
    engine->Service<engine::Input>()->SetSource(&pointer);
    autopilot = std::make_unique<app::Autopilot>(*engine);
    pointer.SetDriver([this](uint64_t f, engine::PointerTouchSource& p) { autopilot->Drive(f, p); });
    autopilot->SceneChanged();
    engine->Scenes().LoadNow(*engine, scene, engine::SceneLoadMode::Replace);
  }
  ~AutoplayedLevel() {
    engine.reset();
    engine::Log::SetConsoleEnabled(true);
  }

  engine::WindowOptions Options(const char* title) {
    engine::WindowOptions o;
    o.title = title;
    o.width = kWidth;
    o.height = kHeight;
    o.x = 0;
    o.y = 0;
    o.resizable = false;
    o.clock = clock;
    o.mouse = &pointer;
    return o;
  }
  NPCMoveTowards* Enemy(const char* name) const {
    engine::SceneObject* o = engine->FindObject(name);
    return o ? o->GetComponent<NPCMoveTowards>() : nullptr;
  }
  const engine::Camera& Camera() const { return *engine::Camera::Main(*engine); }
};

fs::path Output(const std::string& name) {
  const fs::path dir = fs::path(BOXING_TEST_BINARY_DIR) / "window";
  fs::create_directories(dir);
  return dir / name;
}

// The screenshot's pixel under an engine screen point (origin bottom left); null off the picture.
const uint8_t* PixelAt(engine::WindowSession& s, engine::Vec2 screen) {
  const int x = static_cast<int>(std::lround(screen.x));
  const int y = kHeight - 1 - static_cast<int>(std::lround(screen.y));
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return nullptr;
  return s.LastScreenshot().At(x, y);
}

int Brightness(const uint8_t* p) { return p ? p[0] + p[1] + p[2] : -1; }

std::string Rgb(const uint8_t* p) {
  if (!p) return "(off the screen)";
  return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ")";
}

// The floor's pixel at a point of the ground.
const uint8_t* Ground(engine::WindowSession& s, const engine::Camera& camera, engine::Vec3 at) {
  const engine::Vec3 p = camera.WorldToScreenPoint({at.x, 0.0f, at.z});
  return PixelAt(s, {p.x, p.y});
}

float Distance(const engine::SceneNode& a, const engine::SceneNode& b) {
  const engine::Vec3 d = a.Position() - b.Position();
  return std::sqrt(d.x * d.x + d.z * d.z);
}

TEST(window, Level1ShowsAnApproachingEnemysShadowAndTheFightingEnemysHealthBar) {
  if (!engine::test::VirtualDisplay::Ensure()) GTEST_SKIP() << "no X display";
  AutoplayedLevel level("Level1");
  engine::WindowOptions options = level.Options("Level1 looks");
  auto front = [&] { return level.Enemy("EnemyFront"); };
  WindowScript script;
  script
      .WaitUntil("the front enemy runs in, 4 to 6 m from its spot", [&](engine::WindowSession&) {
        NPCMoveTowards* e = front();
        if (!e || !e->isMove || !e->target.Get()) return false;
        const float d = Distance(e->Node(), *e->target.Get());
        return d > 4.0f && d < 6.0f;
      }, kPatience)
      .Do("pause", [](engine::WindowSession& s) { s.SetPaused(true); })
      .WaitFrames(2)
      .Do("screenshot", [](engine::WindowSession& s) { s.RequestScreenshot(Output("level1-shadow.png")); })
      .WaitFrames(1)
      .Do("the shadow darkens the ground beside the enemy, away from the light", [&](engine::WindowSession& s) {
        const engine::DirectionalLight* sun = engine::DirectionalLight::Main(*level.engine);
        ASSERT_NE(sun, nullptr);
        const engine::Vec3 l = sun->Direction().Normalized();
        ASSERT_LT(l.y, -0.2f) << "the light comes from above";
        const engine::Vec3 feet = front()->Node().Position();
        // Where the light, passing the chest, meets the ground; and a point as far to the other
        // side, across the light's way, which the enemy does not shade.
        const float height = 1.25f;
        const engine::Vec3 shade = feet + engine::Vec3{l.x, 0.0f, l.z} * (height / -l.y);
        const engine::Vec3 across = engine::Vec3{-l.z, 0.0f, l.x}.Normalized();
        const engine::Vec3 offShade = shade + across * (l.x < 0.0f ? -1.3f : 1.3f);
        const uint8_t* dark = Ground(s, level.Camera(), shade);
        const uint8_t* light = Ground(s, level.Camera(), offShade);
        ASSERT_NE(dark, nullptr);
        ASSERT_NE(light, nullptr);
        EXPECT_LT(Brightness(dark) * 4, Brightness(light) * 3)
            << "in the shadow " << Rgb(dark) << ", beside it " << Rgb(light);
      })
      .Do("play on", [](engine::WindowSession& s) { s.SetPaused(false); })
      .WaitUntil("the front enemy fights at its spot with its bar up", [&](engine::WindowSession&) {
        NPCMoveTowards* e = front();
        const PersonalCanvasController* bar = e ? e->personalCanvasController.Get() : nullptr;
        const engine::SceneObject* hp = bar ? bar->hpObject.Get() : nullptr;
        return e && e->isReachedToPlayer && hp && hp->ActiveInHierarchy();
      }, kPatience)
      .WaitFrames(3)
      .Do("pause", [](engine::WindowSession& s) { s.SetPaused(true); })
      .WaitFrames(2)
      .Do("screenshot", [](engine::WindowSession& s) { s.RequestScreenshot(Output("level1-bar.png")); })
      .WaitFrames(1)
      .Do("the bar's red shows over the enemy", [&](engine::WindowSession& s) {
        const engine::WorldSpaceUI* bar = front()->Node().Object().GetComponentInChildren<engine::WorldSpaceUI>();
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(bar->IsShown());
        const engine::Vec2 at = bar->ScreenPoint();
        const engine::Vec3 crown = level.Camera().WorldToScreenPoint(front()->Node().Position() + engine::Vec3{0.0f, 1.8f, 0.0f});
        EXPECT_GT(at.y, crown.y) << "over the head";
        // The fill empties from its right end: its left end stays red while the enemy lives.
        const engine::Vec2 half = bar->Object().GetComponent<engine::UIRect>()->sizeDelta * 0.5f;
        const uint8_t* red = PixelAt(s, {at.x - half.x * 0.7f, at.y});
        const engine::Vec3 eye = level.Camera().Node().Position();
        const engine::Vec3 look = level.Camera().Node().Forward();
        ASSERT_NE(red, nullptr) << "the bar is off the screen at " << at.x << ", " << at.y << "; the enemy "
                                << Distance(front()->Node(), level.Camera().Node()) << " m away; the eye at "
                                << eye.y << " m looking " << look.x << ", " << look.y << ", " << look.z;
        EXPECT_TRUE(red[0] > 190 && red[1] < 90 && red[2] < 90) << "the bar's fill " << Rgb(red);
      });
  options.onFrame = script.Driver();
  ASSERT_EQ(engine::RunWindow(*level.engine, options), 0);
  EXPECT_TRUE(script.Succeeded()) << script.Failure();
}

// The boss's trunks, lit: red well over green and blue, and green and blue alike.
bool Trunks(const uint8_t* p) { return p[0] > 45 && p[0] < 215 && p[1] * 2 < p[0] && p[2] * 2 < p[0] && std::abs(p[1] - p[2]) < 20; }

TEST(window, Level2ShowsTheBossInItsRedTrunks) {
  if (!engine::test::VirtualDisplay::Ensure()) GTEST_SKIP() << "no X display";
  AutoplayedLevel level("Level2");
  engine::WindowOptions options = level.Options("Level2 looks");
  WindowScript script;
  script
      .WaitUntil("the boss walks in", [&](engine::WindowSession&) {
        NPCMoveTowards* boss = level.Enemy("Boss");
        return boss && boss->isMove && Distance(boss->Node(), *boss->target.Get()) < 9.0f;
      }, kPatience)
      .Do("pause", [](engine::WindowSession& s) { s.SetPaused(true); })
      .WaitFrames(2)
      .Do("screenshot", [](engine::WindowSession& s) { s.RequestScreenshot(Output("level2-boss.png")); })
      .WaitFrames(1)
      .Do("its trunks show", [&](engine::WindowSession& s) {
        // Round the boss's hips on the screen.
        const engine::SceneNode& boss = level.Enemy("Boss")->Node();
        const engine::Vec3 hips = level.Camera().WorldToScreenPoint(boss.Position() + engine::Vec3{0.0f, 1.0f, 0.0f});
        int n = 0;
        for (int dy = -12; dy <= 12; ++dy) {
          for (int dx = -12; dx <= 12; ++dx) {
            const uint8_t* p = PixelAt(s, {hips.x + static_cast<float>(dx), hips.y + static_cast<float>(dy)});
            n += p && Trunks(p) ? 1 : 0;
          }
        }
        EXPECT_GT(n, 40) << "cloth-coloured pixels round the hips; the middle one is "
                         << Rgb(PixelAt(s, {hips.x, hips.y}));
      });
  options.onFrame = script.Driver();
  ASSERT_EQ(engine::RunWindow(*level.engine, options), 0);
  EXPECT_TRUE(script.Succeeded()) << script.Failure();
}

}  // namespace
