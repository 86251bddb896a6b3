/*
 * Feeds scripted finger movements through the touch controller into the look component and checks
 * the angles it gives the camera. The rig builds both components and the camera in one batch; a
 * test then activates touch, scripts positions by frame number and runs the engine up to the frame
 * of interest. Expected turns come from DegreesFor, and the clamping ranges decide where a turn
 * stops. Activation matters: without it a drag leaves the camera still.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/math/MathUtil.h"
#include "game/InputSystemForPlayer.h"
#include "game/TouchGM.h"

namespace {

using engine::math::WrapAngle180;

struct LookRig {
  engine::Engine engine;
  engine::Input& input = engine::Input::Install(engine);
  engine::ScriptedTouchSource& script = input.UseSource<engine::ScriptedTouchSource>();
  engine::SceneObject* camera = nullptr;
  InputSystemForPlayer* look = nullptr;

  // Angles are in degrees, and each range holds its lower bound in x and its upper bound in y.
  struct Options {
    int screenHeight = 2400;
    engine::Vec3 cameraEuler{};
    engine::Vec2 yaw{-45.0f, 45.0f};
    engine::Vec2 pitch{-30.0f, 30.0f};
  };

  explicit LookRig(Options o) {
    input.SetScreenSize(1080, o.screenHeight);
    // The ranges and the camera's angle are set before EndBatch because the start angles, which
    // depend on them, can be read as soon as the rig is built, with no frame run.
    engine.BeginBatch();
    engine.CreateObject("touch").AddComponent<TouchGM>();
    camera = &engine.CreateObject("camera");
    camera->Node().SetLocalEulerAngles(o.cameraEuler);
    look = &engine.CreateObject("look").AddComponent<InputSystemForPlayer>();
    look->cameraTransformReference = &camera->Node();
    look->lookAtVelocity = 6.0f;
    look->horizontalLookingArea.ConstantValue = o.yaw;
    look->verticalLookingArea.ConstantValue = o.pitch;
    engine.EndBatch();
  }

  // The node reports angles from 0 to 360, so a turn of -11 comes back as 349; wrapping makes it
  // comparable with signed expectations.
  float Yaw() const { return WrapAngle180(camera->Node().LocalEulerAngles().y); }
  float Pitch() const { return WrapAngle180(camera->Node().LocalEulerAngles().x); }
};

// Per handled move: degrees = pixels * 1.1 * (2400 / height) * (1/60 s) * velocity 6.
constexpr float DegreesFor(float pixels, int height) { return pixels * 1.1f * (2400.0f / height) / 60.0f * 6.0f; }

TEST(InputSystemForPlayer, DragTurnsScaledToTheScreenHeight) {
  struct Case {
    int height;
    engine::Vec2 move;  // finger movement in one frame
    float yaw;
    float pitch;
  };
  // 100 px at height 2400 are worth 100 * 1.1 / 60 * 6 = 11 degrees, and 22 at height 1200. The
  // last case would be 440 degrees on each axis and is held at 45 and 30.
  for (const Case c : {Case{2400, {100, 0}, DegreesFor(100, 2400), 0.0f},
                       Case{1200, {100, 0}, DegreesFor(100, 1200), 0.0f},
                       Case{2400, {-50, 0}, -DegreesFor(50, 2400), 0.0f},
                       // Finger up looks up (negative pitch), finger down looks down.
                       Case{2400, {0, 100}, 0.0f, -DegreesFor(100, 2400)},
                       Case{2400, {0, -100}, 0.0f, DegreesFor(100, 2400)},
                       // Far beyond the ranges: held at their ends.
                       Case{1200, {2000, -2000}, 45.0f, 30.0f}}) {
    LookRig rig({.screenHeight = c.height});
    rig.look->ActivateTouch();
    rig.script.Press(2, {500, 1000}).MoveTo(3, {500 + c.move.x, 1000 + c.move.y});
    // Stops after the press on frame 2, before the move scripted for frame 3.
    rig.engine.RunFrames(2);
    EXPECT_NEAR(rig.Yaw(), 0.0f, 1e-4f) << "touch down must not turn";
    rig.engine.RunFrame();
    EXPECT_NEAR(rig.Yaw(), c.yaw, 1e-3f) << c.height << " " << c.move.x;
    EXPECT_NEAR(rig.Pitch(), c.pitch, 1e-3f) << c.height << " " << c.move.y;
    EXPECT_NEAR(rig.look->rotY, c.yaw, 1e-3f);
  }
}

TEST(InputSystemForPlayer, ScreenOfHalfTheHeightTurnsTwiceAsFar) {
  // Instance slots are class-wide: one engine at a time.
  auto dragYaw = [](int height) {
    LookRig rig({.screenHeight = height});
    rig.look->ActivateTouch();
    // 80 px are worth at most 8.8 degrees on the tall screen and 17.6 on the short one. Both are
    // well under the 45 degree limit, which would otherwise spoil the ratio.
    rig.script.Drag(2, 4, {300, 1000}, {380, 1000});
    rig.engine.RunFrames(6);
    return rig.Yaw();
  };
  const float tall = dragYaw(2400);
  EXPECT_GT(tall, 0.0f);
  EXPECT_NEAR(dragYaw(1200), 2.0f * tall, 1e-3f);
}

TEST(InputSystemForPlayer, InactiveMovesAreIgnoredAndKeepTheReferencePoint) {
  LookRig rig({});
  rig.script.Press(2, {500, 1000}).MoveTo(3, {560, 1000}).MoveTo(5, {590, 1000});
  // Frame 3 has moved the finger to 560, but touch is inactive, so neither the angle nor the
  // reference point at 500 changes.
  rig.engine.RunFrames(3);
  EXPECT_NEAR(rig.Yaw(), 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(rig.look->rotY, 0.0f);

  rig.look->ActivateTouch();
  rig.engine.RunFrame();  // resting at 560: the whole 60 px since the press point turn now
  EXPECT_NEAR(rig.Yaw(), DegreesFor(60, 2400), 1e-3f);
  // The move to 590 adds 3.3 degrees to the 6.6 already turned. Had the reference stayed at the
  // press point, the 60 px would be counted twice.
  rig.engine.RunFrame();  // then only the 30 px of this frame
  EXPECT_NEAR(rig.Yaw(), DegreesFor(90, 2400), 1e-3f);

  rig.look->DeactivateTouch();
  rig.script.MoveTo(6, {700, 1000});
  rig.engine.RunFrame();
  EXPECT_NEAR(rig.Yaw(), DegreesFor(90, 2400), 1e-3f);
}

TEST(InputSystemForPlayer, OnlyTheFirstFingerTurns) {
  LookRig rig({});
  rig.look->ActivateTouch();
  // The second finger, id 1, makes a far larger move than the first does later, so any leak from
  // it would show in both angles.
  rig.script.Press(2, {500, 1000}).Press(3, {800, 800}, 1).MoveTo(4, {200, 300}, 1);
  rig.engine.RunFrames(4);
  EXPECT_NEAR(rig.Yaw(), 0.0f, 1e-4f);
  EXPECT_NEAR(rig.Pitch(), 0.0f, 1e-4f);
  rig.script.MoveTo(5, {520, 1000});
  rig.engine.RunFrame();
  EXPECT_NEAR(rig.Yaw(), DegreesFor(20, 2400), 1e-3f);
}

TEST(InputSystemForPlayer, DefaultRangePinsTheAxisAtZero) {
  // Equal bounds leave one permitted value: the 200 px sideways are clamped to 0 while the 100 px
  // upwards still pitch the camera.
  LookRig rig({.yaw = {0.0f, 0.0f}});
  rig.look->ActivateTouch();
  rig.script.Press(2, {500, 1000}).MoveTo(3, {700, 1100});
  rig.engine.RunFrames(3);
  EXPECT_FLOAT_EQ(rig.look->rotY, 0.0f);
  EXPECT_LT(rig.look->rotX, 0.0f);
}

TEST(InputSystemForPlayer, StartAnglesAreReadWithinHalfATurn) {
  // A camera pitched up by 5 reads -5 (the node reports 355); clamping 355 would jump to the top.
  LookRig rig({.cameraEuler = {-5.0f, -20.0f, 0.0f}, .pitch = {-10.0f, 20.0f}});
  EXPECT_NEAR(rig.look->rotX, -5.0f, 1e-3f);
  EXPECT_NEAR(rig.look->rotY, -20.0f, 1e-3f);
  rig.look->ActivateTouch();
  rig.script.Press(2, {500, 1000});  // resting finger: a handled move of zero pixels
  rig.engine.RunFrames(3);
  EXPECT_NEAR(rig.Pitch(), -5.0f, 1e-3f);
  EXPECT_NEAR(rig.Yaw(), -20.0f, 1e-3f);
}

TEST(InputSystemForPlayer, StartAnglesAreReadAroundTheRangesCentre) {
  struct Case {
    float startYaw;
    engine::Vec2 range;
    float rotY;
  };
  // The start angle is shifted by whole turns until it lies within 180 of the range's centre. For
  // 300 to 400 the centre is 350: 90 is 260 away, so 450 is taken, and the first handled move then
  // clamps it to 400.
  for (const Case c : {Case{200.0f, {150.0f, 250.0f}, 200.0f}, Case{-160.0f, {150.0f, 250.0f}, 200.0f},
                       Case{10.0f, {-45.0f, 45.0f}, 10.0f}, Case{350.0f, {-45.0f, 45.0f}, -10.0f},
                       Case{90.0f, {300.0f, 400.0f}, 450.0f}}) {
    LookRig rig({.cameraEuler = {0.0f, c.startYaw, 0.0f}, .yaw = c.range});
    EXPECT_NEAR(rig.look->rotY, c.rotY, 1e-3f) << c.startYaw;
    rig.look->ActivateTouch();
    rig.script.Press(2, {500, 1000});  // a handled move of zero pixels: only the clamp acts
    rig.engine.RunFrames(3);
    const float expected = std::clamp(c.rotY, c.range.x, c.range.y);
    EXPECT_NEAR(rig.look->rotY, expected, 1e-3f) << c.startYaw;
  }
}

TEST(InputSystemForPlayer, LowerBoundIsTestedFirstWhenTheRangeIsInverted) {
  // Min 10 above Max -10: below Min gives Min; anything else is above Max and gives Max.
  struct Case {
    float fingerX;
    float yaw;
  };
  // Moving 100 px left is worth -11, below 10, so the result is 10. Moving 400 px right is worth
  // 44, which is not below 10 but is above -10, so the result is -10. std::clamp has no defined
  // result for such a range, hence the literal values.
  for (const Case c : {Case{400, 10.0f}, Case{900, -10.0f}}) {
    LookRig rig({.yaw = {10.0f, -10.0f}});
    rig.look->ActivateTouch();
    rig.script.Press(2, {500, 1000}).MoveTo(3, {c.fingerX, 1000});
    rig.engine.RunFrames(3);
    EXPECT_FLOAT_EQ(rig.look->rotY, c.yaw) << c.fingerX;
  }
}

TEST(InputSystemForPlayer, RegistersWithTouchOnItsFirstFrameAndLeavesOnLevelEnd) {
  LookRig rig({});
  TouchGM* touch = TouchGM::Instance.Get();
  ASSERT_NE(touch, nullptr);
  EXPECT_FALSE(touch->IsTouchControllerRunning());
  rig.engine.RunFrame();
  EXPECT_TRUE(touch->IsTouchControllerRunning());
  // Exactly one handler per event: a second subscription would apply each move twice.
  EXPECT_EQ(touch->OnTouchDown.Count(), 1u);
  EXPECT_EQ(touch->OnTouch.Count(), 1u);
  EXPECT_EQ(touch->OnTouchUp.Count(), 1u);
  rig.look->OnLevelEnded();
  EXPECT_FALSE(touch->IsTouchControllerRunning());
  EXPECT_EQ(touch->OnTouch.Count(), 0u);
}

}  // namespace
