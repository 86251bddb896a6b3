#include "gameplay_service/AudioManager.h"

#include <algorithm>
#include <charconv>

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
  if (!Object().GetComponent<engine::SoundListener>()) Object().AddComponent<engine::SoundListener>();
  m_AudioSourceList.clear();
  PreProcess();
  LoadDefaultAudioSource();
  MakeSpareChannels();
  StartASLCController();
}

void AudioManager::PreProcess() {
  for (size_t i = 0; i < audio.size(); ++i) {
    AudioClipAttribute& entry = audio[i];
    if (engine::SoundClip* clip = entry.audioClip.Get()) {
      entry.name = clip->Name();
      clip->LoadAudioData();
    } else {
      engine::Log::Error("AudioManager: entry " + std::to_string(i) + " (" + entry.name + ") has no audio clip");
    }
    if (!entry.IsMusic && !entry.IsSoundFX) entry.IsMusic = true;
  }
}

void AudioManager::LoadDefaultAudioSource() {
  m_NumberOfPreloadedAudio = 0;
  for (const AudioClipAttribute& entry : audio) m_NumberOfPreloadedAudio += entry.usePreloadedAudioSource ? 1 : 0;
  for (const AudioClipAttribute& entry : audio) {
    if (entry.usePreloadedAudioSource) CreateChannel(entry.audioClip.Get(), entry.volumn, 0.0f);
  }
}

namespace {
// Pooled channels made ahead per pooled clip of the table: enough for the clips to overlap.
constexpr size_t kSpareChannelsPerPooledClip = 2;

// "Audio Source (k)" without building a string: renaming a parked channel allocates nothing.
std::string_view ChannelName(size_t index, char (&buffer)[40]) {
  const std::string_view prefix = "Audio Source (";
  char* p = std::copy(prefix.begin(), prefix.end(), buffer);
  p = std::to_chars(p, buffer + sizeof(buffer) - 1, index).ptr;
  *p++ = ')';
  return {buffer, static_cast<size_t>(p - buffer)};
}
}  // namespace

void AudioManager::MakeSpareChannels() {
  size_t pooledClips = 0;
  for (const AudioClipAttribute& entry : audio) pooledClips += entry.usePreloadedAudioSource ? 0 : 1;
  const size_t spares = pooledClips * kSpareChannelsPerPooledClip;
  m_SpareChannels.reserve(spares);
  m_AudioSourceList.reserve(m_AudioSourceList.size() + spares);
  for (size_t i = 0; i < spares; ++i) {
    // Named as the channel it will most likely become; the name is set again when it joins.
    AudioSourceAttribute channel = CreateChannel(nullptr, 1.0f, 0.0f);
    m_AudioSourceList.pop_back();
    channel.audioSourceObject.Get()->SetActive(false);
    m_SpareChannels.push_back(channel);
  }
}

AudioSourceAttribute& AudioManager::AddPooledChannel(float volume) {
  while (!m_SpareChannels.empty()) {
    AudioSourceAttribute channel = m_SpareChannels.back();
    m_SpareChannels.pop_back();
    engine::SceneObject* object = channel.audioSourceObject.Get();
    if (!object || !channel.audioSourceReference.Get()) continue;
    char buffer[40];
    object->SetName(ChannelName(m_AudioSourceList.size(), buffer));
    object->SetActive(true);
    channel.audioSourceReference.Get()->SetVolume(volume);
    channel.autoDestructTime = 0.0f;
    m_AudioSourceList.push_back(channel);
    return m_AudioSourceList.back();
  }
  return CreateChannel(nullptr, volume, 0.0f);
}

void AudioManager::ReclaimChannel(size_t index) {
  const AudioSourceAttribute channel = m_AudioSourceList[index];
  // The storage is kept: the pool grows back into it.
  m_AudioSourceList.erase(m_AudioSourceList.begin() + static_cast<std::ptrdiff_t>(index));
  engine::SceneObject* object = channel.audioSourceObject.Get();
  if (!object) return;
  if (m_SpareChannels.size() < m_SpareChannels.capacity() && channel.audioSourceReference.Get()) {
    // Deactivating stops the source, as destroying it would.
    object->SetActive(false);
    channel.audioSourceReference.Get()->SetClip(nullptr);
    m_SpareChannels.push_back(channel);
  } else {
    GetEngine().Destroy(*object);
  }
}

