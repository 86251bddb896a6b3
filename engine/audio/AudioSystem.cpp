/*
 * Hands out mixer voices and turns requests on them into commands that the output consumes later,
 * possibly on another thread. A voice is acquired, used and released; requests on a voice not in
 * use are ignored. Since the output may still be reading samples after a Stop or a new Play, their
 * data moves to a retired list, which Advance frees once enough commands are consumed. Generations
 * tell whether a reported status belongs to the latest request.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/SoundListener.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace engine {

AudioSystem::AudioSystem(Engine& engine) : engine_(engine), mixer_(HeadlessAudioOutput::kRate) {
  voices_.resize(Mixer::kVoiceCount);
  freeVoices_.reserve(Mixer::kVoiceCount);
  // Pushed in reverse so that pop_back hands out voice 0 first.
  for (int v = Mixer::kVoiceCount - 1; v >= 0; --v) freeVoices_.push_back(v);
  retired_.reserve(Mixer::kVoiceCount * 2);
  listeners_.reserve(4);
  mixer_.SetMasterGain(0.0f);  // until a listener is enabled
}

AudioSystem& AudioSystem::Install(Engine& engine) {
  // A second call returns the installed system, so it joins the frame only once.
  if (AudioSystem* existing = engine.Service<AudioSystem>()) return *existing;
  AudioSystem& audio = engine.InstallService(std::make_unique<AudioSystem>(engine));
  engine.AddSystem(audio);
  return audio;
}

int AudioSystem::AcquireVoice() {
  if (freeVoices_.empty()) {
    if (!warnedNoVoice_) {
      Log::Error("Audio: all " + std::to_string(Mixer::kVoiceCount) + " voices are in use; a sound source stays silent");
    }
    warnedNoVoice_ = true;
    return -1;
  }
  const int v = freeVoices_.back();
  freeVoices_.pop_back();
  voices_[v].used = true;
  ++inUse_;
  return v;
}

void AudioSystem::ReleaseVoice(int voice) {
  if (voice < 0 || voice >= Mixer::kVoiceCount || !voices_[voice].used) return;
  // Stop ignores voices not in use, so it has to run before the flag is cleared.
  Stop(voice);
  VoiceOwner& owner = voices_[voice];
  owner.used = false;
  owner.playRequested = false;
  freeVoices_.push_back(voice);
  --inUse_;
  warnedNoVoice_ = false;
}

bool AudioSystem::Send(const MixerCommand& command) {
  if (mixer_.Send(command)) {
    warnedFull_ = false;
    return true;
  }
  // Warns once per run of refused commands; the next accepted one rearms the warning.
  if (!warnedFull_) Log::Warning("Audio: the output is not taking commands; a sound request was dropped");
  warnedFull_ = true;
  return false;
}

void AudioSystem::Retire(std::shared_ptr<const SampleData> data) {
  if (!data) return;
  // Callers send the replacing command first, so the count includes it: if it is 7, the data is
  // kept until 7 commands are consumed.
  retired_.push_back({mixer_.SentCount(), std::move(data)});
}

void AudioSystem::Play(int voice, const std::shared_ptr<const SampleData>& data, float volume, bool loop) {
  if (voice < 0 || voice >= Mixer::kVoiceCount || !voices_[voice].used || !data) return;
  VoiceOwner& owner = voices_[voice];
  MixerCommand c;
  c.kind = MixerCommand::Play;
  c.voice = static_cast<uint16_t>(voice);
  c.generation = owner.generation + 1;
  c.data = data.get();
  c.volume = volume;
  c.loop = loop;
  // The owner's state changes only after the command is accepted; a dropped Play leaves the
  // previous generation, data and request in force.
  if (!Send(c)) return;
  owner.generation = c.generation;
  owner.playRequested = true;
  if (owner.data != data) {
    Retire(std::move(owner.data));
    owner.data = data;
  }
  if (listeners_.empty() && !warnedNoListener_) {
    Log::Warning("Audio: no SoundListener is enabled, so nothing is heard");
    warnedNoListener_ = true;
  }
}

void AudioSystem::Stop(int voice) {
  if (voice < 0 || voice >= Mixer::kVoiceCount || !voices_[voice].used) return;
  VoiceOwner& owner = voices_[voice];
  if (!owner.playRequested) return;  // stopped already
  MixerCommand c;
  c.kind = MixerCommand::Stop;
  c.voice = static_cast<uint16_t>(voice);
  c.generation = owner.generation + 1;
  if (!Send(c)) return;
  owner.generation = c.generation;
  owner.playRequested = false;
  Retire(std::move(owner.data));
  owner.data.reset();
}

void AudioSystem::SetVolume(int voice, float volume) {
  if (voice < 0 || voice >= Mixer::kVoiceCount || !voices_[voice].used || !voices_[voice].data) return;
  MixerCommand c;
  c.kind = MixerCommand::SetVolume;
  c.voice = static_cast<uint16_t>(voice);
  c.volume = volume;
  Send(c);
}

void AudioSystem::SetLoop(int voice, bool loop) {
  if (voice < 0 || voice >= Mixer::kVoiceCount || !voices_[voice].used || !voices_[voice].data) return;
  MixerCommand c;
  c.kind = MixerCommand::SetLoop;
  c.voice = static_cast<uint16_t>(voice);
  c.loop = loop;
  Send(c);
}

bool AudioSystem::IsPlaying(int voice) const {
  if (voice < 0 || voice >= Mixer::kVoiceCount || !voices_[voice].used) return false;
  const VoiceOwner& owner = voices_[voice];
  const VoiceStatus status = mixer_.Status(voice);
  // The output has not reached the latest request yet, so its status describes an older one; the
  // request itself gives the answer.
  if (status.generation != owner.generation) return owner.playRequested;
  return status.playing;
}

float AudioSystem::PlaybackSeconds(int voice) const {
  if (voice < 0 || voice >= Mixer::kVoiceCount || !voices_[voice].used) return 0.0f;
  const VoiceOwner& owner = voices_[voice];
  const VoiceStatus status = mixer_.Status(voice);
  // An outdated status gives 0 rather than an earlier sound's time; otherwise position 22050 at
  // rate 44100 gives 0.5.
  if (status.generation != owner.generation || !owner.data || owner.data->rate <= 0) return 0.0f;
  return static_cast<float>(status.position) / static_cast<float>(owner.data->rate);
}

void AudioSystem::AddListener(SoundListener& listener) {
  if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end()) listeners_.push_back(&listener);
  mixer_.SetMasterGain(ListenerGain());
}

void AudioSystem::RemoveListener(SoundListener& listener) {
  std::erase(listeners_, &listener);
  mixer_.SetMasterGain(ListenerGain());
}

// The listener added earliest sets the volume, and when it is removed the next takes over;
// negative volumes count as 0.
float AudioSystem::ListenerGain() const {
  if (listeners_.empty()) return 0.0f;
  return std::max(0.0f, listeners_.front()->volume);
}

void AudioSystem::AttachOutput(int rate) {
  attached_ = true;
  mixer_.SetOutputRate(rate);
}

void AudioSystem::DetachOutput() {
  attached_ = false;
  mixer_.SetOutputRate(HeadlessAudioOutput::kRate);
}

void AudioSystem::Advance(float) {
  // Read again each frame, so a change to the listener's volume field takes effect.
  mixer_.SetMasterGain(ListenerGain());
  // Uses real time, not the game delta passed in, and renders before the consumed count is read so
  // that data this render finishes with can go in the same call.
  if (!attached_) headless_.Render(mixer_, engine_.GetTime().RealDelta());
  const uint64_t consumed = mixer_.ConsumedCount();
  std::erase_if(retired_, [consumed](const Retired& r) { return r.untilConsumed <= consumed; });
}

}  // namespace engine
