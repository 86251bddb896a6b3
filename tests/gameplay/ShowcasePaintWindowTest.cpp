// The paint showcase in the desktop window on a virtual X display, played with the real mouse: a
// decal painted where the finger touched shows in its colour, and the lit block looks different
// at sunset than at noon. The suite is named "window" so that runs which cannot open windows leave
// it out.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/Application.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/PointerTouchSource.h"
#include "engine/log/Log.h"
#include "engine/physics/components/Physics.h"
#include "engine/render/DirectionalLight.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/PacedClock.h"
#include "engine/window/VirtualDisplay.h"
#include "engine/window/WindowRunner.h"
#include "engine/window/WindowScript.h"
#include "engine/window/WindowSession.h"
#include "gameplay/DecylerController.h"

namespace {

// Waits are in wall seconds: on a loaded machine software rendering slows the frames a lot.
constexpr double kPatience = 90.0;
namespace xdo = engine::test::xdo;
using com::orvane::gameplay::DecylerController;

struct Rgb {
  int r = 0, g = 0, b = 0;
};

std::string Text(Rgb c) { return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")"; }

TEST(window, AFingerPaintsADecalWhereItTouchesAndSunsetLightsTheBlockOtherThanNoon) {
  if (!engine::test::VirtualDisplay::Ensure()) GTEST_SKIP() << "no X display";
  engine::Log::SetConsoleEnabled(false);
  auto paced = std::make_unique<engine::PacedClock>(engine::PacedClock::kNominalDelta);
  engine::PacedClock* clock = paced.get();
  engine::EngineOptions engineOptions;
  engineOptions.clock = std::move(paced);
  engine::Engine engine(std::move(engineOptions));
  engine::Application::Install(engine);
  engine::UiSystem::Install(engine);
  engine::Physics::Install(engine);
  engine::Input& input = *engine.Service<engine::Input>();
  input.SetScreenSize(360, 800);
  engine::SceneFileSource files{BOXING_SOURCE_DIR "/assets"};
  engine.Scenes().AddSource(files);
  engine::PointerTouchSource pointer;
  input.SetSource(&pointer);
  ASSERT_TRUE(engine.Scenes().LoadNow(engine, "ShowcasePaint", engine::SceneLoadMode::Replace));
  DecylerController& wall = *engine.FindObject("SquareWall")->GetComponent<DecylerController>();
  const engine::DirectionalLight& sun = *engine.FindObject("Sun")->GetComponent<engine::DirectionalLight>();

  const engine::Vec3 touchAt{0.55f, 2.8f, 0.0f};  // on the brick wall
  const engine::Vec3 blockAt{0.0f, -2.55f, 0.0f};
  auto screenOf = [&](engine::Vec3 world) {
    const engine::Vec3 p = engine::Camera::Main(engine)->WorldToScreenPoint(world);
    return engine::Vec2{p.x, p.y};
  };
  // The screenshot's pixel under a world point (the screenshot may be larger than the engine's screen).
  auto shot = [&](engine::WindowSession& s, engine::Vec3 world) {
    const engine::RgbaImage& image = s.LastScreenshot();
    const engine::Vec2 p = screenOf(world);
    const int x = static_cast<int>(p.x * image.width / input.ScreenWidth());
    const int y = image.height - 1 - static_cast<int>(p.y * image.height / input.ScreenHeight());
    const uint8_t* px = image.At(x, y);
    return Rgb{px[0], px[1], px[2]};
  };
  auto centre = [&](const char* name) {
    return engine.FindObject(name)->GetComponent<engine::UIRect>()->ScreenRect().Center();
  };
  auto click = [&](engine::test::WindowScript& script, const char* button) -> engine::test::WindowScript& {
    return script
        .Do(std::string("press ") + button,
            [&, button](engine::WindowSession& s) {
              xdo::MouseTo(s, centre(button));
              xdo::MouseDown();
            })
        .WaitFrames(3)
        .Do("release", [](engine::WindowSession&) { xdo::MouseUp(); })
        .WaitFrames(3);
  };
  auto sunIs = [&](engine::Color c) {
    return std::abs(sun.color.r - c.r) < 1e-3f && std::abs(sun.color.g - c.g) < 1e-3f && std::abs(sun.color.b - c.b) < 1e-3f;
  };

  std::optional<Rgb> decal;
  Rgb expectedDecal;
  Rgb noon;
  Rgb sunset;
  int before = 0;
  engine::test::WindowScript script;
  script.WaitFrames(10);
  // Splats on the card and a few random decals on the wall show in the screenshots too; the random
  // decals stop before the finger paints (starting them makes a fresh copy of the wall).
  click(script, "splat");
  click(script, "randomDecals")
      .WaitUntil("random decals are painted", [&](engine::WindowSession&) { return wall.DecalsPainted() >= 3; }, kPatience);
  click(script, "stopDecals")
      .WaitUntil("the random decals stop", [&](engine::WindowSession&) { return !wall.IsRandomDecyleRunning(); }, kPatience)
      .Do("finger down on the wall",
          [&](engine::WindowSession& s) {
            before = wall.DecalsPainted();
            xdo::MouseTo(s, screenOf(touchAt));
            xdo::MouseDown();
          })
      .WaitUntil("the finger paints a decal", [&](engine::WindowSession&) { return wall.DecalsPainted() > before; }, kPatience)
      .Do("finger up", [](engine::WindowSession&) { xdo::MouseUp(); })
      .WaitFrames(3);
  click(script, "noon")
      .WaitUntil("the sun is at noon", [&](engine::WindowSession&) { return sunIs(engine::Color::White()); }, kPatience)
      .WaitFrames(3)
      .Do("screenshot at noon", [&](engine::WindowSession& s) { s.RequestScreenshot(BOXING_TEST_BINARY_DIR "/showcase-paint-noon.png"); })
      .WaitFrames(1)
      .WaitUntil("the noon screenshot is taken",
                 [&](engine::WindowSession& s) { return s.LastScreenshotPath().filename() == "showcase-paint-noon.png"; },
                 kPatience)
      .Do("read the decal and the block", [&](engine::WindowSession& s) {
        decal = shot(s, touchAt);
        const engine::Texture& painted = *wall.PaintedTexture();
        const std::optional<engine::Vec2> uv =
            wall.Object().GetComponent<engine::SpriteDrawer>()->TextureCoordinateAt(touchAt);
        const engine::Color c = painted.GetPixel(static_cast<int>(uv->x * painted.Width()), static_cast<int>(uv->y * painted.Height()));
        expectedDecal = {static_cast<int>(c.r * 255.0f + 0.5f), static_cast<int>(c.g * 255.0f + 0.5f),
                         static_cast<int>(c.b * 255.0f + 0.5f)};
        noon = shot(s, blockAt);
      });
  click(script, "sunset")
      .WaitUntil("the sun sets",
                 [&](engine::WindowSession&) { return sunIs({0xFF / 255.0f, 0x4A / 255.0f, 0x2A / 255.0f, 1.0f}); }, kPatience)
      .WaitFrames(3)
      .Do("screenshot at sunset", [&](engine::WindowSession& s) { s.RequestScreenshot(BOXING_TEST_BINARY_DIR "/showcase-paint-sunset.png"); })
      .WaitFrames(1)
      .WaitUntil("the sunset screenshot is taken",
                 [&](engine::WindowSession& s) { return s.LastScreenshotPath().filename() == "showcase-paint-sunset.png"; },
                 kPatience)
      .Do("read the block", [&](engine::WindowSession& s) { sunset = shot(s, blockAt); });

  engine::WindowOptions options;
  options.title = "ShowcasePaint";
  options.width = 360;
  options.height = 800;
  options.x = 0;
  options.y = 0;
  options.clock = clock;
  options.mouse = &pointer;
  options.onFrame = script.Driver();
  ASSERT_EQ(engine::RunWindow(engine, options), 0);
  engine::Log::SetConsoleEnabled(true);
  ASSERT_TRUE(script.Succeeded()) << script.Failure();

  // The wall shows the painted cell's colour under the finger (sprites are not lit).
  ASSERT_TRUE(decal.has_value());
  EXPECT_NEAR(decal->r, expectedDecal.r, 12) << Text(*decal) << " against " << Text(expectedDecal);
  EXPECT_NEAR(decal->g, expectedDecal.g, 12) << Text(*decal) << " against " << Text(expectedDecal);
  EXPECT_NEAR(decal->b, expectedDecal.b, 12) << Text(*decal) << " against " << Text(expectedDecal);
  // White noon light leaves the white block grey-white; the red sunset light, low and weak, turns
  // it dark red.
  EXPECT_LT(std::abs(noon.r - noon.g), 25) << "noon " << Text(noon);
  EXPECT_GT(noon.g, sunset.g + 40) << "noon " << Text(noon) << ", sunset " << Text(sunset);
  EXPECT_GT(sunset.r, sunset.g + 15) << "sunset " << Text(sunset);
}

}  // namespace
