/*
 * Plays the talk showcase with touches scheduled by frame number, so that every run takes the same
 * course. TalkRun builds the engine, loads the scene and turns each swipe or tap into touches for
 * the coming frames, then runs enough frames for them to be handled. The parameterised test goes
 * once through swipe tutorials, dialogue, hint and emoji on each screen shape, and its stages
 * build on one another, so their order matters. The replay test instead plants a stored completion
 * before the scene loads.
 */
#include <gtest/gtest.h>

#include <string>

#include "GameplayTestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UiSystem.h"
#include "gameplay/CharacterExpressionController.h"
#include "gameplay/TutorialController.h"
#include "gameplay/TutorialManager.h"

namespace com::orvane::gameplay {
namespace {

// The talk showcase from the game's assets on a portrait or a landscape screen, played by scripted
// swipes and taps.
struct TalkRun : test::GameplayEngine {
  // Members initialise from top to bottom, so input exists before the touch source is put on it,
  // and all are ready when the constructor body uses them. The UI system is installed for its
  // effect; the tests do not read this reference.
  engine::UiSystem& ui = engine::UiSystem::Install(engine);
  engine::Input& input = *engine.Service<engine::Input>();
  engine::ScriptedTouchSource& touches = input.UseSource<engine::ScriptedTouchSource>();
  engine::SceneFileSource files{BOXING_SOURCE_DIR "/assets"};

  // Passing false for load leaves the scene out, so a test can fill the store first and call
  // Load() itself.
  explicit TalkRun(engine::Vec2Int screen, bool load = true) {
    input.SetScreenSize(screen.x, screen.y);
    engine.Scenes().AddSource(files);
    if (load) Load();
  }
  void Load() {
    std::string error;
    EXPECT_TRUE(engine.Scenes().LoadNow(engine, "ShowcaseTalk", engine::SceneLoadMode::Replace, &error)) << error;
    engine.RunFrame();
  }

