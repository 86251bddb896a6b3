#pragma once
// A simple particle emitter: particles leave the node's world position in a cone around its
// forward direction, fly straight (with optional gravity) and die after their lifetime. They are
// simulated in world space in flat arrays of fixed capacity (maxParticles, allocated at the first
// play), in the late-frame phase with the game delta, so a window draws them as camera-facing
// quads. Headless runs simulate them the same way: it is cheap, and tests read the counts.
//
// Play starts an emission cycle (the burst, then emissionRate particles a second for `duration`
// seconds, or until Stop when looping) unless one is running; Stop ends emission and lets the
// particles live out their lifetime; Clear removes the particles and keeps emission as it is.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/object/Component.h"

namespace engine {

class ParticleEffect : public ComponentOf<ParticleEffect> {
 public:
  // Editor fields.
  float duration = 1.0f;        // seconds of one emission cycle
  bool looping = false;
  bool playOnAwake = false;
  float emissionRate = 10.0f;   // particles per second while emitting
  int burstCount = 0;           // particles emitted at once when a cycle starts
  float lifetime = 1.0f;        // seconds
  float startSpeed = 2.0f;      // units per second
  float startSize = 0.1f;       // units
  Color startColor = Color::White();
  float spreadAngle = 25.0f;    // half angle of the cone around the node's forward, degrees
  float gravity = 0.0f;         // downward acceleration, units per second squared
  int maxParticles = 64;
  int randomSeed = 1;

  ParticleEffect() = default;
  ParticleEffect(const ParticleEffect& o);

  void Play();
  void Stop();
  void Clear();
  // Stop and Clear together.
  void StopAndClear() {
    Stop();
    Clear();
  }
  // From Play until Stop, or until a cycle that does not loop has ended and its particles died.
  bool IsPlaying() const;
  bool IsEmitting() const { return emitting_; }
  int ParticleCount() const { return count_; }
  // Particles emitted since creation (tests and diagnostics).
  int64_t EmittedTotal() const { return emittedTotal_; }

  // Steps the particles by dt seconds (the late-frame hook does this every frame).
  void Simulate(float dt);

  // The live particles, for drawing.
  std::span<const Vec3> Positions() const { return {positions_.data(), static_cast<size_t>(count_)}; }
  std::span<const float> Ages() const { return {ages_.data(), static_cast<size_t>(count_)}; }
  float SizeOf(int i) const { return sizes_[static_cast<size_t>(i)]; }
  // The start colour fading out over the particle's life.
  Color ColorOf(int i) const;

  void OnCreate() override;
  void OnLateUpdate() override;

 private:
  void Reserve();
  void Emit(int n);
  float Random01();

  std::vector<Vec3> positions_;
  std::vector<Vec3> velocities_;
  std::vector<float> ages_;
  std::vector<float> lifetimes_;
  std::vector<float> sizes_;
  int count_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  float cycleTime_ = 0.0f;
  float emitDebt_ = 0.0f;
  uint32_t rng_ = 0;
  int64_t emittedTotal_ = 0;
};

}  // namespace engine
