// Level1 in the desktop window on a virtual X display: what a person sees, and the real mouse
// playing it. The suite is named "window" so that runs which cannot open windows leave it out.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "app/Autopilot.h"
#include "app/PilotHand.h"
#include "app/RunServices.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/PointerTouchSource.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/ui/OnScreenJoystick.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIRect.h"
#include "engine/window/PacedClock.h"
#include "engine/window/WindowRunner.h"
#include "engine/window/WindowSession.h"
#include "engine/window/VirtualDisplay.h"
#include "engine/window/WindowScript.h"
#include "game/AimPointBehaviour.h"
#include "game/Gameplay.h"
#include "game/NPCMoveTowards.h"
#include "game/UIManager.h"

namespace {

namespace fs = std::filesystem;

// Waits are in wall seconds: on a loaded machine software rendering slows the frames a lot.
constexpr double kPatience = 90.0;
namespace xdo = engine::test::xdo;

// Level1 set up for a real window: the engine, the paced clock it shares with the window, and one
// pointer source fed either by the autopilot or by the mouse.
struct WindowLevel {
  // Borrowed: the engine options take ownership of the clock, and this pointer is kept only so
  // that Options() can hand the same clock to the window.
  engine::PacedClock* clock = nullptr;
  std::unique_ptr<engine::Engine> engine;
  engine::SceneFileSource files{BOXING_SOURCE_DIR "/assets"};
  engine::PointerTouchSource pointer;
  std::unique_ptr<app::Autopilot> autopilot;

  explicit WindowLevel(bool autoplay) {
    engine::Log::SetConsoleEnabled(false);
    // At most one 60th of a second a frame: on a loaded machine the game slows down instead of
    // taking long steps, so it plays as it does at full speed.
    auto paced = std::make_unique<engine::PacedClock>(engine::PacedClock::kNominalDelta);
    // Taken before the move below, which leaves `paced` empty.
    clock = paced.get();
    engine::EngineOptions options;
    options.clock = std::move(paced);
    engine = std::make_unique<engine::Engine>(std::move(options));
    app::InstallRunServices(*engine, {.screenWidth = 360, .screenHeight = 640});
    engine->Scenes().AddSource(files);
    engine->Service<engine::Input>()->SetSource(&pointer);
    if (autoplay) {
      autopilot = std::make_unique<app::Autopilot>(*engine);
      pointer.SetDriver([this](uint64_t f, engine::PointerTouchSource& p) { autopilot->Drive(f, p); });
      // No load listener is installed in this fixture, so the autopilot is told of the scene
      // change by hand.
      autopilot->SceneChanged();
    }
    engine->Scenes().LoadNow(*engine, "Level1", engine::SceneLoadMode::Replace);
  }
  ~WindowLevel() {
    // Members are destroyed in reverse order, so without this reset the autopilot, pointer and
    // file source would go before the engine that was given them. Resetting here ends the engine
    // while they still exist.
    engine.reset();
    engine::Log::SetConsoleEnabled(true);
  }

