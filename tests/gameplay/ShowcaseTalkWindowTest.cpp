// The talk showcase in the desktop window on a virtual X display, played with the real mouse: two
// swipe tutorials dragged out, then a line of dialogue. The suite is named "window" so that runs
// which cannot open windows leave it out.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/PointerTouchSource.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/PacedClock.h"
#include "engine/window/VirtualDisplay.h"
#include "engine/window/WindowRunner.h"
#include "engine/window/WindowScript.h"
#include "engine/window/WindowSession.h"
#include "gameplay/CharacterExpressionController.h"
#include "gameplay/TutorialManager.h"

namespace {

// Waits are in wall seconds: on a loaded machine software rendering slows the frames a lot.
constexpr double kPatience = 90.0;
namespace xdo = engine::test::xdo;
using com::orvane::gameplay::CharacterExpressionController;
using com::orvane::gameplay::TutorialManager;

class talk_window : public testing::TestWithParam<engine::Vec2Int> {};

TEST_P(talk_window, TheRealMouseSwipesThroughTheTutorialsAndStartsTheTalk) {
  if (!engine::test::VirtualDisplay::Ensure()) GTEST_SKIP() << "no X display";
  const engine::Vec2Int size = GetParam();
  engine::Log::SetConsoleEnabled(false);
  auto paced = std::make_unique<engine::PacedClock>(engine::PacedClock::kNominalDelta);
  engine::PacedClock* clock = paced.get();
  engine::EngineOptions engineOptions;
  engineOptions.clock = std::move(paced);
  engine::Engine engine(std::move(engineOptions));
  engine::Application::Install(engine);
  engine::UiSystem::Install(engine);
  engine.Service<engine::Input>()->SetScreenSize(size.x, size.y);
  engine::SceneFileSource files{BOXING_SOURCE_DIR "/assets"};
  engine.Scenes().AddSource(files);
  engine::PointerTouchSource pointer;
  engine.Service<engine::Input>()->SetSource(&pointer);
  ASSERT_TRUE(engine.Scenes().LoadNow(engine, "ShowcaseTalk", engine::SceneLoadMode::Replace));

  auto screen = [&](float x, float y) {
    const engine::Vec3 s = engine::Camera::Main(engine)->WorldToScreenPoint({x, y, 0.0f});
    return engine::Vec2{s.x, s.y};
  };
  auto waiting = [&](int index) {
    const TutorialManager* tm = TutorialManager::Instance.Get();
    return tm && tm->CurrentTutorialIndex() == index && tm->IsTracingUserInput();
  };
  // A drag in world units, eight moves a few frames apart, then the release.
  auto drag = [&](engine::test::WindowScript& script, engine::Vec2 from, engine::Vec2 to) -> engine::test::WindowScript& {
    script.Do("press", [&, from](engine::WindowSession& s) {
      xdo::MouseTo(s, screen(from.x, from.y));
      xdo::MouseDown();
    });
    script.WaitFrames(3);
    for (int i = 1; i <= 8; ++i) {
      const engine::Vec2 at = from + (to - from) * (static_cast<float>(i) / 8.0f);
      script.Do("move", [&, at](engine::WindowSession& s) { xdo::MouseTo(s, screen(at.x, at.y)); }).WaitFrames(2);
    }
    return script.WaitFrames(3).Do("release", [](engine::WindowSession&) { xdo::MouseUp(); }).WaitFrames(3);
  };

  const std::string picture = std::string(BOXING_TEST_BINARY_DIR) + "/ShowcaseTalk-" + std::to_string(size.x) + "x" +
                              std::to_string(size.y) + ".png";
  int bubbleBrightness = -1;
  engine::test::WindowScript script;
  script.WaitUntil("the swipe-right tutorial shows", [&](engine::WindowSession&) { return waiting(0); }, kPatience);
  drag(script, {-1.2f, 2.5f}, {1.2f, 2.5f})
      .WaitUntil("the swipe-down tutorial shows", [&](engine::WindowSession&) { return waiting(1); }, kPatience);
  drag(script, {0.0f, 3.5f}, {0.0f, 2.0f})
      .WaitUntil("the talk tutorial waits for the dialogue", [&](engine::WindowSession&) { return waiting(2); },
                 kPatience)
      .Do("press Next line",
          [&](engine::WindowSession& s) {
            xdo::MouseTo(s, engine.FindObject("nextLine")->GetComponent<engine::UIRect>()->ScreenRect().Center());
            xdo::MouseDown();
          })
      .WaitFrames(3)
      .Do("release", [](engine::WindowSession&) { xdo::MouseUp(); })
      .WaitUntil("the NPC speaks in a bubble", [&](engine::WindowSession&) {
        const CharacterExpressionController* c = CharacterExpressionController::Instance.Get();
        return c && c->IsExpressionAlreadyCreatedForCustomer(&engine.FindObject("NPC")->Node()) >= 0;
      }, kPatience)
      .WaitFrames(30)  // the bubble has grown in
      .Do("take a picture", [&](engine::WindowSession& s) { s.RequestScreenshot(picture); })
      .WaitUntil("the picture is taken",
                 [&](engine::WindowSession& s) { return s.LastScreenshotPath() == picture; }, kPatience)
      .Do("find the bubble in it", [&](engine::WindowSession& s) {
        const CharacterExpressionController& c = *CharacterExpressionController::Instance;
        const int i = c.IsExpressionAlreadyCreatedForCustomer(&engine.FindObject("NPC")->Node());
        if (i < 0) return;
        const engine::SceneNode* content = c.ActiveExpressions()[i].expressionUI->Find("Content");
        const engine::PixelRect r = content->Object().GetComponent<engine::UIRect>()->ScreenRect();
        const engine::RgbaImage& image = s.LastScreenshot();
        // Inside the bubble above its line of text: the white backdrop.
        const int x = static_cast<int>(r.min.x + r.Width() * 0.6f);
        const int y = image.height - 1 - static_cast<int>(r.min.y + r.Height() * 0.88f);
        if (x >= 0 && x < image.width && y >= 0 && y < image.height) bubbleBrightness = image.At(x, y)[0];
      });

  engine::WindowOptions options;
  options.title = "ShowcaseTalk";
  options.width = size.x;
  options.height = size.y;
  options.x = 0;
  options.y = 0;
  options.clock = clock;
  options.mouse = &pointer;
  options.onFrame = script.Driver();
  ASSERT_EQ(engine::RunWindow(engine, options), 0);
  engine::Log::SetConsoleEnabled(true);
  EXPECT_TRUE(script.Succeeded()) << script.Failure();
  EXPECT_TRUE(TutorialManager::Instance->IsTutorialCompleted(0));
  EXPECT_TRUE(TutorialManager::Instance->IsTutorialCompleted(1));
  EXPECT_GT(bubbleBrightness, 200) << picture;
}

INSTANTIATE_TEST_SUITE_P(Screens, talk_window, testing::Values(engine::Vec2Int{360, 800}, engine::Vec2Int{800, 450}),
                         [](const testing::TestParamInfo<engine::Vec2Int>& info) {
                           return info.param.x < info.param.y ? "Portrait" : "Landscape";
                         });

}  // namespace
