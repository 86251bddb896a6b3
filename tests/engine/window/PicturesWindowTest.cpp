// Textures, sprites and the scene's light as the window shows them, on a virtual X display. One
// scene holds every case side by side, read from one screenshot (and a second after changes):
//
//   top:     a white box lit by a reddish directional light
//   middle:  left, a quad of a texture written pixel by pixel; right, a sprite kept inside a mask
//   below:   left, the same texture flipped; right, two sprites on one spot in sorting order
//   bottom:  the game's crosshair ring and joystick knob as UI images
//
// The suite's name holds "window" so that runs which cannot open windows leave it out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <tuple>

#include "VirtualDisplay.h"
#include "WindowScript.h"
#include "WindowTestScene.h"
#include "engine/asset/AssetDatabase.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/SpriteDrawer.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/window/WindowRunner.h"
#include "engine/window/WindowSession.h"

namespace engine {
namespace {

using test::WindowScript;

constexpr int kWidth = 360;
constexpr int kHeight = 640;
constexpr Color kSky{0.1f, 0.1f, 0.6f, 1.0f};
constexpr Color kRingColor{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Color kMasked{1.0f, 0.0f, 1.0f, 1.0f};
constexpr Color kYellow{1.0f, 1.0f, 0.0f, 1.0f};
constexpr Color kCyan{0.0f, 1.0f, 1.0f, 1.0f};
constexpr Vec2 kRingAt{90.0f, 150.0f};
constexpr Vec2 kKnobAt{270.0f, 150.0f};
constexpr float kImageSize = 120.0f;

// Pictures made in code and the game's own, alive for the whole run.
struct Pictures {
  AssetDatabase files{BOXING_SOURCE_DIR "/assets"};
  Texture painted{8, 8, Color::Black()};
  Texture white{4, 4, Color::White()};
  Texture maskShape{2, 4, Color::White()};
  std::unique_ptr<Sprite> paintedSprite = Sprite::WholeOf(painted, 4.0f);  // 2 x 2 units
  std::unique_ptr<Sprite> square = Sprite::WholeOf(white, 2.0f);           // 2 x 2 units
  std::unique_ptr<Sprite> strip = Sprite::WholeOf(maskShape, 2.0f);        // 1 x 2 units
  std::unique_ptr<Sprite> smallPainted = Sprite::WholeOf(painted, 8.0f);   // 1 x 1 unit
  std::unique_ptr<Sprite> smallSquare = Sprite::WholeOf(white, 4.0f);      // 1 x 1 unit
};

void BuildPicturesScene(Engine& engine, Pictures& p) {
  SceneObject& camera = engine.CreateObject("Main Camera");
  camera.SetTag(Camera::kMainCameraTag);
  camera.Node().SetPosition({0.0f, 0.0f, -10.0f});
  Camera& view = camera.AddComponent<Camera>();
  view.orthographic = true;
  view.orthographicSize = 5.0f;
  view.backgroundColor = kSky;

  // Straight along +z, onto the box's face that looks at the camera.
  engine.CreateObject("Sun").AddComponent<DirectionalLight>().color = {1.0f, 0.2f, 0.2f, 1.0f};
  SceneObject& box = engine.CreateObject("LitBox");
  box.Node().SetPosition({0.0f, 3.5f, 0.0f});
  box.AddComponent<ProceduralMesh>(PrimitiveShape::Box, Vec3{4.0f, 1.5f, 0.2f}, Color::White());

  // Left half yellow by pixel writes; the right half stays black until the test paints it.
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 4; ++x) p.painted.SetPixel(x, y, kYellow);
  }
  SceneObject& quad = engine.CreateObject("PaintedQuad");
  quad.Node().SetPosition({-1.4f, 0.8f, 0.0f});
  quad.AddComponent<SpriteDrawer>().sprite = p.paintedSprite.get();

  SceneObject& masked = engine.CreateObject("Masked");
  masked.Node().SetPosition({1.4f, 0.8f, 0.0f});
  SpriteDrawer& drawer = masked.AddComponent<SpriteDrawer>();
  drawer.sprite = p.square.get();
  drawer.color = kMasked;
  drawer.maskInteraction = MaskInteraction::VisibleInsideMask;
  SceneObject& mask = engine.CreateObject("Mask");
  mask.Node().SetPosition({0.9f, 0.8f, 0.0f});  // over the drawer's left half only
  mask.AddComponent<SpriteMask>().sprite = p.strip.get();

