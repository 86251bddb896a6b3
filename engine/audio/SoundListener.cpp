/*
 * Ties a listener to the audio system: enabling adds it, disabling or destroying removes it, and
 * the application's pause is passed on to the system.
 */
#include "engine/audio/SoundListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {
const RegisterComponent<SoundListener> kSoundListenerType{"SoundListener", [](auto& t) {
  t.Field("volume", &SoundListener::volume,
      "Volume of the whole mix as heard (1: as mixed; below 0 counts as 0); read every frame");
}};
}  // namespace

void SoundListener::OnEnable() { AudioSystem::Install(GetEngine()).AddListener(*this); }

void SoundListener::OnDisable() {
  // Looks the service up instead of calling Install, and does nothing when there is none.
  if (AudioSystem* audio = GetEngine().Service<AudioSystem>()) audio->RemoveListener(*this);
}

void SoundListener::OnDestroy() { OnDisable(); }

void SoundListener::OnApplicationPause(bool paused) {
  if (AudioSystem* audio = GetEngine().Service<AudioSystem>()) audio->SetPaused(paused);
}

}  // namespace engine