  // The window has the same 360 by 640 size that InstallRunServices was given, so the fixed points
  // used by the mouse script fall inside both. The mouse feeds the same pointer source that the
  // engine's Input reads, which is how real clicks reach the game.
  engine::WindowOptions Options() {
    engine::WindowOptions o;
    o.title = "Level1";
    o.width = 360;
    o.height = 640;
    o.x = 0;
    o.y = 0;
    o.clock = clock;
    o.mouse = &pointer;
    return o;
  }
};

// Nearly pure red: 240, 20, 20 passes, while 240, 60, 20 fails on green.
bool Crosshair(const unsigned char* p) { return p[0] > 230 && p[1] < 50 && p[2] < 50; }
// The enemies' lit skin: warm, red over green over blue.
bool Skin(const unsigned char* p) { return p[0] > 60 && p[0] > p[1] && p[1] > p[2] && p[0] - p[2] > 30 && p[1] > 40; }

// Steps four bytes per pixel, so the image must hold four channels whatever the file stores.
int Count(const unsigned char* pixels, int w, int h, bool (*test)(const unsigned char*)) {
  int n = 0;
  for (int i = 0; i < w * h; ++i) n += test(pixels + 4 * i) ? 1 : 0;
  return n;
}

TEST(window, Level1WithTheAutopilotShowsTheCrosshairAndAnEnemy) {
  if (!engine::test::VirtualDisplay::Ensure()) GTEST_SKIP() << "no X display";
  WindowLevel level(true);
  engine::WindowOptions options = level.Options();
  const fs::path path = fs::path(BOXING_TEST_BINARY_DIR) / "window" / "level1.png";
  fs::create_directories(path.parent_path());
  fs::remove(path);
  // The picture is taken once the autopilot's aim has rested on an enemy for a while (the crosshair
  // shows it), however long the machine takes to get there.
  int restingFrames = 0;
  uint64_t askedAt = 0;
  engine::test::WindowScript script;
  script.WaitUntil("the crosshair rests on an enemy", [&](engine::WindowSession& s) {
          std::vector<AimPointBehaviour*> aims;
          s.GetEngine().FindComponents(aims);
          const bool on = !aims.empty() && aims.front()->onTarget;
          restingFrames = on ? restingFrames + 1 : 0;
          return restingFrames >= 10;
        }, kPatience)
      .Do("take the picture", [&](engine::WindowSession& s) {
        askedAt = s.Frames();
        s.RequestScreenshot(path);
      })
      .WaitUntil("the picture is saved", [&](engine::WindowSession& s) {
        return s.Frames() > askedAt && s.LastScreenshotPath() == path;
      }, kPatience);
  options.onFrame = script.Driver();
  ASSERT_EQ(engine::RunWindow(*level.engine, options), 0);
  ASSERT_TRUE(script.Succeeded()) << script.Failure();
  std::cout << "screenshot: " << path.string() << "\n";
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  EXPECT_GT(Count(pixels, w, h, Crosshair), 100) << "the crosshair";
  EXPECT_GT(Count(pixels, w, h, Skin), 2000) << "an enemy";
  stbi_image_free(pixels);
}

TEST(window, TheRealMouseStartsLevel1AndHoldingPunchesTheAimedEnemy) {
  if (!engine::test::VirtualDisplay::Ensure()) GTEST_SKIP() << "no X display";
  WindowLevel level(false);
  engine::WindowOptions options = level.Options();
  auto centre = [](engine::UIButton* b) { return b->Object().GetComponent<engine::UIRect>()->ScreenRect().Center(); };
  auto front = [&]() -> NPCMoveTowards* {
    engine::SceneObject* o = level.engine->FindObject("EnemyFront");
    return o ? o->GetComponent<NPCMoveTowards>() : nullptr;
  };
  app::test::XdotoolHand hand;
  engine::test::WindowScript script;
  script.WaitFrames(20)
      .Do("press start", [&](engine::WindowSession& s) {
        xdo::MouseTo(s, centre(UIManager::Instance()->tapButton.Get()));
        xdo::MouseDown();
      })
      .WaitFrames(3)
      .Do("release", [](engine::WindowSession&) { xdo::MouseUp(); })
      .WaitUntil("the tutorial shows", [](engine::WindowSession&) { return Gameplay::Instance->isTutGoing; }, kPatience)
      .Do("press the stick", [&](engine::WindowSession& s) {
        engine::OnScreenJoystick* stick = Gameplay::Instance->variableJoystick.Get();
        xdo::MouseTo(s, stick->Object().GetComponent<engine::UIRect>()->ScreenRect().Center());
        xdo::MouseDown();
      })
      .WaitFrames(3)
      .Do("push it right", [&](engine::WindowSession& s) {
        engine::OnScreenJoystick* stick = Gameplay::Instance->variableJoystick.Get();
        xdo::MouseTo(s, stick->Object().GetComponent<engine::UIRect>()->ScreenRect().Center() + engine::Vec2{80, 0});
      })
      .WaitUntil("the tutorial closes", [](engine::WindowSession&) { return !Gameplay::Instance->isTutGoing; }, kPatience)
      .Do("let go", [](engine::WindowSession&) { xdo::MouseUp(); })
      .WaitUntil("the front enemy reaches its spot", [&](engine::WindowSession&) { return front() && front()->isReachedToPlayer; }, kPatience)
      // Where the tutorial's push left the view depends on the frames it took: the hand drags the
      // crosshair onto an enemy before it holds, as a person's would.
      .WaitUntil("holding punches the aimed enemy", [&](engine::WindowSession& s) {
        hand.Play(s);
        return app::test::AnEnemyIsHurt(s.GetEngine());
      }, kPatience)
      .Do("lift", [&](engine::WindowSession& s) { hand.Lift(s); });
  options.onFrame = script.Driver();
  ASSERT_EQ(engine::RunWindow(*level.engine, options), 0);
  EXPECT_TRUE(script.Succeeded()) << script.Failure();
}

}  // namespace