  SceneObject& flipped = engine.CreateObject("Flipped");
  flipped.Node().SetPosition({-1.4f, -1.0f, 0.0f});
  SpriteDrawer& mirror = flipped.AddComponent<SpriteDrawer>();
  mirror.sprite = p.smallPainted.get();
  mirror.flipX = true;
  // The first one made is drawn over the second: its sorting order is higher.
  for (auto [name, colour, order] : {std::tuple{"Over", Color::Red(), 1}, std::tuple{"Under", Color::Green(), 0}}) {
    SceneObject& o = engine.CreateObject(name);
    o.Node().SetPosition({1.4f, -1.0f, 0.0f});
    SpriteDrawer& d = o.AddComponent<SpriteDrawer>();
    d.sprite = p.smallSquare.get();
    d.color = colour;
    d.sortingOrder = order;
  }

  SceneObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<UICanvas>();
  UIImage& ring = test::UiElement(engine, "Crosshair", canvas, {0, 0}, kRingAt, {kImageSize, kImageSize}).AddComponent<UIImage>();
  ring.sprite = p.files.Get<Sprite>("textures/ring");
  ring.color = kRingColor;
  UIImage& knob = test::UiElement(engine, "Knob", canvas, {0, 0}, kKnobAt, {kImageSize, kImageSize}).AddComponent<UIImage>();
  knob.sprite = p.files.Get<Sprite>("textures/joystick-knob");
}

int Channel(float v) { return static_cast<int>(std::lround(v * 255.0f)); }

bool Near(const uint8_t* p, Color c, int tolerance = 12) {
  return std::abs(p[0] - Channel(c.r)) <= tolerance && std::abs(p[1] - Channel(c.g)) <= tolerance &&
         std::abs(p[2] - Channel(c.b)) <= tolerance;
}

std::string Rgb(const uint8_t* p) {
  return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ")";
}

TEST(pictures_window, SpritesTexturesMasksAndTheLightShowAsTheSceneSaysInOneScreenshot) {
  if (!test::VirtualDisplay::Ensure()) GTEST_SKIP() << "no X display (neither Xvfb nor DISPLAY)";
  Pictures pictures;
  ASSERT_NE(pictures.files.Get<Sprite>("textures/ring"), nullptr);
  test::WindowTestEngine e("");
  e.engine->Scenes().Register("Pictures", [&pictures](Engine& engine) { BuildPicturesScene(engine, pictures); });
  ASSERT_TRUE(e.engine->Scenes().LoadNow(*e.engine, "Pictures", SceneLoadMode::Replace));
  const Camera* camera = Camera::Main(*e.engine);
  ASSERT_NE(camera, nullptr);

  WindowOptions options;
  options.title = "pictures window test";
  options.width = kWidth;
  options.height = kHeight;
  options.x = 0;
  options.y = 0;
  options.clock = e.clock;
  const std::filesystem::path out = std::filesystem::path(BOXING_TEST_BINARY_DIR) / "window";
  // Screenshot rows run from the top; engine screen points from the bottom.
  auto screen = [](WindowSession& s, Vec2 at) { return s.LastScreenshot().At(static_cast<int>(at.x), kHeight - 1 - static_cast<int>(at.y)); };
  auto world = [&](WindowSession& s, Vec3 at) {
    const Vec3 p = camera->WorldToScreenPoint(at);
    return screen(s, {p.x, p.y});
  };

  WindowScript script;
  script.WaitFrames(3)
      .Do("screenshot", [&](WindowSession& s) { s.RequestScreenshot(out / "pictures.png"); })
      .WaitFrames(1)
      .Do("what shows", [&](WindowSession& s) {
        // The ring's middle is open: the sky shows through it, the ring itself is green.
        const uint8_t* middle = screen(s, kRingAt);
        EXPECT_TRUE(Near(middle, kSky)) << "ring centre " << Rgb(middle);
        const uint8_t* band = screen(s, kRingAt + Vec2{kImageSize * 0.38f, 0.0f});
        EXPECT_TRUE(Near(band, kRingColor)) << "ring band " << Rgb(band);
        // The knob is round: the corners of its box show the sky, its middle is white.
        const float corner = kImageSize * 0.5f - 8.0f;
        for (Vec2 d : {Vec2{-corner, -corner}, Vec2{corner, -corner}, Vec2{-corner, corner}, Vec2{corner, corner}}) {
          const uint8_t* p = screen(s, kKnobAt + d);
          EXPECT_TRUE(Near(p, kSky)) << "knob box corner " << d.x << ", " << d.y << ": " << Rgb(p);
        }
        const uint8_t* knob = screen(s, kKnobAt);
        EXPECT_TRUE(Near(knob, Color::White())) << "knob middle " << Rgb(knob);
        // The written pixels show on the quad.
        const uint8_t* left = world(s, {-1.9f, 0.8f, 0.0f});
        const uint8_t* right = world(s, {-0.9f, 0.8f, 0.0f});
        EXPECT_TRUE(Near(left, kYellow)) << "painted left half " << Rgb(left);
        EXPECT_TRUE(Near(right, Color::Black())) << "unpainted right half " << Rgb(right);
        // Flipped, the painted half is on the right.
        const uint8_t* mirroredLeft = world(s, {-1.65f, -1.0f, 0.0f});
        const uint8_t* mirroredRight = world(s, {-1.15f, -1.0f, 0.0f});
        EXPECT_TRUE(Near(mirroredLeft, Color::Black())) << "flipped left half " << Rgb(mirroredLeft);
        EXPECT_TRUE(Near(mirroredRight, kYellow)) << "flipped right half " << Rgb(mirroredRight);
        const uint8_t* sorted = world(s, {1.4f, -1.0f, 0.0f});
        EXPECT_TRUE(Near(sorted, Color::Red())) << "the higher sorting order on top " << Rgb(sorted);
        // The masked sprite shows inside the mask only.
        const uint8_t* inside = world(s, {0.9f, 0.8f, 0.0f});
        const uint8_t* outside = world(s, {1.9f, 0.8f, 0.0f});
        EXPECT_TRUE(Near(inside, kMasked)) << "inside the mask " << Rgb(inside);
        EXPECT_TRUE(Near(outside, kSky)) << "outside the mask " << Rgb(outside);
        // The white box takes the light's colour: red well above green and blue.
        const uint8_t* lit = world(s, {0.0f, 3.5f, 0.0f});
        EXPECT_GT(lit[0], lit[1] + 80) << "lit box " << Rgb(lit);
        EXPECT_GT(lit[0], lit[2] + 80) << "lit box " << Rgb(lit);
      })
      .Do("paint the right half, turn the light green", [&](WindowSession&) {
        for (int y = 0; y < 8; ++y) {
          for (int x = 4; x < 8; ++x) pictures.painted.SetPixel(x, y, kCyan);
        }
        e.engine->FindComponent<DirectionalLight>()->color = {0.2f, 1.0f, 0.2f, 1.0f};
      })
      .WaitFrames(2)
      .Do("screenshot", [&](WindowSession& s) { s.RequestScreenshot(out / "pictures-changed.png"); })
      .WaitFrames(1)
      .Do("the changes show", [&](WindowSession& s) {
        const uint8_t* right = world(s, {-0.9f, 0.8f, 0.0f});
        EXPECT_TRUE(Near(right, kCyan)) << "painted right half " << Rgb(right);
        EXPECT_TRUE(Near(world(s, {-1.9f, 0.8f, 0.0f}), kYellow));
        const uint8_t* lit = world(s, {0.0f, 3.5f, 0.0f});
        EXPECT_GT(lit[1], lit[0] + 80) << "lit box " << Rgb(lit);
      });
  options.onFrame = script.Driver();
  ASSERT_EQ(RunWindow(*e.engine, options), 0);
  ASSERT_TRUE(script.Succeeded()) << script.Failure();
}

}  // namespace
}  // namespace engine
