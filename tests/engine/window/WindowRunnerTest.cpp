// The desktop window on a virtual X display: what it shows and how the real mouse and keyboard
// reach the engine. The suite is named "window" so that runs which cannot open windows (the
// sanitizer preset) can leave these tests out by name.
#include "engine/window/WindowRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "VirtualDisplay.h"
#include "WindowScript.h"
#include "WindowTestScene.h"
#include "engine/window/WindowSession.h"

namespace engine {
namespace {

using test::WindowScript;
namespace xdo = test::xdo;

struct Png {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;
  bool Load(const std::filesystem::path& path) {
    int channels = 0;
    unsigned char* data = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
    if (!data) return false;
    pixels.assign(data, data + static_cast<size_t>(width) * height * 4);
    stbi_image_free(data);
    return true;
  }
  // (x, y) from the top left.
  const unsigned char* At(int x, int y) const { return pixels.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

bool Near(const unsigned char* p, Color c, int tolerance = 3) {
  auto channel = [&](int i, float v) { return std::abs(p[i] - static_cast<int>(std::lround(v * 255.0f))) <= tolerance; };
  return channel(0, c.r) && channel(1, c.g) && channel(2, c.b);
}

// A lit surface of a red object: strongly red, little green or blue.
bool Reddish(const unsigned char* p) { return p[0] > 80 && p[1] < 40 && p[2] < 40; }

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::VirtualDisplay::Ensure()) GTEST_SKIP() << "no X display (neither Xvfb nor DISPLAY)";
  }
  static WindowOptions Options(const test::WindowTestEngine& e) {
    WindowOptions o;
    o.title = "window test";
    o.width = 360;
    o.height = 640;
    o.x = 0;
    o.y = 0;
    o.clock = e.clock;
    return o;
  }
  static std::filesystem::path OutputPath(const std::string& name) {
    return std::filesystem::path(BOXING_TEST_BINARY_DIR) / "window" / name;
  }
};
using window = WindowTest;

TEST_F(window, AScreenshotShowsTheEnemyItsHealthBarTheHudAndTheOverlay) {
  test::WindowTestEngine e;
  WindowOptions options = Options(e);
  const std::filesystem::path path = OutputPath("screenshot.png");
  std::filesystem::remove(path);
  options.screenshotPath = path;
  options.screenshotAfterSeconds = 1.0;
  options.quitAfterSeconds = 1.5;
  ASSERT_EQ(RunWindow(*e.engine, options), 0);
  std::cout << "screenshot: " << path.string() << "\n";

  Png png;
  ASSERT_TRUE(png.Load(path)) << path;
  ASSERT_EQ(png.width, 360);
  ASSERT_EQ(png.height, 640);
  // The crosshair in the middle, drawn over the enemy.
  EXPECT_TRUE(Near(png.At(180, 320), test::kCrosshairColor));
  int red = 0;
  for (int y = 0; y < png.height; ++y) {
    for (int x = 0; x < png.width; ++x) red += Reddish(png.At(x, y)) ? 1 : 0;
  }
  EXPECT_GT(red, 2000) << "the enemy's box is on screen";
  // The button at the bottom centre.
  EXPECT_TRUE(Near(png.At(180, 640 - static_cast<int>(test::kButtonY)), test::kButtonColor));
  // The overlay hook's box, from the top left.
  EXPECT_TRUE(Near(png.At(22, 22), test::kOverlayColor));
  EXPECT_GT(e.engine->FindComponent<test::OverlayProbe>()->draws, 0);
  // The health bar over the enemy is half full: its left half shows, its right half does not.
  const Camera* camera = Camera::Main(*e.engine);
  ASSERT_NE(camera, nullptr);
  const SceneObject* enemy = e.engine->FindObject("Enemy");
  const Vec3 bar = camera->WorldToScreenPoint(enemy->Node().Position() + Vec3{0.0f, 1.4f, 0.0f});
  const int barY = 640 - static_cast<int>(std::lround(bar.y));
  EXPECT_TRUE(Near(png.At(static_cast<int>(bar.x) - 30, barY), test::kHealthColor));
  EXPECT_FALSE(Near(png.At(static_cast<int>(bar.x) + 30, barY), test::kHealthColor));
}

}  // namespace
}  // namespace engine
