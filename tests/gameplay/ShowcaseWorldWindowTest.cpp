// The world showcase in the desktop window on a virtual X display, played with the real mouse in a
// portrait and a landscape window. The suite is named "window" so that runs which cannot open
// windows leave it out.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/object/SceneNode.h"
#include "engine/ui/UILabel.h"
#include "engine/window/ShowcaseWindow.h"
#include "engine/window/VirtualDisplay.h"
#include "engine/window/WindowScript.h"
#include "engine/window/WindowSession.h"
#include "gameplay/CharacterExpressionController.h"
#include "gameplay/PlayerControllerOnNavMesh.h"
#include "gameplay/TutorialManager.h"

namespace {

namespace xdo = engine::test::xdo;
using com::orvane::gameplay::CharacterExpressionController;
using com::orvane::gameplay::TutorialManager;
using engine::test::kShowcasePatience;

// Walks the character right with a mouse drag that also ends the swipe tutorial, talks three lines,
// then steps the level on to the desert map.
void WalkAndSwitchMap(int width, int height) {
  engine::test::ShowcaseWindow window(width, height, {.navigation = true});
  ASSERT_TRUE(window.Load("ShowcaseWorld"));
  engine::Engine& engine = window.GetEngine();

  engine::SceneObject& character = *engine.FindObject("Character");
  // Hidden until a touch: found through the controller, not by name.
  const auto* player = engine.FindComponent<com::orvane::gameplay::PlayerControllerOnNavMesh>();
  ASSERT_NE(player, nullptr);
  engine::SceneObject& joystick = *player->visualSetOfController;
  const engine::Camera& joystickCamera = *engine.FindObject("JoystickCamera")->GetComponent<engine::Camera>();
  const float startX = character.Node().Position().x;
  const engine::Vec2 down{width * 0.4f, height * 0.35f};
  // The line the character's bubble shows, "" without one.
  auto says = [&](const char* who) -> std::string {
    const CharacterExpressionController* c = CharacterExpressionController::Instance.Get();
    const int i = c ? c->IsExpressionAlreadyCreatedForCustomer(&engine.FindObject(who)->Node()) : -1;
    if (i < 0) return "";
    const engine::SceneNode* speech = c->ActiveExpressions()[static_cast<std::size_t>(i)].expressionUI->Find("Speech");
    return speech ? speech->Object().GetComponent<engine::UILabel>()->text : "";
  };

  engine::test::WindowScript& script = window.Script();
  script
      .WaitUntil("the swipe tutorial waits", [&](engine::WindowSession&) {
        const TutorialManager* tm = TutorialManager::Instance.Get();
        return tm && tm->IsTracingUserInput();
      }, kShowcasePatience)
      .Do("press on the arena", [&](engine::WindowSession& s) {
        xdo::MouseTo(s, down);
        xdo::MouseDown();
      })
      .WaitUntil("the joystick shows under the finger", [&](engine::WindowSession&) {
        if (!joystick.ActiveInHierarchy()) return false;
        const engine::Vec3 drawn = joystickCamera.WorldToScreenPoint(joystick.Node().Position());
        return std::fabs(drawn.x - down.x) <= 2.0f && std::fabs(drawn.y - down.y) <= 2.0f;
      }, kShowcasePatience);
  // 120 pixels: more than the tutorial's 1.5 units (a tenth of the window's height each).
  for (int i = 1; i <= 30; ++i) {
    script.Do("drag right", [&, i](engine::WindowSession& s) { xdo::MouseTo(s, {down.x + 4.0f * i, down.y}); })
        .WaitFrames(2);
  }
  script
      .WaitUntil("the character walked right",
                 [&](engine::WindowSession&) { return character.Node().Position().x > startX + 1.0f; }, kShowcasePatience)
      .Do("release", [](engine::WindowSession&) { xdo::MouseUp(); })
      .WaitUntil("the joystick is hidden", [&](engine::WindowSession&) { return !joystick.ActiveInHierarchy(); },
                 kShowcasePatience)
      .WaitUntil("the swipe tutorial is done", [&](engine::WindowSession&) {
        const TutorialManager& tm = *TutorialManager::Instance;
        return tm.IsTutorialCompleted(0) && !tm.IsTutorialRunning();
      }, kShowcasePatience);
  window.Click("talk").WaitUntil("the NPC speaks in a bubble", [&](engine::WindowSession&) {
    return says("NPC") == "Ready for the first round?";
  }, kShowcasePatience);
  window.Click("talk").WaitUntil("the character answers in a bubble", [&](engine::WindowSession&) {
    return says("Character") == "Already? I just got here!";
  }, kShowcasePatience);
  window.Click("talk").WaitUntil("the NPC's bubble switches to the next line", [&](engine::WindowSession&) {
    return says("NPC") == "Gloves up. No excuses.";
  }, kShowcasePatience);
  for (int i = 0; i < 2; ++i) {
    window.Click("nextLevel")
        .WaitUntil("the level went on", [&, i](engine::WindowSession&) {
          return window.Label("mapText").rfind("Level " + std::to_string(i + 2) + ":", 0) == 0;
        }, kShowcasePatience);
  }
  script.WaitUntil("the desert map shows", [&](engine::WindowSession&) {
    return window.Label("mapText").find("Desert") != std::string::npos;
  }, kShowcasePatience);

  ASSERT_EQ(window.Run(), 0);
  EXPECT_TRUE(script.Succeeded()) << script.Failure();
}

TEST(window, TheMouseWalksTheWorldShowcaseInAPortraitWindow) {
  if (!engine::test::VirtualDisplay::Ensure()) GTEST_SKIP() << "no X display";
  WalkAndSwitchMap(360, 640);
}

TEST(window, TheMouseWalksTheWorldShowcaseInALandscapeWindow) {
  if (!engine::test::VirtualDisplay::Ensure()) GTEST_SKIP() << "no X display";
  WalkAndSwitchMap(640, 360);
}

}  // namespace
