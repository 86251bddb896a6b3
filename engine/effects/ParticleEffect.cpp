/*
 * Emits, moves and ages particles held in parallel arrays, where the first count_ entries are the
 * live ones. Play sizes the arrays, seeds the random state and emits the burst; after that each
 * late update first advances the live particles, then emits those that have come due. A particle
 * takes its position and direction from the node when emitted and does not follow it afterwards.
 */
#include "engine/effects/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quat.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

// A copy (a cloned object) keeps the settings and starts without particles.
ParticleEffect::ParticleEffect(const ParticleEffect& o)
    : ComponentOf<ParticleEffect>(o),
      duration(o.duration),
      looping(o.looping),
      playOnAwake(o.playOnAwake),
      emissionRate(o.emissionRate),
      burstCount(o.burstCount),
      lifetime(o.lifetime),
      startSpeed(o.startSpeed),
      startSize(o.startSize),
      startColor(o.startColor),
      spreadAngle(o.spreadAngle),
      gravity(o.gravity),
      maxParticles(o.maxParticles),
      randomSeed(o.randomSeed) {}

void ParticleEffect::OnCreate() {
  Reserve();
  if (playOnAwake) Play();
}

void ParticleEffect::Reserve() {
  const size_t capacity = static_cast<size_t>(std::max(maxParticles, 0));
  // Shrinking keeps the first particles: with 80 alive, a new maximum of 50 leaves 50. A changed
  // maxParticles takes effect at the next Play.
  if (positions_.size() == capacity) return;
  count_ = std::min(count_, static_cast<int>(capacity));
  positions_.resize(capacity);
  velocities_.resize(capacity);
  ages_.resize(capacity);
  lifetimes_.resize(capacity);
  sizes_.resize(capacity);
}

void ParticleEffect::Play() {
  Reserve();
  // The low bit is forced on because xorshift never leaves 0; a randomSeed of 0 starts at 1.
  // Replaying continues the sequence instead of reseeding.
  if (rng_ == 0) rng_ = static_cast<uint32_t>(randomSeed) * 2654435761u | 1u;
  playing_ = true;
  // Already emitting: the running cycle goes on, without a second burst.
  if (emitting_) return;
  emitting_ = true;
  cycleTime_ = 0.0f;
  emitDebt_ = 0.0f;
  Emit(burstCount);
}

void ParticleEffect::Stop() {
  // Live particles are kept, and OnLateUpdate goes on moving them until they die.
  emitting_ = false;
  playing_ = false;
}

void ParticleEffect::Clear() { count_ = 0; }

bool ParticleEffect::IsPlaying() const { return playing_ && (emitting_ || count_ > 0); }

