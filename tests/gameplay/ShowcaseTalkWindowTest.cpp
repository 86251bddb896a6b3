// The talk showcase in the desktop window on a virtual X display, played with the real mouse: two
// swipe tutorials dragged out, then a line of dialogue. The suite is named "window" so that runs
// which cannot open windows leave it out.

#include <gtest/gtest.h>

#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/ui/UIRect.h"
#include "engine/window/ShowcaseWindow.h"
#include "engine/window/VirtualDisplay.h"
#include "engine/window/WindowScript.h"
#include "engine/window/WindowSession.h"
#include "gameplay/CharacterExpressionController.h"
#include "gameplay/TutorialManager.h"

namespace {

namespace xdo = engine::test::xdo;
using com::orvane::gameplay::CharacterExpressionController;
using com::orvane::gameplay::TutorialManager;
using engine::test::kShowcasePatience;

// The parameter is the window size in pixels; both shapes must go through the same script.
class talk_window : public testing::TestWithParam<engine::Vec2Int> {};

TEST_P(talk_window, TheRealMouseSwipesThroughTheTutorialsAndStartsTheTalk) {
  if (!engine::test::VirtualDisplay::Ensure()) GTEST_SKIP() << "no X display";
  const engine::Vec2Int size = GetParam();
  engine::test::ShowcaseWindow window(size.x, size.y);
  ASSERT_TRUE(window.Load("ShowcaseTalk"));
  engine::Engine& engine = window.GetEngine();

  // Called from inside the steps, so the camera is asked when the mouse is about to move and not
  // while the script is built.
  auto screen = [&](float x, float y) {
    const engine::Vec3 s = engine::Camera::Main(engine)->WorldToScreenPoint({x, y, 0.0f});
    return engine::Vec2{s.x, s.y};
  };
  // Being the current tutorial is not enough: it must also be tracing input, or a drag could start
  // before anything follows it. Without a manager the answer is false and the wait simply goes on.
  auto waiting = [&](int index) {
    const TutorialManager* tm = TutorialManager::Instance.Get();
    return tm && tm->CurrentTutorialIndex() == index && tm->IsTracingUserInput();
  };
  // A drag in world units, eight moves a few frames apart, then the release.
  auto drag = [&](engine::Vec2 from, engine::Vec2 to) -> engine::test::WindowScript& {
    engine::test::WindowScript& script = window.Script();
    // The point is captured by value because the parameter is gone by the time Run() plays the
    // step; what is captured by reference lives in the test body.
    script.Do("press", [&, from](engine::WindowSession& s) {
      xdo::MouseTo(s, screen(from.x, from.y));
      xdo::MouseDown();
    });
    script.WaitFrames(3);
    for (int i = 1; i <= 8; ++i) {
      // From x = -1.2 to 1.2 each move covers 0.3: the first lands on -0.9 and the eighth on 1.2
      // itself.
      const engine::Vec2 at = from + (to - from) * (static_cast<float>(i) / 8.0f);
      script.Do("move", [&, at](engine::WindowSession& s) { xdo::MouseTo(s, screen(at.x, at.y)); }).WaitFrames(2);
    }
    // The pause before the release lets the last move be handled while the button is still down.
    return script.WaitFrames(3).Do("release", [](engine::WindowSession&) { xdo::MouseUp(); }).WaitFrames(3);
  };
  // Index of the NPC's bubble, or a negative number both when it has none and when there is no
  // controller yet.
  auto bubbleShown = [&] {
    const CharacterExpressionController* c = CharacterExpressionController::Instance.Get();
    return c ? c->IsExpressionAlreadyCreatedForCustomer(&engine.FindObject("NPC")->Node()) : -1;
  };

  const std::string picture = "ShowcaseTalk-" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png";
  // Stays at -1 if the bubble is not found or the sampled point lies outside the picture, so the
  // brightness check at the end fails instead of passing unmeasured.
  int bubbleBrightness = -1;
  window.Script().WaitUntil("the swipe-right tutorial shows", [&](engine::WindowSession&) { return waiting(0); },
                            kShowcasePatience);
  // 2.4 units to the right, then 1.5 down: each drag starts only once its own tutorial is waiting.
  drag({-1.2f, 2.5f}, {1.2f, 2.5f})
      .WaitUntil("the swipe-down tutorial shows", [&](engine::WindowSession&) { return waiting(1); }, kShowcasePatience);
  drag({0.0f, 3.5f}, {0.0f, 2.0f})
      .WaitUntil("the talk tutorial waits for the dialogue", [&](engine::WindowSession&) { return waiting(2); },
                 kShowcasePatience);
  window.Click("nextLine")
      .WaitUntil("the NPC speaks in a bubble", [&](engine::WindowSession&) { return bubbleShown() >= 0; },
                 kShowcasePatience)
      .WaitFrames(30);  // the bubble has grown in
  window.Screenshot(picture).Do("find the bubble in it", [&](engine::WindowSession& s) {
    // Looked up again in this step, as the index found by the earlier wait may no longer hold.
    const int i = bubbleShown();
    if (i < 0) return;
    const CharacterExpressionController& c = *CharacterExpressionController::Instance;
    const engine::SceneNode* content = c.ActiveExpressions()[i].expressionUI->Find("Content");
    const engine::PixelRect r = content->Object().GetComponent<engine::UIRect>()->ScreenRect();
    const engine::RgbaImage& image = s.LastScreenshot();
    // Inside the bubble above its line of text: the white backdrop.
    const int x = static_cast<int>(r.min.x + r.Width() * 0.6f);
    // Screen rectangles count y from the bottom, picture rows from the top. In a picture 800 high,
    // a rectangle from 400 with height 100 gives 488 from the bottom, so row 799 - 488 = 311.
    const int y = image.height - 1 - static_cast<int>(r.min.y + r.Height() * 0.88f);
    if (x >= 0 && x < image.width && y >= 0 && y < image.height) bubbleBrightness = image.At(x, y)[0];
  });

  ASSERT_EQ(window.Run(), 0);
  EXPECT_TRUE(window.Script().Succeeded()) << window.Script().Failure();
  // Only the two swipe tutorials can be complete; the talk has had just its first line.
  EXPECT_TRUE(TutorialManager::Instance->IsTutorialCompleted(0));
  EXPECT_TRUE(TutorialManager::Instance->IsTutorialCompleted(1));
  EXPECT_GT(bubbleBrightness, 200) << picture;
}

INSTANTIATE_TEST_SUITE_P(Screens, talk_window, testing::Values(engine::Vec2Int{360, 800}, engine::Vec2Int{800, 450}),
                         [](const testing::TestParamInfo<engine::Vec2Int>& info) {
                           // 360x800 is named Portrait and 800x450 Landscape.
                           return info.param.x < info.param.y ? "Portrait" : "Landscape";
                         });

}  // namespace
