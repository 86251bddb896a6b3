#pragma once
// Plays one clip on one voice of the engine's mixer: volume, loop, play from the start, stop, and
// whether it is playing. The fields are the editor's starting values; while a sound plays, change
// them through the setters so the mixer hears of it. Disabling or destroying the source stops it.

#include "engine/audio/SoundClip.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {

class AudioSystem;

class SoundSource final : public ComponentOf<SoundSource> {
 public:
  SoundSource() = default;
  // A copy gets its own voice.
  SoundSource(const SoundSource& other)
      : ComponentOf(other), clip(other.clip), volume(other.volume), loop(other.loop), playOnStart(other.playOnStart) {}

  Ref<SoundClip> clip;
  float volume = 1.0f;
  bool loop = false;
  bool playOnStart = false;  // plays on the first frame

  SoundClip* Clip() const { return clip.Get(); }
  // A new clip stops the one playing.
  void SetClip(SoundClip* newClip);
  void SetVolume(float v);
  void SetLoop(bool l);

  // From the start of the clip (loading its samples if need be). Without a clip, nothing plays.
  void Play();
  void Stop();
  bool IsPlaying() const;
  // Seconds into the clip, as the output last reported.
  float Time() const;

  void OnFirstFrame() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  AudioSystem* System() const;

  int voice_ = -1;
};

}  // namespace engine