AudioSourceAttribute& AudioManager::CreateChannel(engine::SoundClip* clip, float volume, float autoDestructTime) {
  char buffer[40];
  const std::string name(ChannelName(m_AudioSourceList.size(), buffer));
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

bool AudioManager::IsPlayingSoundAllowed(std::string_view name) const {
  const int index = GetAudioClipIndex(name);
  if (index < 0) return false;
  const AudioClipAttribute& entry = audio[static_cast<size_t>(index)];
  return (entry.IsMusic && IsMusicEnabled()) || (entry.IsSoundFX && IsSoundFXEnabled());
}

void AudioManager::PlaySound(const engine::SoundClip* soundClip, bool loop) {
  PlaySound(soundClip ? soundClip->Name() : std::string(), loop);
}

void AudioManager::PlaySound(const std::string& name, bool loop) {
  if (!IsPlayingSoundAllowed(name)) return;
  const AudioClipAttribute& entry = audio[static_cast<size_t>(FindClipIndex(name))];
  engine::SoundClip* clip = entry.audioClip.Get();
  engine::SoundSource* source = nullptr;
  if (entry.usePreloadedAudioSource) {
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
    for (size_t i = static_cast<size_t>(m_NumberOfPreloadedAudio); i < m_AudioSourceList.size(); ++i) {
      engine::SoundSource* s = m_AudioSourceList[i].audioSourceReference.Get();
      if (s && !s->IsPlaying()) {
        channel = &m_AudioSourceList[i];
        break;
      }
    }
    if (!channel) channel = &AddPooledChannel(entry.volumn);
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
  for (const AudioSourceAttribute& channel : m_AudioSourceList) {
    engine::SoundSource* source = channel.audioSourceReference.Get();
    if (!source || ClipNameOf(channel) != name) continue;
    source->Stop();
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
  for (const AudioSourceAttribute& channel : m_SpareChannels) {
    if (engine::SceneObject* object = channel.audioSourceObject.Get()) GetEngine().Destroy(*object);
  }
  m_SpareChannels.clear();
}

bool AudioManager::IsMusicEnabled() const { return engine::CurrentSettings().GetInt(IS_GAME_MUSIC_DISABLED, 0) == 0; }

bool AudioManager::IsSoundFXEnabled() const {
  return engine::CurrentSettings().GetInt(IS_GAME_SOUNDFX_DISABLED, 0) == 0;
}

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
    if (!entry.usePreloadedAudioSource) channel.autoDestructTime = Now();
  }
}

void AudioManager::DisableSoundFX() {
  engine::CurrentSettings().SetInt(IS_GAME_SOUNDFX_DISABLED, 1);
  for (const AudioSourceAttribute& channel : m_AudioSourceList) {
    const int index = GetAudioClipIndex(ClipNameOf(channel));
    if (index < 0 || !audio[static_cast<size_t>(index)].IsSoundFX) continue;
    if (engine::SoundSource* source = channel.audioSourceReference.Get()) source->Stop();
  }
}

void AudioManager::StartASLCController() {
  m_RunASLCController = true;
  StartRoutine(AudioSourceLifeCycleOpertaion());
}

engine::FrameRoutine AudioManager::AudioSourceLifeCycleOpertaion() {
  if (!m_RunASLCController) co_return;
  while (true) {
    co_await engine::WaitSeconds{lifeCycleCheckDuration};
    const float now = Now();
    for (size_t i = static_cast<size_t>(m_NumberOfPreloadedAudio); i < m_AudioSourceList.size(); ++i) {
      AudioSourceAttribute& channel = m_AudioSourceList[i];
      if (!(now > channel.autoDestructTime)) continue;
      engine::SoundSource* source = channel.audioSourceReference.Get();
      if (!source || !source->loop || !IsMusicEnabled()) {
        ReclaimChannel(i);
        break;  // one channel per pass spreads the destroys over time
      }
      const engine::SoundClip* clip = source->Clip();
      channel.autoDestructTime = now + (clip ? clip->Length() : 0.0f) + lifeCycleCheckDuration / 3.0f;
    }
    if (!m_RunASLCController) co_return;
  }
}

}  // namespace com::orvane::gameplay::service