  // Touches are scheduled from the frame after the current one: with 41 frames counted, the next
  // gesture starts on 42.
  uint64_t Next() const { return engine.GetTime().FrameCount() + 1; }
  engine::Vec2 OnScreen(engine::Vec3 world) const {
    const engine::Vec3 s = engine::Camera::Main(engine)->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // A finger dragged by (dx, dy) world units across the middle of the view.
  void Swipe(float dx, float dy) {
    const engine::Vec3 from{0.0f, 2.5f, 0.0f};
    // With f = 42 the finger goes down on 42, reaches its end on 48 and lifts on 49. The nine
    // frames run are 42 to 50, so one whole frame follows the release and the next gesture cannot
    // overlap this one.
    const uint64_t f = Next();
    touches.Drag(f, 6, OnScreen(from), OnScreen(from + engine::Vec3{dx, dy, 0.0f})).Release(f + 7);
    engine.RunFrames(9);
  }
  void Tap(engine::Vec2 at) {
    touches.Tap(Next(), at);
    engine.RunFrames(2);
  }
  void Tap(const std::string& button, int times = 1) {
    engine::SceneObject* o = engine.FindObject(button);
    // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on
    // without the tap.
    ASSERT_NE(o, nullptr) << button;
    ASSERT_TRUE(o->ActiveInHierarchy()) << button;
    // The centre is read again for each tap, so a button that has moved in between is still hit.
    for (int i = 0; i < times; ++i) Tap(o->GetComponent<engine::UIRect>()->ScreenRect().Center());
  }
  // Found also while inactive.
  bool Active(const std::string& name) const {
    for (const auto& o : engine.Objects()) {
      if (o->Name() == name && !o->IsTemplate()) return o->ActiveInHierarchy();
    }
    // Recorded as a failure besides returning false, so that EXPECT_FALSE on a misspelt name
    // cannot pass unnoticed.
    ADD_FAILURE() << "no object " << name;
    return false;
  }
  std::string Text(const std::string& label) const {
    return engine.FindObject(label)->GetComponent<engine::UILabel>()->text;
  }
  bool Says(const std::string& label, const std::string& part) const {
    return Text(label).find(part) != std::string::npos;
  }
  CharacterExpressionController& Bubbles() const { return *CharacterExpressionController::Instance; }
  // Gives the bubble object itself, or null when the character has none. Comparing two results by
  // address tells a reused bubble from a new one.
  engine::SceneObject* BubbleOf(const std::string& character) const {
    const int i = Bubbles().IsExpressionAlreadyCreatedForCustomer(&engine.FindObject(character)->Node());
    return i < 0 ? nullptr : &Bubbles().ActiveExpressions()[i].expressionUI->Object();
  }
  std::string SpeechOf(engine::SceneObject* bubble) const {
    return bubble->Node().Find("Speech")->Object().GetComponent<engine::UILabel>()->text;
  }
};

class ShowcaseTalk : public testing::TestWithParam<engine::Vec2Int> {};

TEST_P(ShowcaseTalk, SwipeTutorialsThenADialogueWithSpeechAndEmojiBubbles) {
  TalkRun run(GetParam());
  // The tutorial needs some frames after loading before its text and hint are up.
  run.engine.RunFrames(40);
  EXPECT_EQ(run.Text("tutorialText"), "Swipe right to say hello");
  EXPECT_TRUE(run.Active("swipeRightHint"));
  EXPECT_FALSE(run.Active("buttons"));

  run.Swipe(1.2f, 0.0f);  // short of 1.5
  EXPECT_TRUE(run.Active("swipeRightHint"));
  // 2.0 units to the right is past the 1.5 needed, and the slight slant of 0.3 downwards must not
  // spoil it.
  run.Swipe(2.0f, -0.3f);
  EXPECT_FALSE(run.Active("swipeRightHint"));
  run.engine.RunFrames(30);
  EXPECT_EQ(run.Text("tutorialText"), "Now swipe down to bow");
  EXPECT_TRUE(run.Active("swipeDownHint"));
  run.Swipe(0.0f, 0.3f);   // the wrong way
  run.Swipe(0.2f, -0.3f);  // short of 0.45
  EXPECT_TRUE(run.Active("swipeDownHint"));
  run.Swipe(0.0f, -0.8f);
  run.engine.RunFrames(20);
  EXPECT_TRUE(run.Active("buttons"));
  EXPECT_TRUE(run.Says("tutorialState", "SwipeRight: done   SwipeDown: done   Talk: now"));

  // The dialogue: NPC, player, NPC again (the same bubble, switched), player, then either.
  run.Tap("nextLine");
  engine::SceneObject* npc = run.BubbleOf("NPC");
  ASSERT_NE(npc, nullptr);
  EXPECT_EQ(run.SpeechOf(npc), "Ready for the first round?");
  run.Tap("nextLine");
  engine::SceneObject* player = run.BubbleOf("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(run.SpeechOf(player), "Already? I just got here!");
  run.Tap("nextLine");
  EXPECT_EQ(run.BubbleOf("NPC"), npc);
  EXPECT_EQ(run.SpeechOf(npc), "Gloves up. No excuses.");
  // Three lines have been spoken but there are two speakers, so a third entry would mean that the
  // NPC's bubble was not reused.
  EXPECT_EQ(run.Bubbles().ActiveExpressions().size(), 2u);
  // The fourth line and then the press that ends the talk. The stored key is made of the
  // tutorial's name and its index, here 2 as the third tutorial.
  run.Tap("nextLine", 2);
  EXPECT_EQ(run.store.GetInt("TRACE_ID_FOR_COMPLETE_Talk(2)", 0), 1);
  // The state label is checked one frame after the completion has been stored.
  run.engine.RunFrame();
  EXPECT_TRUE(run.Says("tutorialState", "Talk: done"));

  // The bubble floats over its character on screen as the character paces.
  run.engine.RunFrames(20);
  const engine::Vec3 head = run.engine.FindObject("NPC")->Node().Position() + engine::Vec3{0.0f, 1.35f, 0.0f};
  const engine::Vec2 content = npc->Node().Find("Content")->Object().GetComponent<engine::UIRect>()->ScreenRect().Center();
  EXPECT_NEAR(content.x, run.OnScreen(head).x, 1.0f);
  EXPECT_GT(content.y, run.OnScreen(head).y);  // above the point

  // The end of the talk showed the hint; the next touch anywhere hides it.
  EXPECT_TRUE(run.Says("hintState", "Hint showing"));
  run.Tap(run.OnScreen({0.0f, 4.0f, 0.0f}));
  EXPECT_TRUE(run.Says("hintState", "Hint hidden"));

  // Emoji twice on the NPC: one bubble, switched, its countdown back to the full 4 s.
  run.Tap("npcEmoji");
  // Lets the first countdown run down a little, so that "4.0 s" after the second tap can only come
  // from a restart.
  run.engine.RunFrames(30);
  run.Tap("npcEmoji");
  EXPECT_EQ(run.BubbleOf("NPC"), npc);
  // The trigger may still be pending or may already have been used up by the transition, depending
  // on the frame, so either counts as switching.
  EXPECT_TRUE(npc->GetComponent<engine::Animator>()->GetTrigger("SWITCH") ||
              npc->GetComponent<engine::Animator>()->CurrentStateName() == "Switching");
  EXPECT_TRUE(run.Says("bubbleState", "NPC 4.0 s")) << run.Text("bubbleState");
  // Ends as soon as the bubbles are gone. The limit of 600 frames keeps a bubble that never ends
  // from hanging the test; the check below then fails.
  for (int i = 0; i < 600 && !run.Says("bubbleState", "No bubbles"); ++i) run.engine.RunFrame();
  EXPECT_TRUE(run.Says("bubbleState", "No bubbles\nEnded:"));

  // From level 3 on the hint is not shown.
  run.Tap("levelUp", 3);
  run.Tap("showHint");
  EXPECT_EQ(run.Text("hintState"), "Hint hidden   level 3, shown below 3");
  run.Tap("resetLevel");
  run.Tap("showHint");
  EXPECT_TRUE(run.Says("hintState", "Hint showing"));
}

INSTANTIATE_TEST_SUITE_P(Screens, ShowcaseTalk, testing::Values(engine::Vec2Int{1080, 2400}, engine::Vec2Int{1920, 1080}),
                         [](const testing::TestParamInfo<engine::Vec2Int>& info) {
                           // Width below height, as in 1080x2400, gives Portrait; 1920x1080 gives
                           // Landscape.
                           return info.param.x < info.param.y ? "Portrait" : "Landscape";
                         });

TEST(ShowcaseTalkReplay, CompletedTutorialsStayDoneUntilReplayed) {
  TalkRun run({1080, 2400}, false);
  // Must come before Load(), so that the completion is already stored when the scene starts. Only
  // the first tutorial is marked, yet the buttons are expected without any swipe.
  run.store.SetInt("TRACE_ID_FOR_COMPLETE_SwipeRight(0)", 1);
  run.Load();
  run.engine.RunFrames(60);
  EXPECT_TRUE(run.log.Contains(engine::LogLevel::Warning, "You have already completed the tutorial"));
  EXPECT_TRUE(run.Active("buttons"));
  // Replaying has to bring the first hint back and hide the buttons again, although the stored
  // completion was there at loading.
  run.Tap("replay");
  run.engine.RunFrames(40);
  EXPECT_TRUE(run.Active("swipeRightHint"));
  EXPECT_FALSE(run.Active("buttons"));
}

}  // namespace
}  // namespace com::orvane::gameplay
