#pragma once
// Plays music and sound effects by clip name. Clips of the table either own a dedicated channel
// made on creation, or share a pool of channels that grows on demand and is trimmed, one channel
// per pass, by a clean-up routine. The pool's channel objects are made ahead, on creation, and a
// trimmed channel is parked (inactive) for the next growth, so playing makes no objects. Music and effects are switched off separately; the switches
// live in the settings store. The first instance survives scene loads; later copies destroy
// their own object.

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/SoundClip.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/routine/FrameRoutine.h"
#include "gameplay_service/AudioClipAttribute.h"
#include "gameplay_service/AudioSourceAttribute.h"

namespace com::orvane::gameplay::service {

class AudioManager final : public engine::ComponentOf<AudioManager> {
 public:
  static inline engine::Ref<AudioManager> Instance;

  // Settings store keys: 1 switches off, 0 or absent leaves on.
  static inline const std::string IS_GAME_MUSIC_DISABLED = "GAME_MUSIC_CONTROLLER";
  static inline const std::string IS_GAME_SOUNDFX_DISABLED = "GAME_SOUNDFX_CONTROLLER";

  // Editor values.
  float lifeCycleCheckDuration = 10.0f;
  std::vector<AudioClipAttribute> audio;

  void PlaySound(const std::string& name, bool loop);
  void PlaySound(const std::string& name) { PlaySound(name, false); }
  void PlaySound(const engine::SoundClip* soundClip) { PlaySound(soundClip, false); }
  void PlaySound(const engine::SoundClip* soundClip, bool loop);
  void StopSound(const std::string& name);
  void StopSound(const engine::SoundClip* soundClip);
  bool IsSoundAlreadyPlayingInAnyAudioSource(const engine::SoundClip* soundClip);
  void ResetAudioSource();

  bool IsMusicEnabled() const;
  bool IsSoundFXEnabled() const;
  void EnableMusic();
  void EnableSoundFX();
  void DisableMusic();
  void DisableSoundFX();

  void StartASLCController();
  void StopASLCController() { m_RunASLCController = false; }

  // For tools and tests.
  int NumberOfPreloadedAudio() const { return m_NumberOfPreloadedAudio; }
  const std::vector<AudioSourceAttribute>& AudioSourceList() const { return m_AudioSourceList; }

  void OnCreate() override;

 private:
  // The first entry of that name; logs "Invalid AudioClip name : " and gives -1 when none.
  int GetAudioClipIndex(std::string_view name) const;
  int FindClipIndex(std::string_view name) const;
  bool IsPlayingSoundAllowed(std::string_view name) const;
  void PreProcess();
  void LoadDefaultAudioSource();
  engine::FrameRoutine AudioSourceLifeCycleOpertaion();
  AudioSourceAttribute& CreateChannel(engine::SoundClip* clip, float volume, float autoDestructTime);
  // A pooled channel at the end of the list: a parked one when there is one, else a new one.
  AudioSourceAttribute& AddPooledChannel(float volume);
  void MakeSpareChannels();
  // Takes a pooled channel out of the list; it is parked while there is room, else destroyed.
  void ReclaimChannel(size_t index);
  // The channel's current clip name, or empty.
  static std::string ClipNameOf(const AudioSourceAttribute& channel);
  float Now() const;

  bool m_RunASLCController = false;
  int m_NumberOfPreloadedAudio = 0;
  std::vector<AudioSourceAttribute> m_AudioSourceList;
  // Inactive channel objects waiting to join the pool; holds at most its reserved capacity.
  std::vector<AudioSourceAttribute> m_SpareChannels;
};

}  // namespace com::orvane::gameplay::service
