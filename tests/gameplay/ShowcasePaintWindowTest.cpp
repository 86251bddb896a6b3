// The paint showcase in the desktop window on a virtual X display, played with the real mouse: a
// decal painted where the finger touched shows in its colour, and the lit block looks different
// at sunset than at noon. The suite is named "window" so that runs which cannot open windows leave
// it out.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/DirectionalLight.h"
#include "engine/window/ShowcaseWindow.h"
#include "engine/window/VirtualDisplay.h"
#include "engine/window/WindowScript.h"
#include "engine/window/WindowSession.h"
#include "gameplay/DecylerController.h"

namespace {

namespace xdo = engine::test::xdo;
using com::orvane::gameplay::DecylerController;
using engine::test::kShowcasePatience;
using engine::test::Rgb;

TEST(window, AFingerPaintsADecalWhereItTouchesAndSunsetLightsTheBlockOtherThanNoon) {
  if (!engine::test::VirtualDisplay::Ensure()) GTEST_SKIP() << "no X display";
  engine::test::ShowcaseWindow window(360, 800);
  ASSERT_TRUE(window.Load("ShowcasePaint"));
  engine::Engine& engine = window.GetEngine();
  DecylerController& wall = *engine.FindObject("SquareWall")->GetComponent<DecylerController>();
  const engine::DirectionalLight& sun = *engine.FindObject("Sun")->GetComponent<engine::DirectionalLight>();

  const engine::Vec3 touchAt{0.55f, 2.8f, 0.0f};  // on the brick wall
  const engine::Vec3 blockAt{0.0f, -2.55f, 0.0f};
  auto screenOf = [&](engine::Vec3 world) {
    const engine::Vec3 p = engine::Camera::Main(engine)->WorldToScreenPoint(world);
    return engine::Vec2{p.x, p.y};
  };
  // The last screenshot's pixel under a world point.
  auto shot = [&](engine::WindowSession& s, engine::Vec3 world) { return window.PixelAt(s.LastScreenshot(), screenOf(world)); };
  auto sunIs = [&](engine::Color c) {
    return std::abs(sun.color.r - c.r) < 1e-3f && std::abs(sun.color.g - c.g) < 1e-3f && std::abs(sun.color.b - c.b) < 1e-3f;
  };

  std::optional<Rgb> decal;
  Rgb expectedDecal;
  Rgb noon;
  Rgb sunset;
  int before = 0;
  window.Script().WaitFrames(10);
  // Splats on the card and a few random decals on the wall show in the screenshots too; the random
  // decals stop before the finger paints (starting them makes a fresh copy of the wall).
  window.Click("splat");
  window.Click("randomDecals")
      .WaitUntil("random decals are painted", [&](engine::WindowSession&) { return wall.DecalsPainted() >= 3; }, kShowcasePatience);
  window.Click("stopDecals")
      .WaitUntil("the random decals stop", [&](engine::WindowSession&) { return !wall.IsRandomDecyleRunning(); }, kShowcasePatience)
      .Do("finger down on the wall",
          [&](engine::WindowSession& s) {
            before = wall.DecalsPainted();
            xdo::MouseTo(s, screenOf(touchAt));
            xdo::MouseDown();
          })
      .WaitUntil("the finger paints a decal", [&](engine::WindowSession&) { return wall.DecalsPainted() > before; }, kShowcasePatience)
      .Do("finger up", [](engine::WindowSession&) { xdo::MouseUp(); });
  window.Click("noon")
      .WaitUntil("the sun is at noon", [&](engine::WindowSession&) { return sunIs(engine::Color::White()); }, kShowcasePatience)
      .WaitFrames(3);
  window.Screenshot("showcase-paint-noon.png").Do("read the decal and the block", [&](engine::WindowSession& s) {
    decal = shot(s, touchAt);
    const engine::Texture& painted = *wall.PaintedTexture();
    const std::optional<engine::Vec2> uv = wall.Object().GetComponent<engine::SpriteDrawer>()->TextureCoordinateAt(touchAt);
    const engine::Color c = painted.GetPixel(static_cast<int>(uv->x * painted.Width()), static_cast<int>(uv->y * painted.Height()));
    expectedDecal = {static_cast<int>(c.r * 255.0f + 0.5f), static_cast<int>(c.g * 255.0f + 0.5f),
                     static_cast<int>(c.b * 255.0f + 0.5f)};
    noon = shot(s, blockAt);
  });
  window.Click("sunset")
      .WaitUntil("the sun sets",
                 [&](engine::WindowSession&) { return sunIs({0xFF / 255.0f, 0x4A / 255.0f, 0x2A / 255.0f, 1.0f}); },
                 kShowcasePatience)
      .WaitFrames(3);
  window.Screenshot("showcase-paint-sunset.png").Do("read the block", [&](engine::WindowSession& s) { sunset = shot(s, blockAt); });

  ASSERT_EQ(window.Run(), 0);
  ASSERT_TRUE(window.Script().Succeeded()) << window.Script().Failure();

  // The wall shows the painted cell's colour under the finger (sprites are not lit).
  ASSERT_TRUE(decal.has_value());
  EXPECT_NEAR(decal->r, expectedDecal.r, 12) << *decal << " against " << expectedDecal;
  EXPECT_NEAR(decal->g, expectedDecal.g, 12) << *decal << " against " << expectedDecal;
  EXPECT_NEAR(decal->b, expectedDecal.b, 12) << *decal << " against " << expectedDecal;
  // White noon light leaves the white block grey-white; the red sunset light, low and weak, turns
  // it dark red.
  EXPECT_LT(std::abs(noon.r - noon.g), 25) << "noon " << noon;
  EXPECT_GT(noon.g, sunset.g + 40) << "noon " << noon << ", sunset " << sunset;
  EXPECT_GT(sunset.r, sunset.g + 15) << "sunset " << sunset;
}

}  // namespace
