/*
 * Checks the motion of scenery and the frame rate cap against values worked out by hand. Each
 * motion test builds a fresh engine with one moving object, runs a fixed number of headless
 * frames, and compares the node's position or angle with what the elapsed game time predicts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "game/BalloonMovement.h"
#include "game/CloudMovment.h"
#include "game/FrameRateCap.h"
#include "game/Rotate.h"

namespace {

constexpr float kTol = 1e-3f;

// Headless frames are 1/60 s: frame n ends at game time n / 60.
TEST(CloudMovment, SwingsBetweenThePointsWithGameTime) {
  struct Case {
    int frames;
    float speed;
    float share;  // (sin(speed t) + 1) / 2
  };
  const float pi = 3.14159265f;
  // With speed pi, 30 frames are 0.5 s and sin(pi / 2) = 1 gives share 1; 90 frames are 1.5 s,
  // where the sine is -1 and the share 0; 120 frames bring the sine back to 0, halfway.
  for (const Case c : {Case{60, 1.0f, (std::sin(1.0f) + 1.0f) * 0.5f}, Case{30, pi, 1.0f}, Case{90, pi, 0.0f},
                       Case{120, pi, 0.5f}}) {
    engine::Engine engine;
    engine.BeginBatch();
    auto& cloud = engine.CreateObject("cloud").AddComponent<CloudMovment>();
    cloud.pos1 = {0.0f, 10.0f, 0.0f};
    cloud.pos2 = {4.0f, 10.0f, -8.0f};
    cloud.speed = c.speed;
    engine.EndBatch();
    engine.RunFrames(c.frames);
    const engine::Vec3 p = cloud.Node().Position();
    EXPECT_NEAR(p.x, 4.0f * c.share, kTol) << c.frames;
    EXPECT_NEAR(p.y, 10.0f, kTol);
    EXPECT_NEAR(p.z, -8.0f * c.share, kTol) << c.frames;
  }
}

TEST(BalloonMovement, PingPongsWorldXAndKeepsYZ) {
  struct Case {
    int frames;
    float x;
  };
  // X climbs one unit a second from 0 to 2 and returns, a cycle of 4 s. 150 frames are 2.5 s, so x
  // is 4 - 2.5 = 1.5; 270 frames are 4.5 s, which wraps to 0.5. The starting x of 7 plays no part.
  for (const Case c : {Case{30, 0.5f}, Case{120, 2.0f}, Case{150, 1.5f}, Case{240, 0.0f}, Case{270, 0.5f}}) {
    engine::Engine engine;
    auto& balloon = engine.CreateObject("balloon");
    balloon.Node().SetPosition({7.0f, 3.0f, -2.0f});
    balloon.AddComponent<BalloonMovement>();
    engine.RunFrames(c.frames);
    const engine::Vec3 p = balloon.Node().Position();
    EXPECT_NEAR(p.x, c.x, kTol) << c.frames;
    EXPECT_FLOAT_EQ(p.y, 3.0f);
    EXPECT_FLOAT_EQ(p.z, -2.0f);
  }
}

TEST(BalloonMovement, FollowsScaledGameTime) {
  engine::Engine engine;
  // At full speed the same 60 frames would bring x to 1, so reading unscaled time would fail the
  // check.
  engine.GetTime().SetTimeScale(0.5f);
  auto& balloon = engine.CreateObject("balloon").AddComponent<BalloonMovement>();
  engine.RunFrames(60);  // half a second of game time
  EXPECT_NEAR(balloon.Node().Position().x, 0.5f, kTol);
}

TEST(Rotate, SpinsAHundredDegreesPerSecondFromItsStartAngle) {
  engine::Engine engine;
  auto& spinner = engine.CreateObject("spinner");
  spinner.Node().SetEulerAngles({20.0f, 10.0f, 0.0f});
  spinner.AddComponent<Rotate>();
  engine.RunFrames(60);
  const engine::Vec3 e = spinner.Node().EulerAngles();
  EXPECT_NEAR(e.x, 20.0f, kTol);
  // The start yaw of 10 plus 100 degrees for one second; the pitch of 20 must survive the spin.
  EXPECT_NEAR(e.y, 110.0f, 0.01f);
  engine.RunFrames(156);  // 3.6 s in total: 360 + 10
  EXPECT_NEAR(spinner.Node().EulerAngles().y, 10.0f, 0.01f);
}

TEST(FrameRateCap, CapsAtSixtyAndSaysSo) {
  engine::Log::SetConsoleEnabled(false);
  engine::LogCapture log;
  engine::Engine engine;
  engine::Application& app = engine::Application::Install(engine);
  // No frame is run: adding the component has to be enough to set the cap and log the warning.
  engine.CreateObject("cap").AddComponent<FrameRateCap>();
  EXPECT_EQ(app.TargetFrameRate(), 60);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Frame Rate capped"));
  // The switch is static, so left off it would also silence the tests that run later in this
  // process.
  engine::Log::SetConsoleEnabled(true);
}

}  // namespace
