/*
 * Drives one mixer voice through the audio system. The voice is acquired on the first successful
 * Play, reused by later ones and given back in OnDestroy; until there is one, the setters only
 * change the fields and the queries report nothing playing.
 */
#include "engine/audio/SoundSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {
const RegisterComponent<SoundSource> kSoundSourceType{"SoundSource", [](auto& t) {
  t.Field("clip", &SoundSource::clip, "The sound clip played");
  t.Field("volume", &SoundSource::volume,
      "Volume of this sound (1: as recorded); while playing, change it with SetVolume");
  t.Field("loop", &SoundSource::loop, "Repeat the clip until stopped");
  t.Field("playOnStart", &SoundSource::playOnStart, "Play on the first frame");
  t.Method("Play", &SoundSource::Play);
  t.Method("Stop", &SoundSource::Stop);
}};
}  // namespace

AudioSystem* SoundSource::System() const { return GetEngine().Service<AudioSystem>(); }

void SoundSource::SetClip(SoundClip* newClip) {
  // Setting the same clip again leaves the current sound running.
  if (newClip == clip.Get()) return;
  Stop();
  clip = newClip;
}

void SoundSource::SetVolume(float v) {
  volume = v;
  if (AudioSystem* audio = System(); audio && voice_ >= 0) audio->SetVolume(voice_, v);
}

void SoundSource::SetLoop(bool l) {
  loop = l;
  if (AudioSystem* audio = System(); audio && voice_ >= 0) audio->SetLoop(voice_, l);
}

void SoundSource::Play() {
  SoundClip* c = clip.Get();
  // Loading comes before acquiring, so a clip without sound never takes up a voice.
  if (!c || !c->LoadAudioData()) return;
  AudioSystem& audio = AudioSystem::Install(GetEngine());
  if (voice_ < 0) voice_ = audio.AcquireVoice();
  // Still negative when the system had no voice to give; the next Play tries again.
  if (voice_ < 0) return;
  audio.Play(voice_, c->Samples(), volume, loop);
}

void SoundSource::Stop() {
  if (AudioSystem* audio = System(); audio && voice_ >= 0) audio->Stop(voice_);
}

bool SoundSource::IsPlaying() const {
  AudioSystem* audio = System();
  return audio && voice_ >= 0 && audio->IsPlaying(voice_);
}

float SoundSource::Time() const {
  AudioSystem* audio = System();
  return audio && voice_ >= 0 ? audio->PlaybackSeconds(voice_) : 0.0f;
}

void SoundSource::OnFirstFrame() {
  if (playOnStart) Play();
}

// Stops the sound but keeps the voice for the next Play.
void SoundSource::OnDisable() { Stop(); }

void SoundSource::OnDestroy() {
  if (AudioSystem* audio = System(); audio && voice_ >= 0) audio->ReleaseVoice(voice_);
  // Forgotten once released, so a later Stop or setter cannot act on a voice this source no longer
  // holds.
  voice_ = -1;
}

}  // namespace engine
