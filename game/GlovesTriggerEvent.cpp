/*
 * Turns a glove's contacts with objects tagged "NPC" into a particle effect and, for solid
 * collisions, a hit passed to TouchToShoot. Both callbacks share isAlreadyTriggered: the first to
 * meet an enemy part raises it and starts the routine that lowers it after the lock-out, so
 * contacts in between are ignored whichever callback receives them.
 */
#include "game/GlovesTriggerEvent.h"

#include "engine/effects/ParticleEffect.h"
#include "engine/log/Log.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/Contact.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/TouchToShoot.h"

void GlovesTriggerEvent::OnCollisionEnter(const engine::Contact& collision) {
  // The collider is tested first because the tag is read through it.
  if (!collision.collider || !collision.collider->Object().CompareTag("NPC") || isAlreadyTriggered) return;
  isAlreadyTriggered = true;
  PlayHitParticle();
  // Only the first contact point is passed on. With no points, or no TouchToShoot, the effect
  // still plays and the lock-out still starts.
  if (TouchToShoot* punch = TouchToShoot::Instance.Get(); punch && collision.contactCount > 0)
    punch->GlovesTriggerTemp(collision.GetContact(0));
  StartRoutine(LockOut());
}

// Trigger contacts only show the hit; they never resolve one.
void GlovesTriggerEvent::OnTriggerEnter(engine::Collider& other) {
  engine::Log::Error("Punch Detected triggerd");
  if (!other.Object().CompareTag("NPC") || isAlreadyTriggered) return;
  PlayHitParticle();
  isAlreadyTriggered = true;
  StartRoutine(LockOut());
}

void GlovesTriggerEvent::PlayHitParticle() {
  if (engine::ParticleEffect* effect = hitParticle.Get()) effect->Play();
}

engine::FrameRoutine GlovesTriggerEvent::LockOut() {
  co_await engine::WaitSeconds{kLockOutSeconds};
  isAlreadyTriggered = false;
}

namespace {
const engine::RegisterComponent<GlovesTriggerEvent> kGlovesTriggerEventType{"GlovesTriggerEvent", [](auto& t) {
  t.Field("isAlreadyTriggered", &GlovesTriggerEvent::isAlreadyTriggered,
      "Whether the glove has just landed a hit; locks out further hits for 0.15 s of game time");
  t.Field("hitParticle", &GlovesTriggerEvent::hitParticle, "The particle effect played where the glove lands a hit");
  t.Field("OnTriggerEvent", &GlovesTriggerEvent::OnTriggerEvent,
      "A string event list kept for scene files; the game never calls it");
}};
}  // namespace
