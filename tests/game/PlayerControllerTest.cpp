/*
 * Checks punch timing, glove motion and turning by running an engine frame by frame and reading
 * what reaches two animators, two glove nodes and the log. Player wires the controller to its
 * gloves; FramesToCallback measures a punch in frames, and FramesFor turns the expected seconds
 * into the same unit. The death count, the glove order and the current callback live on the
 * controller, so each test builds a fresh Player.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/math/MathUtil.h"
#include "game/PlayerController.h"
#include "tests/game/CombatTestSupport.h"

namespace {

using combat_test::AddAnimator;
using combat_test::TakeTriggers;

struct Player {
  engine::Engine engine;
  PlayerController* pc = nullptr;
  engine::Animator* right = nullptr;
  engine::Animator* left = nullptr;
  engine::SceneObject* leftGlove = nullptr;
  engine::SceneObject* rightGlove = nullptr;

  Player() {
    engine::SceneObject& player = engine.CreateObject("player");
    leftGlove = &engine.CreateObject("leftGlove", &player.Node());
    rightGlove = &engine.CreateObject("rightGlove", &player.Node());
    leftGlove->Node().SetLocalPosition({-0.13f, -0.2f, 0.4f});
    rightGlove->Node().SetLocalPosition({0.13f, -0.2f, 0.4f});
    right = &AddAnimator(*rightGlove, {"leftpunch", "rightpunch", "finish", "kick"}, {"multiply"});
    left = &AddAnimator(*leftGlove, {"leftpunch", "rightpunch", "finish", "kick"}, {"multiply"});
    pc = &player.AddComponent<PlayerController>();
    pc->rightGlovesAnimator = right;
    pc->leftGlovesAnimator = left;
    pc->leftGlovesTrans = &leftGlove->Node();
    pc->rightGlovesTrans = &rightGlove->Node();
    // Exact in binary, so two additions to 1 give exactly 1.5 in the death test.
    pc->animationSpeedMultiplier = 0.25f;
  }

  // Frames from the punch's start to its callback.
  int FramesToCallback(bool rightPunch) {
    pc->isRight = rightPunch;
    bool called = false;
    pc->PlayPlayerReact(engine::Callback<>::FromCallable([&] { called = true; }));
    engine.RunFrame();  // the routine's first step ends with this frame
    int frames = 0;
    // The cap keeps a callback that never comes from hanging the test; 200 is then returned and
    // the comparison fails.
    while (!called && frames < 200) {
      engine.RunFrame();
      ++frames;
    }
    return frames;
  }
};

// A wait of s seconds begun at a frame's end ends in the first frame at least s (less half a
// millisecond) later.
int FramesFor(float seconds) { return static_cast<int>(std::ceil((seconds - 0.0005) * 60.0)); }

TEST(PlayerController, PunchIntervalShrinksWithDeathsDownToEachGlovesFloor) {
  struct Case {
    int deaths;
    float left;
    float right;
  };
  // Both intervals start at 0.5 s and lose 0.06 s per death: 3 deaths give 0.5 - 0.18 = 0.32. At 6
  // the left is 0.14 but the right stops at its floor of 0.15; at 8 the left would be 0.02 and
  // stops at 0.05.
  for (const Case c : {Case{0, 0.5f, 0.5f}, Case{3, 0.32f, 0.32f}, Case{6, 0.14f, 0.15f}, Case{7, 0.08f, 0.15f},
                       Case{8, 0.05f, 0.15f}, Case{20, 0.05f, 0.15f}}) {
    EXPECT_NEAR(PlayerController::LeftPunchInterval(c.deaths), c.left, 1e-6f) << c.deaths;
    EXPECT_NEAR(PlayerController::RightPunchInterval(c.deaths), c.right, 1e-6f) << c.deaths;

    Player p;
    p.pc->deathCounter = c.deaths;
    // For 0.5 s the expected count is ceil(0.4995 * 60) = 30 frames; for 0.32 s it is ceil(19.17)
    // = 20.
    EXPECT_EQ(p.FramesToCallback(false), FramesFor(c.left)) << "left, deaths " << c.deaths;
    EXPECT_EQ(p.FramesToCallback(true), FramesFor(c.right)) << "right, deaths " << c.deaths;
  }
}

TEST(PlayerController, PunchesAlternateStartingLeftOnBothAnimators) {
  Player p;
  std::vector<std::string> order;
  for (int i = 0; i < 4; ++i) {
    p.pc->PlayPunch();
    p.engine.RunFrame();
    const auto onRight = TakeTriggers(*p.right, {"leftpunch", "rightpunch"});
    const auto onLeft = TakeTriggers(*p.left, {"leftpunch", "rightpunch"});
    ASSERT_EQ(onRight.size(), 1u);
    EXPECT_EQ(onLeft, onRight);
    order.push_back(onRight[0]);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"leftpunch", "rightpunch", "leftpunch", "rightpunch"}));
}

TEST(PlayerController, EachPunchRunsTheCallbackCurrentWhenItsIntervalEnds) {
  Player p;
  int first = 0, second = 0;
  p.pc->PlayPlayerReact(engine::Callback<>::FromCallable([&] { ++first; }));
  p.engine.RunFrames(3);
  p.pc->PlayPlayerReact(engine::Callback<>::FromCallable([&] { ++second; }));
  // With no deaths an interval is 0.5 s, or 30 frames. The punches start 3 frames apart, so 40
  // more frames outlast both. They share one callback slot, hence two calls to the second and none
  // to the first.
  p.engine.RunFrames(40);
  // Both punches' intervals ended after the second replaced the callback.
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 2);
}

TEST(PlayerController, GloveSwingsToTheCentreInAThirdOfASecondAndBack) {
  Player p;
  p.pc->PlayPunch();  // left
  p.engine.RunFrame();
  EXPECT_NEAR(p.leftGlove->Node().LocalPosition().x, -0.13f, 1e-6f);
  p.engine.RunFrames(9);  // 0.15 s: halfway
  EXPECT_NEAR(p.leftGlove->Node().LocalPosition().x, -0.065f, 0.005f);
  p.engine.RunFrames(9);
  EXPECT_NEAR(p.leftGlove->Node().LocalPosition().x, 0.0f, 1e-5f);
  // Twenty frames, about 0.33 s, are enough for the way back. The swing moves x alone, so y and z
  // must come through unchanged.
  p.engine.RunFrames(20);
  EXPECT_NEAR(p.leftGlove->Node().LocalPosition().x, -0.13f, 1e-5f);
  EXPECT_FLOAT_EQ(p.leftGlove->Node().LocalPosition().y, -0.2f);
  EXPECT_FLOAT_EQ(p.leftGlove->Node().LocalPosition().z, 0.4f);
  EXPECT_NEAR(p.rightGlove->Node().LocalPosition().x, 0.13f, 1e-6f);
}

TEST(PlayerController, PowerPunchPlaysFinishOnBothGlovesAndCallsBackAfterAThirdOfASecond) {
  Player p;
  int frames = -1;
  bool called = false;
  p.pc->PlayPowerupPunch(engine::Callback<>::FromCallable([&] { called = true; }));
  p.engine.RunFrame();
  EXPECT_EQ(TakeTriggers(*p.right, {"finish"}).size(), 1u);
  EXPECT_EQ(TakeTriggers(*p.left, {"finish"}).size(), 1u);
  for (frames = 0; !called && frames < 100; ++frames) p.engine.RunFrame();
  // ceil(0.2995 * 60) = 18 frames, counted after the frame that started the punch.
  EXPECT_EQ(frames, FramesFor(0.3f));
  EXPECT_FALSE(p.pc->isRight) << "the power punch does not change the glove order";
}

TEST(PlayerController, EachDeathAddsTheMultiplierToTheRightGloveOnly) {
  Player p;
  p.pc->IncreaseAnimSpeed();
  p.pc->IncreaseAnimSpeed();
  EXPECT_EQ(p.pc->deathCounter, 2);
  EXPECT_FLOAT_EQ(p.right->GetFloat("multiply"), 1.5f);
  EXPECT_FLOAT_EQ(p.pc->currentAnimSpeed, 1.5f);
  EXPECT_FLOAT_EQ(p.left->GetFloat("multiply"), 1.0f);
}

TEST(PlayerController, TurnStartsFromYawZeroAndReaches180InTwoSeconds) {
  Player p;
  engine::LogCapture log;
  // A start at 90 shows that the turn discards the yaw it finds; from 0 the test could not tell.
  p.pc->Node().SetEulerAngles({0.0f, 90.0f, 0.0f});
  p.pc->ChangePlayerDirection();
  EXPECT_NEAR(engine::math::WrapAngle180(p.pc->Node().EulerAngles().y), 0.0f, 1e-3f);
  // One second of the two is half of an even turn, so 90 degrees, and the log line that marks the
  // end must not be there yet.
  p.engine.RunFrames(60);
  EXPECT_NEAR(p.pc->Node().EulerAngles().y, 90.0f, 1.0f);
  EXPECT_FALSE(log.Contains("Start 2nd Hre"));
  p.engine.RunFrames(61);
  EXPECT_NEAR(p.pc->Node().EulerAngles().y, 180.0f, 1e-3f);
  EXPECT_EQ(log.Count("Start 2nd Hre"), 1);
}

TEST(PlayerController, ForwardPointsFromTheTargetToThePlayer) {
  Player p;
  p.pc->Node().SetPosition({1.0f, 0.0f, 1.0f});
  // Player minus target is (0, 0, -4), which has length 4 and normalizes to z = -1.
  const engine::Vec3 f = p.pc->GetPlayerForward({1.0f, 0.0f, 5.0f});
  EXPECT_NEAR(f.x, 0.0f, 1e-6f);
  EXPECT_NEAR(f.z, -1.0f, 1e-6f);
}

}  // namespace
