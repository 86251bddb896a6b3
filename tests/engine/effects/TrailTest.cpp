/*
 * Checks how Trail gathers its node's positions as frames run and drops them by age or when its
 * ring is full.
 */
#include "engine/effects/Trail.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace engine {
namespace {

class TrailTest : public ::testing::Test {
 protected:
  TrailTest() : coin(engine.CreateObject("Coin")), trail(coin.AddComponent<Trail>()) {}

  // Moves the coin 0.1 along x every frame.
  void Fly(int frames) {
    for (int i = 0; i < frames; ++i) {
      coin.Node().Translate({0.1f, 0, 0});
      engine.RunFrame();
    }
  }

  // Declared first, as the two references are initialised from it.
  Engine engine;
  SceneObject& coin;
  Trail& trail;
};

TEST_F(TrailTest, KeepsThePositionsOfTheLastTimeSecondsOldestFirst) {
  trail.time = 0.1f;
  Fly(3);
  ASSERT_EQ(trail.PointCount(), 3);
  EXPECT_NEAR(trail.Point(0).x, 0.1f, 1e-5f);
  EXPECT_NEAR(trail.Point(2).x, 0.3f, 1e-5f);
  Fly(10);
  EXPECT_EQ(trail.PointCount(), 6);  // 0.1 s of points at 60 a second
  EXPECT_NEAR(trail.Point(5).x, 1.3f, 1e-4f);
  EXPECT_LT(trail.ColorAt(0).a, trail.ColorAt(5).a);
}

TEST_F(TrailTest, ANodeAtRestOrNotEmittingAddsNoPointsAndOldOnesFade) {
  trail.time = 0.5f;
  Fly(2);
  engine.RunFrames(5);
  EXPECT_EQ(trail.PointCount(), 2);
  trail.emitting = false;
  Fly(5);
  EXPECT_EQ(trail.PointCount(), 2);
  // Brings the newer point to 40 frames of age, past the 30 that 0.5 s allows.
  engine.RunFrames(30);
  EXPECT_EQ(trail.PointCount(), 0);
}

TEST_F(TrailTest, AFullRingDropsTheOldestPoint) {
  trail.capacity = 4;
  trail.time = 10.0f;
  Fly(6);
  ASSERT_EQ(trail.PointCount(), 4);
  // Six points were laid, 0.1 to 0.6. The 10 s lifetime rules out age, so the ring of 4 dropped
  // 0.1 and 0.2.
  EXPECT_NEAR(trail.Point(0).x, 0.3f, 1e-5f);
  EXPECT_NEAR(trail.Point(3).x, 0.6f, 1e-5f);
  trail.Clear();
  EXPECT_EQ(trail.PointCount(), 0);
}

}  // namespace
}  // namespace engine
