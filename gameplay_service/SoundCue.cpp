/*
 * Forwards play, loop and stop requests to the audio manager found at the moment of the call. They
 * share one lookup, and when it gives null the request is dropped, not kept for later.
 */
#include "gameplay_service/SoundCue.h"

#include "engine/log/Log.h"
#include "engine/object/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "gameplay_service/AudioManager.h"

namespace com::orvane::gameplay::service {

namespace {
const engine::RegisterComponent<SoundCue> kSoundCueType{"SoundCue", [](auto& t) {
  t.Method("PlaySound", &SoundCue::PlaySound);
  t.Method("PlayLoop", &SoundCue::PlayLoop);
  t.Method("StopSound", &SoundCue::StopSound);
}};
}  // namespace

AudioManager* SoundCue::Manager() {
  AudioManager* manager = AudioManager::Instance.Get();
  // The flag is never cleared, so a cue warns once at most, yet it still reaches a manager that
  // turns up later.
  if (!manager && !warned_) {
    engine::Log::Warning("SoundCue on " + Object().Name() + ": there is no AudioManager; the sound is not played");
    warned_ = true;
  }
  return manager;
}

void SoundCue::PlaySound(std::string clipName) {
  if (AudioManager* manager = Manager()) manager->PlaySound(clipName, false);
}

void SoundCue::PlayLoop(std::string clipName) {
  if (AudioManager* manager = Manager()) manager->PlaySound(clipName, true);
}

void SoundCue::StopSound(std::string clipName) {
  if (AudioManager* manager = Manager()) manager->StopSound(clipName);
}

}  // namespace com::orvane::gameplay::service
