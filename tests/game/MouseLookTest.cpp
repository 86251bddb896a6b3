/*
 * Checks how a held pointer turns a body left and right and tilts a head up and down. Each case
 * builds a fresh rig with a level setting, a play flag, a body and a head, plays scripted frames
 * through Hold, then reads the angles back from the nodes. The level picks the yaw sector, 58 to
 * 122 degrees for levels 3 and 6 and -36 to 36 for levels 1 and 2, while the pitch stays between
 * -10 and 20.
 */
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/math/MathUtil.h"
#include "game/Gameplay.h"
#include "game/LevelManager.h"
#include "game/MouseLook.h"

namespace {

using engine::math::WrapAngle180;

// Members initialise in the order they are declared, so engine has to stay first: settings, input
// and script are references obtained through it.
struct PointerLookRig {
  engine::Engine engine;
  engine::SettingsStore& settings = engine::Application::Install(engine).Settings();
  engine::Input& input = engine::Input::Install(engine);
  engine::ScriptedTouchSource& script = input.UseSource<engine::ScriptedTouchSource>();
  Gameplay* flow = nullptr;
  engine::SceneObject* body = nullptr;
  engine::SceneObject* head = nullptr;

  PointerLookRig(int level, bool running, float bodyYaw = 0.0f) {
    settings.SetInt("Game_Level_Pref", level);
    engine.BeginBatch();
    engine.CreateObject("levels").AddComponent<LevelManager>();
    flow = &engine.CreateObject("flow").AddComponent<Gameplay>();
    flow->isGameRunning = running;
    body = &engine.CreateObject("body");
    body->Node().SetEulerAngles({0.0f, bodyYaw, 0.0f});
    head = &engine.CreateObject("head", &body->Node());
    head->AddComponent<MouseLook>().playerBody = &body->Node();
    engine.EndBatch();
  }

  // The wrap lets negative limits be compared directly: a yaw read as 324 degrees becomes -36.
  float BodyYaw() const { return WrapAngle180(body->Node().EulerAngles().y); }
  // The head is a child of the body, so its local angle leaves the body's own turn out.
  float HeadPitch() const { return WrapAngle180(head->Node().LocalEulerAngles().x); }
  // Press at the centre, then hold `offset` away from it for `frames` frames.
  void Hold(engine::Vec2 offset, int frames) {
    const engine::Vec2 centre{540, 1200};
    // Frames 1 and 2 are counted from the engine's start, so Hold belongs on a rig that has run no
    // frames yet.
    script.Press(1, centre).MoveTo(2, centre + offset);
    engine.RunFrames(frames);
  }
};

// Full deflection turns 100 degrees a second: 1.667 a frame.
TEST(MouseLook, BodyYawSnapsIntoTheLevelsSector) {
  struct Case {
    int level;
    float startYaw;
    engine::Vec2 offset;
    int frames;
    float yaw;
  };
  // The first frame only presses, so 12 frames turn for 11, about 18.33 degrees. Over 60 frames,
  // 59 of them would carry 90 degrees to about 188, and the sector's edge stops it at 122.
  for (const Case c : {Case{3, 0.0f, {0, 0}, 1, 58.0f},  // first held frame on level 3
                       Case{6, 0.0f, {0, 0}, 1, 58.0f},
                       Case{3, 90.0f, {1, 0}, 60, 122.0f},
                       Case{3, 90.0f, {-1, 0}, 60, 58.0f},
                       Case{1, 0.0f, {0, 0}, 1, 0.0f},
                       Case{1, 0.0f, {300, 0}, 60, 36.0f},  // only the direction counts
                       Case{2, 0.0f, {-1, 0}, 60, -36.0f},
                       Case{1, 0.0f, {2, 0}, 12, 11 * 100.0f / 60.0f},
                       // sin(200 / 2) = 0.98 reads above 0.32: snapped to the positive side.
                       Case{1, 200.0f, {0, 0}, 1, 36.0f},
                       Case{2, -200.0f, {0, 0}, 1, -36.0f}}) {
    PointerLookRig rig(c.level, true, c.startYaw);
    rig.Hold(c.offset, c.frames);
    EXPECT_NEAR(rig.BodyYaw(), c.yaw, 0.01f) << "level " << c.level << " dx " << c.offset.x;
  }
}

TEST(MouseLook, PitchFollowsTheHoldWithinItsLimits) {
  struct Case {
    engine::Vec2 offset;
    int frames;
    float pitch;
  };
  for (const Case c : {Case{{0, 50}, 3, -200.0f / 60.0f}, Case{{0, 50}, 60, -10.0f}, Case{{0, -50}, 60, 20.0f},
                       Case{{0, -50}, 4, 300.0f / 60.0f}}) {
    PointerLookRig rig(1, true);
    rig.Hold(c.offset, c.frames);
    // The press frame has no direction yet.
    EXPECT_NEAR(rig.HeadPitch(), c.pitch, 1e-3f) << c.offset.y << " " << c.frames;
  }
}

TEST(MouseLook, DoesNothingWhilePlayIsNotRunning) {
  PointerLookRig rig(3, false);
  rig.Hold({100, 100}, 30);
  EXPECT_NEAR(rig.BodyYaw(), 0.0f, 1e-4f);
  EXPECT_NEAR(rig.HeadPitch(), 0.0f, 1e-4f);
  // The scripted press was never released, so the same hold takes effect as soon as the flag is
  // set.
  rig.flow->isGameRunning = true;
  rig.engine.RunFrame();
  EXPECT_NEAR(rig.BodyYaw(), 58.0f, 0.01f);
}

}  // namespace
