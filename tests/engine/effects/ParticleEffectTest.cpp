/*
 * Checks a particle effect's emission, capacity, movement and repeatability by running engine
 * frames at 60 a second. Play starts a cycle with an immediate burst and then emits at a steady
 * rate; particles live on after emission ends. Each test sets the effect's public fields before
 * Play, then reads counts or positions back.
 */
#include "engine/effects/ParticleEffect.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace engine {
namespace {

class ParticleEffectTest : public ::testing::Test {
 protected:
  ParticleEffectTest() : fx(engine.CreateObject("Hit").AddComponent<ParticleEffect>()) {}
  // Declared before fx, because members initialise in declaration order and fx refers to a
  // component this engine owns.
  Engine engine;
  ParticleEffect& fx;
};

TEST_F(ParticleEffectTest, PlayEmitsItsBurstAndItsRateStopEndsEmissionClearEmptiesIt) {
  fx.burstCount = 5;
  fx.emissionRate = 30.0f;
  fx.lifetime = 2.0f;
  fx.looping = true;
  EXPECT_FALSE(fx.IsPlaying());

  fx.Play();
  EXPECT_TRUE(fx.IsPlaying());
  EXPECT_EQ(fx.ParticleCount(), 5);
  engine.RunFrames(60);  // one second at 30 a second
  EXPECT_EQ(fx.ParticleCount(), 35);

  fx.Stop();
  EXPECT_FALSE(fx.IsPlaying());
  engine.RunFrames(30);
  EXPECT_EQ(fx.ParticleCount(), 35);  // no more come, none has lived 2 seconds yet
  EXPECT_EQ(fx.EmittedTotal(), 35);

  fx.Clear();
  EXPECT_EQ(fx.ParticleCount(), 0);
  engine.RunFrame();
  EXPECT_EQ(fx.ParticleCount(), 0);
}

TEST_F(ParticleEffectTest, AOneShotEffectEmitsForItsDurationThenPlaysOnUntilItsParticlesDie) {
  fx.duration = 0.5f;
  fx.emissionRate = 20.0f;
  fx.lifetime = 0.25f;
  fx.Play();
  engine.RunFrames(60);
  // 20 a second for half a second gives 10. The last of them dies about 0.25 s later, well inside
  // the 60 frames, so the effect is no longer playing either.
  EXPECT_EQ(fx.EmittedTotal(), 10);
  EXPECT_FALSE(fx.IsEmitting());
  EXPECT_EQ(fx.ParticleCount(), 0);
  EXPECT_FALSE(fx.IsPlaying());

  // Playing again starts a new cycle.
  fx.Play();
  engine.RunFrames(60);
  // The total runs on across cycles, 10 + 10, and is not reset by Play.
  EXPECT_EQ(fx.EmittedTotal(), 20);
}

TEST_F(ParticleEffectTest, PlayWhileEmittingDoesNotRestartTheCycle) {
  fx.burstCount = 3;
  fx.emissionRate = 0.0f;
  fx.duration = 1.0f;
  fx.lifetime = 5.0f;
  fx.Play();
  // The burst is not repeated while the cycle is running, so the count stays at 3.
  fx.Play();
  EXPECT_EQ(fx.ParticleCount(), 3);
  engine.RunFrames(61);  // the cycle has ended: the next play bursts again
  fx.Play();
  // A lifetime of 5 seconds keeps the first three alive beside the new burst.
  EXPECT_EQ(fx.ParticleCount(), 6);
}

TEST_F(ParticleEffectTest, ParticlesBeyondTheCapacityAreDroppedAndTheRestFlyForward) {
  fx.maxParticles = 8;
  fx.burstCount = 20;
  fx.spreadAngle = 10.0f;
  fx.startSpeed = 3.0f;
  fx.Play();
  EXPECT_EQ(fx.ParticleCount(), 8);
  engine.RunFrames(30);
  for (const Vec3& p : fx.Positions()) {
    // At the edge of the spread, 1.5 * cos(10°) is about 1.48; straight ahead it is 1.5.
    EXPECT_GT(p.z, 1.4f);  // half a second at 3 units a second within 10 degrees of forward
    EXPECT_LT(p.z, 1.51f);
  }
  EXPECT_LT(fx.ColorOf(0).a, 1.0f);
}

TEST_F(ParticleEffectTest, TheSameSeedGivesTheSameParticles) {
  ParticleEffect& twin = engine.CreateObject("Twin").AddComponent<ParticleEffect>();
  for (ParticleEffect* e : {&fx, &twin}) {
    e->burstCount = 4;
    e->spreadAngle = 60.0f;
    // Each effect draws from its own seed, so playing one does not disturb the other, and the
    // positions can be compared exactly.
    e->randomSeed = 9;
    e->Play();
  }
  engine.RunFrames(10);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(fx.Positions()[i], twin.Positions()[i]);
}

}  // namespace
}  // namespace engine
