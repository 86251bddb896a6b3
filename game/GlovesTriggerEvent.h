#pragma once
// On each glove: a physical contact with an enemy part resolves a hit through the punch code, with
// a short lock-out so one swing lands once, and a hit particle effect.

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/routine/FrameRoutine.h"
#include "game/MyStringEvent.h"

namespace engine {
class ParticleEffect;
}

class GlovesTriggerEvent final : public engine::ComponentOf<GlovesTriggerEvent> {
 public:
  static constexpr float kLockOutSeconds = 0.15f;

  bool isAlreadyTriggered = false;
  engine::Ref<engine::ParticleEffect> hitParticle;
  MyStringEvent OnTriggerEvent;

  void OnCollisionEnter(const engine::Contact& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void PlayHitParticle();
  engine::FrameRoutine LockOut();
};
