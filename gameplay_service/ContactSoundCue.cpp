/*
 * Turns the start of a collision into a request to the audio manager, after a tag test and a time
 * limit. The time of the last accepted contact is the only state kept between calls.
 */
#include "gameplay_service/ContactSoundCue.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/components/Contact.h"
#include "engine/reflect/TypeRegistry.h"
#include "gameplay_service/AudioManager.h"

namespace com::orvane::gameplay::service {

namespace {
const engine::RegisterComponent<ContactSoundCue> kContactSoundCueType{"ContactSoundCue", [](auto& t) {
  t.Field("clipName", &ContactSoundCue::clipName, "Name of the audio manager's clip to play on contact");
  t.Field("otherTag", &ContactSoundCue::otherTag, "Tag the touched collider's object must have (empty: any collider)");
  t.Field("minimumInterval", &ContactSoundCue::minimumInterval,
      "Least game seconds between two plays (one swing can touch several parts)");
}};
}  // namespace

void ContactSoundCue::OnCollisionEnter(const engine::Contact& contact) {
  if (!otherTag.empty() && !(contact.otherObject && contact.otherObject->CompareTag(otherTag))) return;
  const double now = GetEngine().GetTime().GameTime();
  // The initial minus infinity lets the first contact through. With 0.15, a contact accepted at
  // 10.00 blocks one at 10.10 but not one at 10.20; blocked contacts do not extend the wait.
  if (now - lastPlayed_ < minimumInterval) return;
  lastPlayed_ = now;
  if (AudioManager* manager = AudioManager::Instance.Get()) manager->PlaySound(clipName, false);
}

}  // namespace com::orvane::gameplay::service
