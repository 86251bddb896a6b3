/*
 * Plays clips from an editor-filled table through child sound sources, looked up by clip name. One
 * channel list holds both kinds: the dedicated channels come first, and the shared pool follows
 * from index m_NumberOfPreloadedAudio on. Creation must prepare the table, then make the dedicated
 * channels, then start the clean-up routine. Each pooled play stamps its channel with a deadline,
 * and the routine later removes expired channels or extends looping ones. The music and effects
 * switches are read from the settings store whenever a sound is requested.
 */
#include "gameplay_service/AudioManager.h"

#include "engine/app/Application.h"
#include "engine/audio/SoundListener.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/object/SingleInstance.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::gameplay::service {

namespace {
const engine::RegisterRecord<AudioClipAttribute> kAudioClipAttributeType{"AudioClipAttribute", [](auto& t) {
  t.Field("name", &AudioClipAttribute::name, "Clip name to play it by; replaced on creation by the clip asset's name");
  t.Field("usePreloadedAudioSource", &AudioClipAttribute::usePreloadedAudioSource,
      "Give the clip its own channel made on creation (else it shares the pool)");
  t.Field("volumn", &AudioClipAttribute::volumn, "Playback volume, 0..1");
  t.Field("audioClip", &AudioClipAttribute::audioClip, "The sound clip (an error is logged when missing)");
  t.Field("IsMusic", &AudioClipAttribute::IsMusic,
      "Switched off with the music (an entry with neither flag counts as music)");
  t.Field("IsSoundFX", &AudioClipAttribute::IsSoundFX, "Switched off with the sound effects");
}};

const engine::RegisterComponent<AudioManager> kAudioManagerType{"AudioManager", [](auto& t) {
  t.Field("lifeCycleCheckDuration", &AudioManager::lifeCycleCheckDuration,
      "Game seconds between clean-up passes; a pooled channel lives its clip's length plus a third of this");
  t.Field("audio", &AudioManager::audio, "The clip table: every clip the manager can play by name");
  t.Method("PlaySound", static_cast<void (AudioManager::*)(const std::string&)>(&AudioManager::PlaySound));
  t.Method("StopSound", static_cast<void (AudioManager::*)(const std::string&)>(&AudioManager::StopSound));
  t.Method("ResetAudioSource", &AudioManager::ResetAudioSource);
  t.Method("EnableMusic", &AudioManager::EnableMusic);
  t.Method("EnableSoundFX", &AudioManager::EnableSoundFX);
  t.Method("DisableMusic", &AudioManager::DisableMusic);
  t.Method("DisableSoundFX", &AudioManager::DisableSoundFX);
  t.Method("StartASLCController", &AudioManager::StartASLCController);
  t.Method("StopASLCController", &AudioManager::StopASLCController);
}};
}  // namespace

void AudioManager::OnCreate() {
  // A copy removes itself with everything it would make: channels made under an object already
  // on its way out would outlive it.
  if (!engine::single_instance::FirstWinsAndSurvives(Instance, *this)) return;
  // A listener already on the object is kept, so the manager never adds a second one beside it.
  if (!Object().GetComponent<engine::SoundListener>()) Object().AddComponent<engine::SoundListener>();
  m_AudioSourceList.clear();
  PreProcess();
  LoadDefaultAudioSource();
  StartASLCController();
}

// Lookup goes by name, so the table must be prepared before anything is played. An entry without a
// clip is logged and keeps its editor name.
void AudioManager::PreProcess() {
  for (size_t i = 0; i < audio.size(); ++i) {
    AudioClipAttribute& entry = audio[i];
    if (engine::SoundClip* clip = entry.audioClip.Get()) {
      entry.name = clip->Name();
      clip->LoadAudioData();
    } else {
      engine::Log::Error("AudioManager: entry " + std::to_string(i) + " (" + entry.name + ") has no audio clip");
    }
    // An entry with neither flag would fail both tests in IsPlayingSoundAllowed and could never
    // play.
    if (!entry.IsMusic && !entry.IsSoundFX) entry.IsMusic = true;
  }
}

// Must run while the list is empty: the clean-up and the pool search treat every index from
// m_NumberOfPreloadedAudio on as pooled. With 2 dedicated entries, indexes 0 and 1 are theirs and
// the pool starts at 2.
void AudioManager::LoadDefaultAudioSource() {
  m_NumberOfPreloadedAudio = 0;
  for (const AudioClipAttribute& entry : audio) m_NumberOfPreloadedAudio += entry.usePreloadedAudioSource ? 1 : 0;
  for (const AudioClipAttribute& entry : audio) {
    if (entry.usePreloadedAudioSource) CreateChannel(entry.audioClip.Get(), entry.volumn, 0.0f);
  }
}