float ParticleEffect::Random01() {
  // xorshift32: deterministic per effect and seed.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

void ParticleEffect::Emit(int n) {
  if (n <= 0) return;
  const Vec3 origin = Node().Position();
  const Quat rotation = Node().Rotation();
  const float spread = math::Clamp(spreadAngle, 0.0f, 180.0f) * math::kDegToRad;
  // At 90 degrees this is about 0 and directions fill the forward half sphere; at 0 degrees it is
  // 1 and all go straight forward.
  const float cosSpread = std::cos(spread);
  const int capacity = static_cast<int>(positions_.size());
  for (int k = 0; k < n; ++k) {
    // A direction spread evenly over the cone's cap.
    const float cosTheta = 1.0f - Random01() * (1.0f - cosSpread);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = Random01() * 2.0f * math::kPi;
    const Vec3 local{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
    // Counted, with its random numbers already drawn, even if dropped below, so a full effect does
    // not shift later directions.
    ++emittedTotal_;
    if (count_ >= capacity) continue;  // full: the particle is dropped
    const size_t i = static_cast<size_t>(count_++);
    positions_[i] = origin;
    velocities_[i] = rotation * local * startSpeed;
    ages_[i] = 0.0f;
    // Kept above zero because ColorOf divides by it.
    lifetimes_[i] = std::max(lifetime, 1e-3f);
    sizes_[i] = startSize;
  }
}

void ParticleEffect::Simulate(float dt) {
  // Age and move; the dead are replaced by the last live particle.
  const Vec3 fall{0.0f, -gravity * dt, 0.0f};
  for (int i = 0; i < count_;) {
    const size_t s = static_cast<size_t>(i);
    ages_[s] += dt;
    if (ages_[s] >= lifetimes_[s]) {
      const size_t last = static_cast<size_t>(--count_);
      positions_[s] = positions_[last];
      velocities_[s] = velocities_[last];
      ages_[s] = ages_[last];
      lifetimes_[s] = lifetimes_[last];
      sizes_[s] = sizes_[last];
      // The particle moved into this slot has not been aged yet, so i stays put.
      continue;
    }
    velocities_[s] += fall;
    positions_[s] += velocities_[s] * dt;
    ++i;
  }
  if (!emitting_) return;
  float emitTime = dt;
  // Only the part of the frame inside the cycle emits: with duration 1, cycleTime_ 0.9 and dt
  // 0.25, that is 0.1 s.
  if (!looping) emitTime = std::max(0.0f, std::min(dt, duration - cycleTime_));
  cycleTime_ += dt;
  emitDebt_ += emissionRate * emitTime;
  // The margin keeps a whole number of particles a cycle despite rounding of the frame deltas.
  const int n = static_cast<int>(emitDebt_ + 1e-3f);
  // The fraction carries over: 10 a second for 0.25 s owes 2.5, so 2 leave and 0.5 waits.
  emitDebt_ -= static_cast<float>(n);
  Emit(n);
  if (looping && cycleTime_ >= duration && duration > 0.0f) cycleTime_ = std::fmod(cycleTime_, duration);
  if (!looping && cycleTime_ >= duration) emitting_ = false;
}

Color ParticleEffect::ColorOf(int i) const {
  const size_t s = static_cast<size_t>(i);
  Color c = startColor;
  c.a *= 1.0f - math::Clamp01(ages_[s] / lifetimes_[s]);
  return c;
}

void ParticleEffect::OnLateUpdate() {
  if (count_ > 0 || emitting_) Simulate(GetEngine().GetTime().GameDelta());
  // A non-looping effect ends here, once its cycle is over and no particle is left.
  if (playing_ && !emitting_ && count_ == 0) playing_ = false;
}

// A new setting also needs a line in the copy constructor, or clones get its default.
const RegisterComponent<ParticleEffect> kParticleEffectType{"ParticleEffect", [](auto& t) {
  t.Field("duration", &ParticleEffect::duration, "Seconds of one emission cycle");
  t.Field("looping", &ParticleEffect::looping, "Start a new cycle at the end of each, until Stop");
  t.Field("playOnAwake", &ParticleEffect::playOnAwake, "Play when the component is created");
  t.Field("emissionRate", &ParticleEffect::emissionRate, "Particles emitted per second while emitting");
  t.Field("burstCount", &ParticleEffect::burstCount, "Particles emitted at once when a cycle starts");
  t.Field("lifetime", &ParticleEffect::lifetime, "Seconds a particle lives; its colour fades out over it");
  t.Field("startSpeed", &ParticleEffect::startSpeed, "Speed a particle leaves at, units per second");
  t.Field("startSize", &ParticleEffect::startSize, "Size of a particle's quad, world units");
  t.Field("startColor", &ParticleEffect::startColor, "Colour of a new particle");
  t.Field("spreadAngle", &ParticleEffect::spreadAngle,
      "Half angle in degrees of the cone around the node's forward that particles leave in");
  t.Field("gravity", &ParticleEffect::gravity, "Downward acceleration, units per second squared");
  t.Field("maxParticles", &ParticleEffect::maxParticles, "Most particles alive at once (the arrays' fixed capacity)");
  t.Field("randomSeed", &ParticleEffect::randomSeed,
      "Seed of the emitter's random directions: the same seed plays the same way");
  t.Method("Play", &ParticleEffect::Play);
  t.Method("Stop", &ParticleEffect::Stop);
  t.Method("Clear", &ParticleEffect::Clear);
}};

}  // namespace engine
