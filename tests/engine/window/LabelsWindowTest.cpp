// Rich text labels as the window draws them, with the labels' own font (DejaVu Sans and its bold
// and oblique faces where installed), on a virtual X display. White labels on a black flat
// background, one above the other:
//
//   "TAP TO FIGHT"                       regular
//   "<b>TAP TO FIGHT</b>"                bold: wider
//   "<color=#00FF00>TAP</color> <u>x</u>"  a green run, an unknown tag drawn as text
//
// The suite's name holds "window" so that runs which cannot open windows leave it out.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "VirtualDisplay.h"
#include "WindowScript.h"
#include "WindowTestScene.h"
#include "engine/scene/SceneManager.h"
#include "engine/window/WindowRunner.h"
#include "engine/window/WindowSession.h"

namespace engine {
namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 640;
constexpr float kRows[3] = {480.0f, 360.0f, 240.0f};  // the labels' centres, from the bottom
constexpr float kLabelHeight = 60.0f;

void BuildLabelsScene(Engine& engine) {
  SceneObject& camera = engine.CreateObject("Main Camera");
  camera.SetTag(Camera::kMainCameraTag);
  Camera& view = camera.AddComponent<Camera>();
  view.orthographic = true;  // a flat background
  view.backgroundColor = Color::Black();
  SceneObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<UICanvas>();
  const char* texts[3] = {"TAP TO FIGHT", "<b>TAP TO FIGHT</b>", "<color=#00FF00>TAP</color> <u>x</u>"};
  for (int i = 0; i < 3; ++i) {
    SceneObject& o = test::UiElement(engine, "Label" + std::to_string(i), canvas, {0.0f, 0.0f},
                                     {kWidth * 0.5f, kRows[i]}, {340.0f, kLabelHeight});
    UILabel& label = o.AddComponent<UILabel>();
    label.text = texts[i];
    label.fontSize = 32.0f;
    label.color = Color::White();
  }
}

struct Band {
  int left = kWidth;
  int right = -1;
  int white = 0;
  int green = 0;
  int Width() const { return right - left; }
};

// What shows in a label's row of the screenshot.
Band Read(const RgbaImage& image, float centre) {
  Band b;
  const int top = kHeight - static_cast<int>(centre + kLabelHeight * 0.5f);
  const int bottom = kHeight - static_cast<int>(centre - kLabelHeight * 0.5f);
  for (int y = std::max(top, 0); y < std::min(bottom, kHeight); ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const uint8_t* p = image.At(x, y);
      const bool ink = p[0] > 128 || p[1] > 128 || p[2] > 128;
      if (!ink) continue;
      b.left = std::min(b.left, x);
      b.right = std::max(b.right, x);
      if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++b.white;
      if (p[1] > 200 && p[0] < 80 && p[2] < 80) ++b.green;
    }
  }
  return b;
}

TEST(labels_window, BoldIsWiderColourRunsShowAndUnknownTagsAreText) {
  if (!test::VirtualDisplay::Ensure()) GTEST_SKIP() << "no X display (neither Xvfb nor DISPLAY)";
  test::WindowTestEngine e("");
  e.engine->Scenes().Register("Labels", &BuildLabelsScene);
  ASSERT_TRUE(e.engine->Scenes().LoadNow(*e.engine, "Labels", SceneLoadMode::Replace));
  WindowOptions options;
  options.title = "labels window test";
  options.width = kWidth;
  options.height = kHeight;
  options.x = 0;
  options.y = 0;
  options.resizable = false;
  options.clock = e.clock;
  const std::filesystem::path out = std::filesystem::path(BOXING_TEST_BINARY_DIR) / "window";
  std::filesystem::create_directories(out);
  test::WindowScript script;
  script.WaitFrames(3)
      .Do("screenshot", [&](WindowSession& s) { s.RequestScreenshot(out / "labels.png"); })
      .WaitFrames(1)
      .Do("what shows", [&](WindowSession& s) {
        const RgbaImage& image = s.LastScreenshot();
        ASSERT_EQ(image.width, kWidth);
        const Band regular = Read(image, kRows[0]);
        const Band bold = Read(image, kRows[1]);
        const Band mixed = Read(image, kRows[2]);
        ASSERT_GT(regular.white, 100) << "the regular label shows";
        EXPECT_GT(bold.Width(), regular.Width() + regular.Width() / 20)
            << "bold " << bold.Width() << " px wide, regular " << regular.Width();
        EXPECT_GT(bold.white, regular.white) << "bold strokes are thicker";
        EXPECT_GT(mixed.green, 50) << "the green run";
        // "<u>x</u>" is seven glyphs of white text beside it, wider than the green "TAP".
        int greenRight = -1, whiteLeft = kWidth, whiteRight = -1;
        const int y0 = kHeight - static_cast<int>(kRows[2] + kLabelHeight * 0.5f);
        for (int y = y0; y < y0 + static_cast<int>(kLabelHeight); ++y) {
          for (int x = 0; x < kWidth; ++x) {
            const uint8_t* p = image.At(x, y);
            if (p[1] > 200 && p[0] < 80) greenRight = std::max(greenRight, x);
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) {
              whiteLeft = std::min(whiteLeft, x);
              whiteRight = std::max(whiteRight, x);
            }
          }
        }
        EXPECT_GT(whiteLeft, greenRight) << "the tag's text follows the green run";
        EXPECT_GT(whiteRight - whiteLeft, 60) << "\"<u>x</u>\" drawn as text";
      });
  options.onFrame = script.Driver();
  ASSERT_EQ(RunWindow(*e.engine, options), 0);
  ASSERT_TRUE(script.Succeeded()) << script.Failure();
}

}  // namespace
}  // namespace engine