// Makes a child object with one source and appends it to the list. The returned reference points
// into the vector, so it holds only until the list next grows or shrinks.
AudioSourceAttribute& AudioManager::CreateChannel(engine::SoundClip* clip, float volume, float autoDestructTime) {
  const std::string name = "Audio Source (" + std::to_string(m_AudioSourceList.size()) + ")";
  engine::SceneObject& object = GetEngine().CreateObject(name, &Node());
  engine::SoundSource& source = object.AddComponent<engine::SoundSource>();
  source.SetClip(clip);
  source.SetVolume(volume);
  AudioSourceAttribute channel;
  channel.audioSourceObject = &object;
  channel.audioSourceReference = &source;
  channel.autoDestructTime = autoDestructTime;
  m_AudioSourceList.push_back(channel);
  return m_AudioSourceList.back();
}

float AudioManager::Now() const { return static_cast<float>(GetEngine().GetTime().GameTime()); }

std::string AudioManager::ClipNameOf(const AudioSourceAttribute& channel) {
  const engine::SoundSource* source = channel.audioSourceReference.Get();
  const engine::SoundClip* clip = source ? source->Clip() : nullptr;
  return clip ? clip->Name() : std::string();
}

// When several entries share a name the first one wins, and the later ones cannot be reached by
// name.
int AudioManager::FindClipIndex(std::string_view name) const {
  for (size_t i = 0; i < audio.size(); ++i) {
    if (audio[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int AudioManager::GetAudioClipIndex(std::string_view name) const {
  const int index = FindClipIndex(name);
  if (index < 0) engine::Log::Error("Invalid AudioClip name : " + std::string(name));
  return index;
}

// An entry with both flags may play while either switch is on. An unknown name is logged here and
// refused, which lets PlaySound index the table without checking again.
bool AudioManager::IsPlayingSoundAllowed(std::string_view name) const {
  const int index = GetAudioClipIndex(name);
  if (index < 0) return false;
  const AudioClipAttribute& entry = audio[static_cast<size_t>(index)];
  return (entry.IsMusic && IsMusicEnabled()) || (entry.IsSoundFX && IsSoundFXEnabled());
}

// A null clip becomes an empty name and goes through the same lookup as any other name.
void AudioManager::PlaySound(const engine::SoundClip* soundClip, bool loop) {
  PlaySound(soundClip ? soundClip->Name() : std::string(), loop);
}

void AudioManager::PlaySound(const std::string& name, bool loop) {
  if (!IsPlayingSoundAllowed(name)) return;
  const AudioClipAttribute& entry = audio[static_cast<size_t>(FindClipIndex(name))];
  engine::SoundClip* clip = entry.audioClip.Get();
  engine::SoundSource* source = nullptr;
  if (entry.usePreloadedAudioSource) {
    // Dedicated channels are matched by clip, so overlapping plays of one clip share a single
    // source.
    for (const AudioSourceAttribute& channel : m_AudioSourceList) {
      engine::SoundSource* s = channel.audioSourceReference.Get();
      if (s && s->Clip() == clip) {
        source = s;
        break;
      }
    }
    if (!source) return;
    source->SetLoop(loop);
  } else {
    AudioSourceAttribute* channel = nullptr;
    // The search starts past the dedicated channels, so an idle one is never lent to another clip.
    for (size_t i = static_cast<size_t>(m_NumberOfPreloadedAudio); i < m_AudioSourceList.size(); ++i) {
      engine::SoundSource* s = m_AudioSourceList[i].audioSourceReference.Get();
      if (s && !s->IsPlaying()) {
        channel = &m_AudioSourceList[i];
        break;
      }
    }
    // The pool grows only when every pooled source is busy. Clip, volume and deadline are set
    // below for new and reused channels alike.
    if (!channel) channel = &CreateChannel(nullptr, entry.volumn, 0.0f);
    // The extra third of the interval keeps the channel past the clip's end. At time 100, with a 2
    // s clip and an interval of 10, the deadline is about 105.3, and the first pass after that may
    // remove the channel.
    channel->autoDestructTime = Now() + (clip ? clip->Length() : 0.0f) + lifeCycleCheckDuration / 3.0f;
    source = channel->audioSourceReference.Get();
    if (!source) return;
    source->SetClip(clip);
    source->SetVolume(entry.volumn);
    // Every pooled play sets the flag: a channel stopped while looping must not loop a one-shot.
    source->SetLoop(loop);
  }
  source->Play();
}

void AudioManager::StopSound(const engine::SoundClip* soundClip) {
  StopSound(soundClip ? soundClip->Name() : std::string());
}

void AudioManager::StopSound(const std::string& name) {
  if (FindClipIndex(name) < 0) {
    engine::Log::Error(name + " : The following sound clip wasn't added to AudioManager, please add it to audio manager");
    return;
  }
  // Every channel holding the clip is stopped, since several pooled ones may be playing it at
  // once.
  for (const AudioSourceAttribute& channel : m_AudioSourceList) {
    engine::SoundSource* source = channel.audioSourceReference.Get();
    if (!source || ClipNameOf(channel) != name) continue;
    source->Stop();
    // Clearing the loop also matters to the clean-up, which keeps extending the deadline of a
    // looping channel while music is enabled.
    source->SetLoop(false);
  }
}

bool AudioManager::IsSoundAlreadyPlayingInAnyAudioSource(const engine::SoundClip* soundClip) {
  bool listed = false;
  for (const AudioClipAttribute& entry : audio) {
    if (entry.audioClip.Get() == soundClip && soundClip) {
      listed = true;
      break;
    }
  }
  if (!listed) {
    engine::Log::Error("Invalid AudioSource");
    return false;
  }
  for (const AudioSourceAttribute& channel : m_AudioSourceList) {
    const engine::SoundSource* source = channel.audioSourceReference.Get();
    if (source && source->Clip() == soundClip) return true;
  }
  return false;
}

void AudioManager::ResetAudioSource() {
  for (const AudioSourceAttribute& channel : m_AudioSourceList) {
    if (engine::SoundSource* source = channel.audioSourceReference.Get()) source->Stop();
    if (engine::SceneObject* object = channel.audioSourceObject.Get()) GetEngine().Destroy(*object);
  }
  m_AudioSourceList.clear();
}

// The stored value means disabled, so a key that was never written reads as 0 and music starts
// enabled.
bool AudioManager::IsMusicEnabled() const { return engine::CurrentSettings().GetInt(IS_GAME_MUSIC_DISABLED, 0) == 0; }

bool AudioManager::IsSoundFXEnabled() const {
  return engine::CurrentSettings().GetInt(IS_GAME_SOUNDFX_DISABLED, 0) == 0;
}

// Changes only the setting; sounds stopped by DisableMusic stay silent until they are played
// again.
void AudioManager::EnableMusic() { engine::CurrentSettings().SetInt(IS_GAME_MUSIC_DISABLED, 0); }

void AudioManager::EnableSoundFX() { engine::CurrentSettings().SetInt(IS_GAME_SOUNDFX_DISABLED, 0); }

void AudioManager::DisableMusic() {
  engine::CurrentSettings().SetInt(IS_GAME_MUSIC_DISABLED, 1);
  for (AudioSourceAttribute& channel : m_AudioSourceList) {
    const int index = GetAudioClipIndex(ClipNameOf(channel));
    if (index < 0) continue;
    const AudioClipAttribute& entry = audio[static_cast<size_t>(index)];
    if (!entry.IsMusic) continue;
    if (engine::SoundSource* source = channel.audioSourceReference.Get()) source->Stop();
    // Pulling the deadline to the present lets the next passes reclaim the stopped channel without
    // waiting out the clip's length. Dedicated channels are left alone because the clean-up never
    // visits them.
    if (!entry.usePreloadedAudioSource) channel.autoDestructTime = Now();
  }
}

// Stops sources but leaves their deadlines, so pooled effect channels expire at the time set when
// they were played.
void AudioManager::DisableSoundFX() {
  engine::CurrentSettings().SetInt(IS_GAME_SOUNDFX_DISABLED, 1);
  for (const AudioSourceAttribute& channel : m_AudioSourceList) {
    const int index = GetAudioClipIndex(ClipNameOf(channel));
    if (index < 0 || !audio[static_cast<size_t>(index)].IsSoundFX) continue;
    if (engine::SoundSource* source = channel.audioSourceReference.Get()) source->Stop();
  }
}

// The flag must be set before the routine starts, since the routine ends at once when it finds it
// false.
void AudioManager::StartASLCController() {
  m_RunASLCController = true;
  StartRoutine(AudioSourceLifeCycleOpertaion());
}

// Waits one interval, makes a pass over the pooled channels, then reads the stop flag. A stop
// requested during the wait therefore takes effect after one more pass.
engine::FrameRoutine AudioManager::AudioSourceLifeCycleOpertaion() {
  if (!m_RunASLCController) co_return;
  while (true) {
    co_await engine::WaitSeconds{lifeCycleCheckDuration};
    const float now = Now();
    for (size_t i = static_cast<size_t>(m_NumberOfPreloadedAudio); i < m_AudioSourceList.size(); ++i) {
      AudioSourceAttribute& channel = m_AudioSourceList[i];
      if (!(now > channel.autoDestructTime)) continue;
      engine::SoundSource* source = channel.audioSourceReference.Get();
      // An expired channel goes if its source is gone, if it does not loop, or if music is
      // disabled; otherwise it is a loop still in use and is kept.
      if (!source || !source->loop || !IsMusicEnabled()) {
        if (engine::SceneObject* object = channel.audioSourceObject.Get()) GetEngine().Destroy(*object);
        m_AudioSourceList.erase(m_AudioSourceList.begin() + static_cast<std::ptrdiff_t>(i));
        m_AudioSourceList.shrink_to_fit();
        break;  // one channel per pass spreads the destroys over time
      }
      const engine::SoundClip* clip = source->Clip();
      // Renews a looping channel from the present: at 110, with a 60 s clip and an interval of 10,
      // the new deadline is about 173.3.
      channel.autoDestructTime = now + (clip ? clip->Length() : 0.0f) + lifeCycleCheckDuration / 3.0f;
    }
    if (!m_RunASLCController) co_return;
  }
}

}  // namespace com::orvane::gameplay::service
