#include <gtest/gtest.h>

#include <string>

#include "GameplayTestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/audio/SoundSource.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/object/SceneNode.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UiSystem.h"
#include "gameplay/CharacterExpressionController.h"
#include "gameplay/LerpTouchController.h"
#include "gameplay/LerpWaypointController.h"
#include "gameplay/PlayerControllerOnNavMesh.h"
#include "gameplay/TutorialManager.h"
#include "gameplay/showcase/WorldShowcase.h"

namespace com::orvane::gameplay {
namespace {

using engine::Vec2;
using engine::Vec3;

// The world showcase from the game's assets, played with scripted touches.
struct WorldRun : test::GameplayEngine {
  engine::UiSystem& ui = engine::UiSystem::Install(engine);
  engine::Input& input = *engine.Service<engine::Input>();
  engine::ScriptedTouchSource& touches = input.UseSource<engine::ScriptedTouchSource>();
  engine::NavigationSystem& nav = engine::NavigationSystem::Install(engine);
  engine::SceneFileSource files{BOXING_SOURCE_DIR "/assets"};
  Vec2 screen;

  WorldRun(int width, int height) : screen{static_cast<float>(width), static_cast<float>(height)} {
    input.SetScreenSize(width, height);
    engine.Scenes().AddSource(files);
    std::string error;
    EXPECT_TRUE(engine.Scenes().LoadNow(engine, "ShowcaseWorld", engine::SceneLoadMode::Replace, &error)) << error;
    engine.RunFrame();
  }
  uint64_t Next() const { return engine.GetTime().FrameCount() + 1; }
  template <class T>
  T& Get(const char* object) const {
    return *engine.FindObject(object)->GetComponent<T>();
  }
  engine::SceneObject& Object(const char* name) const { return *engine.FindObject(name); }
  void Tap(const char* button) {
    const Vec2 centre = Object(button).GetComponent<engine::UIRect>()->ScreenRect().Center();
    touches.Tap(Next(), centre);
    engine.RunFrames(3);
  }
  std::string Text(const char* label) const { return Get<engine::UILabel>(label).text; }
  Vec3 Character() const { return Object("Character").Node().Position(); }
  // Found also while inactive.
  bool Active(const std::string& name) const {
    for (const auto& o : engine.Objects()) {
      if (o->Name() == name && !o->IsTemplate()) return o->ActiveInHierarchy();
    }
    ADD_FAILURE() << "no object " << name;
    return false;
  }
  bool Says(const char* label, const std::string& part) const { return Text(label).find(part) != std::string::npos; }
  CharacterExpressionController& Bubbles() const { return *CharacterExpressionController::Instance; }
  engine::SceneObject* BubbleOf(const char* character) const {
    const int i = Bubbles().IsExpressionAlreadyCreatedForCustomer(&Object(character).Node());
    return i < 0 ? nullptr : &Bubbles().ActiveExpressions()[static_cast<std::size_t>(i)].expressionUI->Object();
  }
  static std::string SpeechOf(engine::SceneObject* bubble) {
    return bubble->Node().Find("Speech")->Object().GetComponent<engine::UILabel>()->text;
  }
  // The main camera measures a swipe as one of orthographic size 5: ten units per screen height.
  float PixelsPerUnit() const { return screen.y / 10.0f; }
  // A finger held down and moved from `from` to `to` over `steps` frames, then lifted.
  void Drag(Vec2 from, Vec2 to, int steps, int holdFrames = 0) {
    touches.Drag(Next(), steps, from, to);
    engine.RunFrames(steps + 1 + holdFrames);
    touches.Release(Next());
    engine.RunFrames(2);
  }
};

TEST(ShowcaseWorld, JoystickLandsUnderTheFingerAndWalksTheCharacterInBothOrientations) {
  for (const Vec2 size : {Vec2{1080, 1920}, Vec2{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)));
    WorldRun run(static_cast<int>(size.x), static_cast<int>(size.y));
    ASSERT_TRUE(run.Get<WorldShowcase>("Showcase").IsJoystickMode());
    const Vec2 down{size.x * 0.3f, size.y * 0.4f};
    run.touches.Press(run.Next(), down);
    run.engine.RunFrame();
    engine::SceneObject& joystick = run.Object("Joystick");
    ASSERT_TRUE(joystick.ActiveInHierarchy());
    const Vec3 drawn = run.Get<engine::Camera>("JoystickCamera").WorldToScreenPoint(joystick.Node().Position());
    EXPECT_NEAR(drawn.x, down.x, 1.0f);
    EXPECT_NEAR(drawn.y, down.y, 1.0f);
    EXPECT_NE(run.Text("walkText").find("steering"), std::string::npos);

    // Keep moving right: the character walks +x at the outer ring's speed, then stops where lifted.
    const Vec3 start = run.Character();
    for (int i = 1; i <= 60; ++i) run.touches.MoveTo(run.Next() + static_cast<uint64_t>(i), {down.x + 6.0f * i, down.y});
    run.engine.RunFrames(60);
    EXPECT_FLOAT_EQ(run.Get<PlayerControllerOnNavMesh>("Player").GetPlayerMovementSpeed(), 4.0f);
    const Vec3 walked = run.Character();
    EXPECT_GT(walked.x - start.x, 2.0f);
    EXPECT_NEAR(walked.z, start.z, 0.3f);
    EXPECT_GT(run.Object("Character").Node().Forward().x, 0.9f);  // faces where it walks
    run.touches.Release(run.Next());
    run.engine.RunFrames(3);
    EXPECT_FALSE(joystick.ActiveInHierarchy());
    const Vec3 stopped = run.Character();
    run.engine.RunFrames(30);
    EXPECT_NEAR(run.Character().x, stopped.x, 0.05f);
    EXPECT_NE(run.Text("walkText").find("idle"), std::string::npos);
  }
}

class ShowcaseWorldTalk : public testing::TestWithParam<engine::Vec2Int> {};

TEST_P(ShowcaseWorldTalk, TheFirstDragEndsTheSwipeTutorialOnceAndTalkShowsSpeechAndEmojiBubbles) {
  WorldRun run(GetParam().x, GetParam().y);
  run.engine.RunFrames(40);
  EXPECT_EQ(run.Text("tutorialText"), "Swipe right to walk");
  EXPECT_TRUE(run.Active("swipeHint"));
  EXPECT_TRUE(run.Says("talkText", "Swipe tutorial: now   Bubbles: none")) << run.Text("talkText");

  // A drag short of 1.5 units leaves it waiting; the first long one walks and ends it, once.
  const Vec2 from{run.screen.x * 0.3f, run.screen.y * 0.4f};
  run.Drag(from, from + Vec2{1.2f * run.PixelsPerUnit(), 0.0f}, 12);
  EXPECT_TRUE(run.Active("swipeHint"));
  const Vec3 start = run.Character();
  run.Drag(from, from + Vec2{2.0f * run.PixelsPerUnit(), 0.0f}, 20, 20);
  EXPECT_GT(run.Character().x, start.x + 0.5f);  // the same drag walked the character
  EXPECT_FALSE(run.Active("swipeHint"));
  const TutorialManager& tutorials = run.Get<TutorialManager>("Tutorials");
  EXPECT_FALSE(tutorials.IsTutorialRunning());
  EXPECT_EQ(run.store.GetInt("TRACE_ID_FOR_COMPLETE_Swipe(0)", 0), 1);
  run.Drag(from, from + Vec2{2.0f * run.PixelsPerUnit(), 0.0f}, 20);
  EXPECT_FALSE(run.Active("swipeHint"));
  EXPECT_FALSE(tutorials.IsTutorialRunning());
  EXPECT_TRUE(run.Says("talkText", "Swipe tutorial: done"));

  // Talk: the NPC, the walked character, the NPC again (the same bubble, switched).
  run.Tap("talk");
  engine::SceneObject* npc = run.BubbleOf("NPC");
  ASSERT_NE(npc, nullptr);
  EXPECT_EQ(run.SpeechOf(npc), "Ready for the first round?");
  run.Tap("talk");
  engine::SceneObject* walker = run.BubbleOf("Character");
  ASSERT_NE(walker, nullptr);
  EXPECT_EQ(run.SpeechOf(walker), "Already? I just got here!");
  run.Tap("talk");
  EXPECT_EQ(run.BubbleOf("NPC"), npc);
  EXPECT_EQ(run.SpeechOf(npc), "Gloves up. No excuses.");
  engine::Animator& animator = *npc->GetComponent<engine::Animator>();
  EXPECT_TRUE(animator.GetTrigger("SWITCH") || animator.CurrentStateName() == "Switching");
  EXPECT_EQ(run.Bubbles().ActiveExpressions().size(), 2u);
  EXPECT_EQ(run.Get<WorldShowcase>("Showcase").LineIndex(), 3);

  // The walked character's bubble goes with it.
  const Vec2 down{run.screen.x * 0.5f, run.screen.y * 0.4f};
  run.Drag(down, down - Vec2{1.5f * run.PixelsPerUnit(), 0.0f}, 20, 20);
  const Vec3 over = run.Character() + run.Get<WorldShowcase>("Showcase").bubbleDisplacement;
  EXPECT_NEAR(Vec3::Distance(walker->Node().Position(), over), 0.0f, 0.1f);

  // The emoji twice on the NPC: one bubble, its countdown back to the full 4 s.
  run.Tap("npcEmoji");
  run.engine.RunFrames(30);
  run.Tap("npcEmoji");
  EXPECT_EQ(run.BubbleOf("NPC"), npc);
  EXPECT_TRUE(run.Says("talkText", "NPC 4.0 s")) << run.Text("talkText");
  for (int i = 0; i < 600 && !run.Says("talkText", "Bubbles: none"); ++i) run.engine.RunFrame();
  EXPECT_TRUE(run.Says("talkText", "Bubbles: none"));
}

INSTANTIATE_TEST_SUITE_P(Screens, ShowcaseWorldTalk,
                         testing::Values(engine::Vec2Int{1080, 1920}, engine::Vec2Int{1920, 1080}),
                         [](const testing::TestParamInfo<engine::Vec2Int>& info) {
                           return info.param.x < info.param.y ? "Portrait" : "Landscape";
                         });

TEST(ShowcaseWorld, WaypointModeFollowsTheFingerAndStepsTheDragControllers) {
  WorldRun run(1080, 1920);
  run.Tap("mode");
  ASSERT_FALSE(run.Get<WorldShowcase>("Showcase").IsJoystickMode());
  EXPECT_NE(run.Text("modeText").find("Waypoints"), std::string::npos);
  const Vec3 character = run.Character();

  // Right along the middle of the screen to 90 % of its width, held there.
  run.Drag({run.screen.x * 0.2f, 800}, {run.screen.x * 0.9f, 800}, 30, 60);
  const LerpWaypointController& follower = run.Get<LerpWaypointController>("Follower");
  EXPECT_NEAR(follower.GetCurrentValueOfLerp(), 0.9f, 0.01f);
  const Vec3 ball = run.Object("Ball").Node().Position();
  const Vec3 expected = follower.GetPositionThroughLerpValue(0.9f);
  EXPECT_NEAR(Vec3::Distance(ball, expected), 0.0f, 0.1f);
  // 30 moving events to the right at 0.02 each: the slider's value reached 1; no vertical move.
  const LerpTouchController& drags = run.Get<LerpTouchController>("Drags");
  EXPECT_FLOAT_EQ(drags.m_LerpValueOnHorizontal, 1.0f);
  EXPECT_FLOAT_EQ(drags.m_LerpValueOnVertical, 0.5f);
  EXPECT_GT(run.Object("Slider").Node().Position().x, 4.0f);
  // The joystick is off in this mode: the character stayed.
  EXPECT_NEAR(Vec3::Distance(run.Character(), character), 0.0f, 0.05f);

  // Back to the joystick: the ball no longer follows.
  run.Tap("mode");
  const float value = follower.GetCurrentValueOfLerp();
  run.Drag({run.screen.x * 0.5f, 800}, {run.screen.x * 0.1f, 800}, 20);
  EXPECT_FLOAT_EQ(follower.GetCurrentValueOfLerp(), value);
}

TEST(ShowcaseWorld, MapSceneryIconAndMusicFollowTheLevel) {
  WorldRun run(1080, 1920);
  // Hidden objects are not found by name: read them through the maps' own references.
  const GeoLocationManager& maps = run.Get<GeoLocationManager>("Maps");
  auto shown = [&maps] {
    std::string s;
    for (const MapInfo& m : maps.mapInfo) s += m.mapContainer->ActiveSelf() ? "1" : "0";
    for (const MapInfo& m : maps.mapInfo) s += m.activeObjects.at(0)->ActiveSelf() ? "1" : "0";
    return s;
  };
  auto music = [&run] {
    const engine::SoundClip* clip = run.Get<engine::SoundSource>("Music").Clip();
    return clip ? clip->Name() : std::string("none");
  };
  EXPECT_EQ(shown(), "100100");
  EXPECT_EQ(run.Text("mapText"), "Level 1: Forest (levels 1-2)  music Music");
  // By zero-based level: levels 1-2 forest, 3-4 desert, 5-6 snow; past the last level the
  // catalogue wraps to the first, and the last map is hidden again.
  const char* table[] = {"100100", "100100", "010010", "010010", "001001", "001001"};
  const char* tunes[] = {"Music", "Music", "LevelComplete", "LevelComplete", "KnockOut", "KnockOut"};
  for (int step = 1; step <= 6; ++step) {
    SCOPED_TRACE(step);
    run.Tap("nextLevel");
    EXPECT_EQ(shown(), table[step % 6]);
    EXPECT_EQ(music(), tunes[step % 6]);
  }
  EXPECT_EQ(run.Get<engine::UIImage>("mapIcon").sprite.Get(),
            maps.GetMapIcon(0));
  // Back from the first level to the last: the maps before it are hidden.
  run.Tap("previousLevel");
  EXPECT_EQ(shown(), "001001");
  EXPECT_EQ(run.Text("mapText"), "Level 6: Snow (levels 5-6)  music KnockOut");
}

}  // namespace
}  // namespace com::orvane::gameplay
